// COptionListWindow: the list every settings page, the choice dialog and the
// editors show their rows in. It wraps a report list view that keeps no text
// of its own (a fixed placeholder per item) and draws each row itself after
// the list has painted it: an option's label with its value, swatch or a
// chevron, or a link's texts. Taps and keys become row messages
// (APPMSG_ROW_*) to the parent; Left and Right step an option's value in
// place. It owns neither the rows (the page's COptionRowArray) nor their
// options.
//
// After rows are moved, the list's order of rows differs from the array's:
// the list item keeps its row, so GetRowAt and GetSelectedRow are what to
// ask, never the array by index.
#pragma once

#include "dialogs/OptionRowArray.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/user.h"

class COptionListWindow {
public:
    // Every dialog gives its list this id, and forwards the list's
    // notifications, those from this id, to OnNotify.
    static constexpr UINT kControlId = 2000;
    // Style 0 and extended style 0 at Create mean these: a visible child
    // report list with one selection, shown always, and no header; one tap
    // activates.
    static constexpr DWORD kDefaultStyle =
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
    // The two high bits are the platform's; they are passed as they are.
    static constexpr DWORD kDefaultExStyle = 0x30000000 | LVS_EX_ONECLICKACTIVATE;

    COptionListWindow() = default;
    // A list that outlives its object gets the list view's own procedure
    // back.
    virtual ~COptionListWindow();
    COptionListWindow(const COptionListWindow&) = delete;
    COptionListWindow& operator=(const COptionListWindow&) = delete;

    // Makes the list over the parent's client area; the list's window, or
    // null.
    HWND Create(HWND parent, HINSTANCE instance, UINT controlId, DWORD style, DWORD exStyle);
    HWND GetHandle() const { return list; }

    // Shows the array's rows as they are now, in its order; rows added later
    // show only after another SetRows. FALSE without a list or an array.
    BOOL SetRows(COptionRowArray* rows);
    // To the rectangle (parent's client coordinates), or over the parent's
    // client area for null; measures the rows again.
    void Move(const RECT* rect);
    // The answer to one of the list's notifications. A dialog procedure
    // hands it back through DWL_MSGRESULT; another parent returns it.
    LRESULT OnNotify(const NMHDR* header);

    // Selected and focused, and scrolled into view.
    void SelectRow(int index);
    // The same, with the keyboard focus on the list.
    void SelectAndFocus(int index);
    // -1 when no row is selected.
    int GetSelectedIndex() const;
    // The row shown at a list position, or null.
    COptionRow* GetRowAt(int index) const;
    COptionRow* GetSelectedRow() const;
    // Index -1: the selected row.
    void RedrawRow(int index);
    void RedrawAll();

    // Moves a row within the list (not the array) and selects it there.
    // FALSE, changing nothing, when either index is out of range.
    BOOL MoveRow(int from, int to);
    // Each with an index, or -1 for the selected row.
    BOOL MoveRowUp(int index);
    BOOL MoveRowDown(int index);
    BOOL MoveRowToBottom(int index);
    BOOL MoveRowToTop(int index);

    // Removes every item and column and inserts the one column again.
    void Clear();
    // Decides for each option row whether its value is drawn in the row, and
    // keeps the width of its widest choice.
    void MeasureRows();
    void UpdateColumnWidth();

    // The width rows are drawn in: the screen's, less a scroll bar when the
    // rows do not fit on one page.
    int GetVisibleWidth() const { return visibleWidth; }
    int GetRowCount() const { return rowCount; }
    COptionRowArray* GetRows() const { return rows; }

protected:
    // The list's tap-and-hold; nothing here.
    virtual LRESULT OnContextMenu(NMHDR* header);

private:
    enum class StepKey { Left, Right };

    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnSubclassedMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // A tap or Enter on a row.
    void Activate(int index);
    // Left or Right on the selected row.
    void Step(StepKey key);
    void PostRowMessage(UINT message, const COptionRow& row, LPARAM lParam) const;
    LRESULT OnItemChanging(const NMLISTVIEW& change);
    void OnItemChanged(const NMLISTVIEW& change);
    LRESULT DrawRow(NMLVCUSTOMDRAW& draw);
    void DrawChevron(HDC dc, const RECT& row, bool grey) const;
    int RowHeight() const;
    int Scaled(int pixels) const;

    WNDPROC listProcedure = nullptr;  // the list view's own, called for what the subclass leaves
    HWND list = nullptr;
    HFONT regularFont = nullptr;  // the system font cache's 9-point fonts
    HFONT boldFont = nullptr;
    BOOL gestureOff = FALSE;  // never set: the list answers the gesture query with TRUE
    int leftMargin = 0;       // pixels, 2 at 96 dpi
    int rightMargin = 0;
    int rightReserve = 0;  // pixels a row without a value keeps free on the right: a row's height and 1
    int rowCount = 0;      // of the last SetRows
    int visibleWidth = 0;  // pixels
    COptionRowArray* rows = nullptr;
    int previousSelected = -1;  // the row last selected, to step over headings from the right side
};
