// CItemListCtrl: lays out, scrolls, selects, hit-tests and paints a row list
// (CViewNodeList) of rows of different heights inside a window it does not
// own: the Agenda, Tasks and Month views and the calendar list window embed
// one. The view's loader builds the rows and the style and attaches them;
// the UI thread scrolls, selects and hit-tests; the view's painter (or the
// calendar list window's WM_PAINT) paints.
//
// No lock of its own: every call is made under the owning view's lock (the
// painter's after a successful try), and so are the rows it points at. What
// the UI thread needs beyond the lock it copies out (GetRowInfo).
#pragma once

#include <utility>
#include <vector>

#include "platform/user.h"
#include "utilities/CeString.h"
#include "views/ItemListMetrics.h"
#include "views/ItemListStyle.h"
#include "views/RowInfo.h"
#include "views/ViewNodeList.h"

class CDCState;

// How Layout chooses the selection afterwards.
constexpr int LAYOUT_SELECT_INDEX = 1;  // the row at `value`
constexpr int LAYOUT_SELECT_TASK = 2;   // the task row whose id is `value`
constexpr int LAYOUT_SELECT_FIRST = 3;
constexpr int LAYOUT_RESTORE = 4;  // the remembered selection (RestoreSelection)

// The text an empty list shows when it was given none.
constexpr const WCHAR* kNoItemsText = u"No Items.";

class CItemListCtrl {
public:
    CItemListCtrl() = default;
    CItemListCtrl(const CItemListCtrl&) = delete;
    CItemListCtrl& operator=(const CItemListCtrl&) = delete;

    void SetWindow(HWND window, HINSTANCE instance);
    HWND GetWindow() const { return window; }
    void SetEmptyText(const WCHAR* text) { emptyText = text; }

    // Takes the rows (and, when given, a copy of the style, which resets the
    // metrics); selects row 0 and forgets the layout.
    void Attach(CViewNodeList* rows, const CItemListStyle* style);
    // Measures every row and sets the scroll range, then selects by `mode`.
    // `area` null: the window's client area from `top` down, as wide as the
    // screen.
    void Layout(int mode, CEOID value, int top, const RECT* area);
    // Draws the rows in `area` (null: the client area below the top offset)
    // through one off-screen buffer; nothing before the first Layout.
    void Paint(CDCState& dc, const RECT* area);

    // An index outside the rows selects the last row (0 when empty).
    void Select(int index);
    void SelectNext();
    void SelectPrevious();
    void SelectFirst();
    // Scrolls the selected row into the page and invalidates the window.
    void EnsureVisible();
    // WM_VSCROLL: `current` is the bar's SCROLLINFO read with SIF_ALL; a
    // drag follows its nTrackPos, whatever the list's height.
    void OnVScroll(int code, const SCROLLINFO& current);

    // The selected row's item (null without one) with its id (item rows
    // only), kind and date.
    void* GetSelection(CEOID* oid, int* kind, DATE* date, CViewNode** rowOut) const;
    CViewNode* GetSelectedRow() const;
    int GetSelectedIndex() const { return selected; }
    CEOID GetSelectedOid() const;
    int GetSelectedKind() const;
    DATE GetSelectedDate() const;
    // The facts of a row, or of the selected one, to use after the lock.
    CRowInfo GetRowInfo(int index) const;
    CRowInfo GetSelectedInfo() const { return GetRowInfo(selected); }
    // Every row, and the selected one, as shown: none (an empty row) until
    // the list is first laid out.
    std::vector<CRowInfo> GetShownRowInfos() const;
    CRowInfo GetShownSelectedInfo() const { return laidOut ? GetSelectedInfo() : CRowInfo(); }

    void RememberSelection(BOOL byPositionOnly);
    void SetRestoreKey(CEOID oid);
    void RestoreSelection();

    // The row whose on-screen rectangle holds the point; -1 for none.
    int HitTest(int x, int y, CViewNode** rowOut) const;
    // The row under the point; *inIcon: on its check box while selected.
    CViewNode* HitTestIcon(int x, int y, BOOL* inIcon) const;
    // The row under the point, selected; *inIcon: on its check box.
    CViewNode* HitTestSelect(int x, int y, BOOL* inIcon);

    // How a task shows its completion: toggled on screen before the store
    // has it, else as the task says.
    BOOL IsShownComplete(const CViewNode* row) const;
    // Shows the task with that id as (not) complete until the rows show it
    // so themselves (a later Attach drops entries the rows agree with).
    void SetShownComplete(CEOID oid, BOOL complete);
    // The completion shown for an id, when a toggle is on its way.
    BOOL GetPendingComplete(CEOID oid, BOOL* complete) const;
    void DropPendingComplete(CEOID oid);

    void SetHideSelection(BOOL on) { hideSelection = on; }
    void SetHideHighlight(BOOL on) { hideHighlight = on; }
    void SetNoScrollBar(BOOL on) { noScrollBar = on; }

    int GetCount() const { return count; }
    int GetContentHeight() const { return contentHeight; }
    int GetTopOffset() const { return top; }
    int GetScrollPosition() const { return scrollPos; }
    BOOL IsLaidOut() const { return laidOut; }
    const CItemListStyle& GetStyle() const { return style; }
    const CItemListMetrics& GetMetrics() const { return metrics; }
    CViewNodeList* GetRows() const { return rows; }

private:
    // Line heights and icon sizes of the style's fonts, on a DC of the window.
    void MeasureFonts();
    // One pass over the rows at a text width; the content height.
    int MeasureRows(int width, class CTextLines* lines, int selectTask, int* taskIndex);
    // The last scroll position that shows the list's end.
    int GetMaxScrollPos() const;
    // Clamps, keeps and hands the position to the window's scroll bar.
    void ScrollTo(int position);
    // A row and its rectangle in the list's area (from the layout and the
    // scroll position, so hit tests never depend on what was painted).
    struct RowBox {
        CViewNode* row = nullptr;
        RECT rect{};
    };
    RowBox GetRowBox(int index) const;
    // The point is on the check box of task row `index`.
    BOOL InCheckBox(int index, int x, int y) const;

    friend class CItemRowPainter;

    int selected = 0;
    int count = 0;
    int contentHeight = 0;
    int top = 0;
    CViewNodeList* rows = nullptr;  // the view's; not owned
    BOOL laidOut = FALSE;
    BOOL hideSelection = FALSE;
    BOOL hideHighlight = FALSE;
    BOOL noScrollBar = FALSE;

    // The remembered selection: by item when oid, date or kind is set,
    // else by index.
    CEOID rememberedOid = 0;
    DATE rememberedDate = 0;
    int rememberedKind = 0;
    int rememberedIndex = 0;

    CeString emptyText;
    HWND window = nullptr;
    HINSTANCE instance = nullptr;
    int areaWidth = 0;  // of the last Layout
    int areaHeight = 0;
    int scrollPos = 0;  // 0 .. GetMaxScrollPos(), mirrored to the scroll bar
    CItemListMetrics metrics;
    CItemListStyle style;
    std::vector<std::pair<CEOID, BOOL>> pendingComplete;  // task toggles not yet in the rows
};
