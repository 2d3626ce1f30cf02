// What a list view shows: its columns and its items, each item with the
// texts of its sub-items (one per column), its image, its state bits and
// the program's value. Only the control's own thread touches it.
//
// What holds: every item has at least one text (its own, sub-item 0);
// sub-items beyond an item's texts are empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commctrl.h"

namespace pal {

struct ListViewColumn {
    int width = 0;  // pixels
    int format = LVCFMT_LEFT;
    std::u16string text;
};

struct ListViewItem {
    std::vector<std::u16string> texts{std::u16string()};  // [0] the item's own, then per sub-item
    std::vector<bool> textCallbacks{false};               // per text: the parent gives it (LPSTR_TEXTCALLBACK)
    int image = I_IMAGENONE;
    UINT state = 0;  // LVIS_*
    LPARAM param = 0;
};

class ListViewItems {
public:
    int ItemCount() const { return static_cast<int>(items_.size()); }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    bool HasItem(int index) const { return index >= 0 && index < ItemCount(); }
    bool HasColumn(int index) const { return index >= 0 && index < ColumnCount(); }

    // `at` beyond the end appends; returns where the column or item went.
    int InsertColumn(int at, ListViewColumn column);
    bool DeleteColumn(int index);
    ListViewColumn& Column(int index) { return columns_[static_cast<size_t>(index)]; }
    const ListViewColumn& Column(int index) const { return columns_[static_cast<size_t>(index)]; }
    // Pixels from the first column's left edge to the column's.
    int ColumnLeft(int index) const;
    int TotalWidth() const { return ColumnLeft(ColumnCount()); }
    // The column under x (pixels from the first column's left edge), if any.
    std::optional<int> ColumnAt(int x) const;

    int InsertItem(int at, ListViewItem item);
    bool DeleteItem(int index);
    void DeleteAllItems() { items_.clear(); }
    // An owner-data list: `count` items whose texts the parent gives; the
    // items kept keep their state.
    void SetCount(int count);
    ListViewItem& Item(int index) { return items_[static_cast<size_t>(index)]; }
    const ListViewItem& Item(int index) const { return items_[static_cast<size_t>(index)]; }

    std::u16string_view Text(int item, int subItem) const;
    bool IsTextCallback(int item, int subItem) const;
    void SetText(int item, int subItem, LPCWSTR text);  // null: empty; LPSTR_TEXTCALLBACK: the parent's

    // The first item after `after` (-1: from the first) whose state has all
    // of `state`, or -1.
    int NextWith(int after, UINT state) const;

private:
    std::vector<ListViewColumn> columns_;
    std::vector<ListViewItem> items_;
};

}  // namespace pal
