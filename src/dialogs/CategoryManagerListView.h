// CCategoryManagerListView: the list of the category manager and chooser, a
// one-column report list that the view draws itself. Each row is one entry
// of the category table: its name, then at the right its time-filter mark,
// its icon and its colour swatch; in check-box mode a check box comes first.
// A row's item data is the entry's index in the table (the low 16 bits;
// with the specials numbered first, as CCategoryTable::GetEntry counts) and
// its check mark (bit 16), so the table stays the one place that knows the
// names.
//
// Activating a row (a tap, Enter or the Right key) flips its check mark in
// check-box mode; otherwise it tells the parent which part of the row was
// hit (APPMSG_ROW_ACTIVATE, wParam a CATROW_ZONE_*, lParam the row).
#pragma once

#include "dialogs/OwnerDrawnList.h"
#include "pim/CategoryItemsBase.h"
#include "pim/CategoryRecord.h"
#include "platform/commctrl.h"
#include "platform/user.h"

class CCategoryTable;

// The parts of a row, as APPMSG_ROW_ACTIVATE's wParam.
constexpr WPARAM CATROW_ZONE_NAME = 0;
constexpr WPARAM CATROW_ZONE_ICON = 1;
constexpr WPARAM CATROW_ZONE_COLOR = 2;
constexpr WPARAM CATROW_ZONE_TIME_FILTER = 3;

// Where the parts of one row lie, in the list's client pixels. A box whose
// left equals its right is not there.
struct CCategoryRowLayout {
    RECT checkBox{};    // empty unless in check-box mode
    RECT timeFilter{};  // empty for the specials of the manager mode
    RECT icon{};
    RECT swatch{};
    RECT name{};
};

class CCategoryManagerListView {
public:
    // The automation property (palvero-device windows) that lists the rows
    // as shown, one a line: the name, after "[x] " or "[ ] " in check-box
    // mode.
    static constexpr const WCHAR* kRowsProperty = u"rows";
    static constexpr DWORD kDefaultStyle = OwnerDrawnList::kDefaultStyle;
    static constexpr DWORD kDefaultExStyle = OwnerDrawnList::kDefaultExStyle;
    static constexpr LPARAM kIndexMask = 0xFFFF;
    static constexpr LPARAM kCheckedBit = 0x10000;

    CCategoryManagerListView() = default;
    virtual ~CCategoryManagerListView();
    CCategoryManagerListView(const CCategoryManagerListView&) = delete;
    CCategoryManagerListView& operator=(const CCategoryManagerListView&) = delete;

    // The "SysListView32" child `controlId` of `parent` named "CategoryList"
    // over the parent's client area (style and extended style 0: the
    // defaults above), emptied, with one column. Null when it could not be
    // made.
    HWND Create(HWND parent, HINSTANCE instance, UINT controlId, DWORD style = 0, DWORD exStyle = 0);
    HWND GetHandle() const { return list; }

    // The drawing width and the column's width for the screen and the
    // number of rows.
    void ComputeSizes();
    // One row per entry of `table` with a name (the two specials first
    // when `withSpecials`); a `checked` list switches the view to check-box
    // mode, each row checked whose name it holds (ignoring case).
    void Fill(CCategoryTable* table, BOOL withSpecials, const CCategoryItemsBase* checked);
    void Select(int row);
    int GetSelected() const;
    int GetCount() const;
    // The entry of `row` (-1: the selected row) into `entry` and its table
    // index into `indexOut`; FALSE when there is none.
    BOOL GetEntry(int row, CCategoryEntry* entry, int* indexOut) const;
    // The row is one of the two specials of the manager mode.
    BOOL IsSpecialRow(int row) const;
    BOOL IsChecked(int row) const;
    void SetChecked(int row, BOOL checked);
    BOOL IsCheckBoxMode() const { return checkBoxMode; }
    // Appends a row for the table's category `name`, checked as asked; with
    // `select` the row is selected and focused.
    void InsertCategory(const WCHAR* name, BOOL checked, BOOL select);
    // Takes out the first row whose entry is named `name` (ignoring case).
    void RemoveCategory(const WCHAR* name);
    // Takes out the row of the table's entry `entryIndex`: a category the
    // table has just removed has no name left to be found by.
    void RemoveEntry(int entryIndex);
    // In check-box mode: `out` holds the names of the checked rows, in
    // order, and their number is returned. Otherwise 0 and `out` untouched.
    int CollectChecked(CCategoryItemsBase& out) const;
    // Moves the list to `area` (null: the parent's client area).
    void Resize(const RECT* area);
    void RedrawRow(int row);

    // Where the parts of a row of `rowRect` lie.
    CCategoryRowLayout LayoutRow(const RECT& rowRect, BOOL timeFilterBox) const;
    // The part of `row` at the list's client x (-1: the keyboard's, the
    // name).
    WPARAM ZoneAt(int row, int x) const;

    // The answer to a notification of the list (WM_NOTIFY); the hooks below
    // in that order.
    LRESULT OnNotify(NMHDR* header);

protected:
    virtual LRESULT OnContextMenuGesture(NMHDR* header);
    // Draws each row itself at its post-paint stage.
    virtual LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);
    // A held tap never becomes a context menu.
    virtual LRESULT OnRecognizeGesture(NMHDR* header);
    virtual LRESULT OnItemActivate(const NMITEMACTIVATE& activate);
    virtual LRESULT OnKeyDown(const NMLVKEYDOWN& key);
    // The rows are drawn over a placeholder text: finding by text finds
    // nothing.
    virtual LRESULT OnFindItem(NMHDR* header);
    virtual LRESULT OnClick(const NMITEMACTIVATE& click);
    // Left does nothing here (a list has nothing to the left); Right acts
    // as Enter.
    virtual void OnLeftKey();
    virtual void OnRightKey();

private:
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LPARAM ItemData(int row) const;
    void SetItemData(int row, LPARAM data);
    void AppendRow(int entryIndex, BOOL checked);
    void OnItemChanged(const NMLISTVIEW& change);
    int RowHeight() const;
    void UpdateAutomationRows();
    void Activate(int row, POINT at);

    HWND list = nullptr;
    WNDPROC previousProc = nullptr;
    int leftMargin = 0;   // pixels: 2 at 96 dpi
    int rightMargin = 0;  // pixels: 2 at 96 dpi
    int iconSize = 0;     // pixels: 20 at 96 dpi
    // The left edges of the boxes of the row drawn last (client pixels).
    int iconLeft = 0;
    int swatchLeft = 0;
    int timeFilterLeft = 0;
    int entryCount = 0;
    BOOL withSpecials = FALSE;
    CCategoryTable* table = nullptr;
    int drawWidth = 0;  // pixels: the screen's width less the scroll bar when one shows
    int selected = -1;
    BOOL checkBoxMode = FALSE;
};
