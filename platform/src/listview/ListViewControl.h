// The "SysListView32" window class in report view.
//
// One ListViewControl per window, made at WM_CREATE and kept in the
// window's first data slot; only the window's own thread touches it, so it
// has no lock. Every notification to the parent is sent, and the parent may
// do anything while it has it, destroying the control included: the object
// then outlives WM_NCDESTROY until the outermost message it was handling
// returns, and each handler checks Gone() after a notification before it
// goes on.
//
// What holds between messages:
//   - at most one item has LVIS_FOCUSED, and it is focus_; with
//     LVS_SINGLESEL at most one has LVIS_SELECTED;
//   - top_ lies within 0..max(0, count - CountPerPage()), and the vertical
//     scroll bar shows it;
//   - rowHeight_ is of the font and the small image list;
//   - unless unpublished_ is set, ListViewRows has what the list shows.
#pragma once

#include "listview/ListViewItems.h"
#include "platform/commctrl.h"

namespace pal {

class ListViewControl {
public:
    // Registers "SysListView32" in the process, when it is not yet.
    static void RegisterListViewClass();

    ListViewControl(const ListViewControl&) = delete;
    ListViewControl& operator=(const ListViewControl&) = delete;

private:
    explicit ListViewControl(HWND window) : window_(window) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool Gone() const { return destroyed_; }

    DWORD Style() const;
    HFONT Font() const;
    void MeasureRows();  // after the font or the small image list changed
    int Scaled(int pixels) const;
    int HeaderHeight() const;
    RECT ItemArea() const;  // the client area below the header
    int CountPerPage() const;
    RECT RowRect(int item) const;  // the whole row, across every column
    RECT CellRect(int item, int subItem) const;
    bool ItemRect(int item, int code, RECT* out) const;
    bool SubItemRect(int item, int subItem, int code, RECT* out) const;
    int HitTest(LVHITTESTINFO* info, bool subItems) const;

    // Changes the bits of `mask` of one item to those of `state`, asking the
    // parent first; false when it refused (or the item went meanwhile).
    bool ChangeState(int item, UINT state, UINT mask);
    bool SetState(int item, UINT state, UINT mask);  // item -1: every item
    // Focuses and selects one item, as a key or a tap does, the others
    // losing their selection.
    void MoveTo(int item);
    void ScrollTo(int top);
    void EnsureVisible(int item, bool partialOk);
    void UpdateScrollBar();
    void InvalidateItem(int item);
    // For automation (ListViewRows), after the messages that changed what
    // the list shows.
    void Publish();

    LRESULT Notify(NMHDR& header, UINT code);
    LRESULT NotifyItem(UINT code, int item, UINT newState, UINT oldState, UINT changed);
    void NotifyActivate(UINT code, int item, int subItem, POINT at);

    LRESULT InsertColumn(WPARAM at, const LVCOLUMNW* column);
    LRESULT SetColumn(WPARAM index, const LVCOLUMNW* column);
    LRESULT GetColumn(WPARAM index, LVCOLUMNW* column) const;
    LRESULT SetColumnWidth(int column, int width);  // pixels, or LVSCW_*
    LRESULT InsertItem(const LVITEMW* item);
    LRESULT SetItem(const LVITEMW* item);
    LRESULT GetItem(LVITEMW* item);
    LRESULT GetItemText(WPARAM index, LVITEMW* item);
    LRESULT DeleteItem(int item);
    LRESULT DeleteAllItems();
    LRESULT SetImageList(WPARAM which, HIMAGELIST list);
    // LVS_OWNERDATA: the list has `count` items, the parent keeps them.
    LRESULT SetItemCount(int count);
    bool OwnerData() const { return (Style() & LVS_OWNERDATA) != 0; }
    // LVM_FINDITEMW: the owner-data list asks its parent, the others look
    // at their texts.
    int FindItem(int after, const LVFINDINFOW& find);
    // A typed character: the items are searched for the characters typed
    // so far (restarting after a pause) and the one found is selected.
    LRESULT OnChar(WCHAR typed);
    LRESULT GetNextItem(int after, UINT flags) const;
    // The text shown for a sub-item: the kept one, or the parent's.
    std::u16string DisplayText(int item, int subItem);

    LRESULT OnKeyDown(UINT key);
    LRESULT OnButtonDown(POINT at);
    // Asks the parent, then waits for a tap-and-hold on the item; true when
    // one was recognised (the parent has been told).
    bool RecognizeHold(POINT at, int item);
    LRESULT OnButtonUp(POINT at);
    LRESULT OnVScroll(WORD code);

    // Painting, with the parent's custom draw (ListViewPaint.cpp).
    void Paint();
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage);
    void DrawHeader(HDC dc);
    void DrawCell(HDC dc, NMLVCUSTOMDRAW& draw, int item, int subItem, HFONT font);

    const HWND window_;
    ListViewItems items_;
    HFONT font_ = nullptr;  // WM_SETFONT; null: the system font
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST stateImages_ = nullptr;
    HIMAGELIST normalImages_ = nullptr;
    int rowHeight_ = 1;   // pixels
    int textHeight_ = 1;  // of Font()
    int dpi_ = 96;        // the screen's, for the pixels that scale with it
    int top_ = 0;         // the first item shown
    int focus_ = -1;      // the focused item, -1: none
    DWORD extendedStyle_ = 0;
    COLORREF background_ = CLR_DEFAULT;  // CLR_DEFAULT: the system's window colour
    COLORREF textColour_ = CLR_DEFAULT;
    COLORREF textBackground_ = CLR_DEFAULT;
    int pressed_ = -1;         // the item the stylus went down on, -1: none
    bool tracking_ = false;    // the stylus is down on the control
    bool unpublished_ = true;  // items, states or the top row changed since Publish
    int depth_ = 0;            // messages being handled, nested
    std::u16string typed_;     // the characters of the type-to-find under way
    DWORD typedAt_ = 0;        // when the last of them came (GetTickCount)
    bool destroyed_ = false;
};

}  // namespace pal
