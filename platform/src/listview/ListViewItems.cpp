/*
 * Stores a list view's columns and items in two vectors and keeps each item's texts in step with
 * the columns. An item's text list may be shorter than the column count: SetText grows it on
 * demand, and Text reads a missing entry as empty. Each change of an item's text list here is
 * matched in its callback flags, so one index serves both. Column and Item don't check their
 * index, so callers test HasColumn or HasItem first.
 */
#include "listview/ListViewItems.h"

#include <algorithm>

namespace pal {

int ListViewItems::InsertColumn(int at, ListViewColumn column) {
    const int index = std::clamp(at, 0, ColumnCount());
    columns_.insert(columns_.begin() + index, std::move(column));
    // The sub-items from there on move right with their columns.
    if (index > 0) {
        for (ListViewItem& item : items_) {
            // An item whose list ends before the new column needs no entry, since a missing text
            // already reads as empty.
            if (static_cast<size_t>(index) < item.texts.size()) {
                item.texts.insert(item.texts.begin() + index, std::u16string());
                item.textCallbacks.insert(item.textCallbacks.begin() + index, false);
            }
        }
    }
    return index;
}

bool ListViewItems::DeleteColumn(int index) {
    if (!HasColumn(index)) return false;
    columns_.erase(columns_.begin() + index);
    // The sub-items move left with their columns; the item's own text stays.
    if (index > 0) {
        for (ListViewItem& item : items_) {
            if (static_cast<size_t>(index) < item.texts.size()) {
                item.texts.erase(item.texts.begin() + index);
                item.textCallbacks.erase(item.textCallbacks.begin() + index);
            }
        }
    }
    return true;
}

// An index past the last column gives the full width, which TotalWidth relies on. With widths 50,
// 30 and 20, index 2 gives 80.
int ListViewItems::ColumnLeft(int index) const {
    int left = 0;
    for (int i = 0; i < std::min(index, ColumnCount()); ++i) left += Column(i).width;
    return left;
}

std::optional<int> ListViewItems::ColumnAt(int x) const {
    int left = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        const int right = left + Column(i).width;
        // The right edge belongs to the next column: with widths 50 and 30, x = 50 is column 1 and
        // x = 80 is none. A column of width 0 can't be hit.
        if (x >= left && x < right) return i;
        left = right;
    }
    return std::nullopt;
}

int ListViewItems::InsertItem(int at, ListViewItem item) {
    const int index = std::clamp(at, 0, ItemCount());
    items_.insert(items_.begin() + index, std::move(item));
    return index;
}

void ListViewItems::SetCount(int count) {
    ListViewItem asked;
    asked.textCallbacks[0] = true;
    asked.image = I_IMAGECALLBACK;
    // Only items added by the growth are copied from the template; a negative count empties the
    // list.
    items_.resize(static_cast<size_t>(std::max(0, count)), asked);
}

bool ListViewItems::DeleteItem(int index) {
    if (!HasItem(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

std::u16string_view ListViewItems::Text(int item, int subItem) const {
    if (!HasItem(item) || subItem < 0) return {};
    const ListViewItem& it = Item(item);
    if (static_cast<size_t>(subItem) >= it.texts.size()) return {};
    return it.texts[static_cast<size_t>(subItem)];
}

bool ListViewItems::IsTextCallback(int item, int subItem) const {
    if (!HasItem(item) || subItem < 0) return false;
    const ListViewItem& it = Item(item);
    return static_cast<size_t>(subItem) < it.textCallbacks.size() && it.textCallbacks[static_cast<size_t>(subItem)];
}

void ListViewItems::SetText(int item, int subItem, LPCWSTR text) {
    if (!HasItem(item) || subItem < 0) return;
    ListViewItem& it = Item(item);
    const auto slot = static_cast<size_t>(subItem);
    if (slot >= it.texts.size()) {
        it.texts.resize(slot + 1);
        it.textCallbacks.resize(slot + 1, false);
    }
    // The callback marker is a pointer value, not a string, so it must be recognised before
    // anything reads through it.
    const bool callback = text == LPSTR_TEXTCALLBACKW;
    it.textCallbacks[slot] = callback;
    it.texts[slot] = (callback || !text) ? std::u16string() : std::u16string(text);
}

int ListViewItems::NextWith(int after, UINT state) const {
    for (int i = std::max(0, after + 1); i < ItemCount(); ++i) {
        if ((Item(i).state & state) == state) return i;
    }
    return -1;
}

}  // namespace pal
