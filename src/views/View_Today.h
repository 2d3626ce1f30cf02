// CView_Today: one day, the view manager's current date: at the top an
// optional timeline strip with the day's busy bar, below it the day's
// contact events, appointments and tasks in a calendar list window. It
// behaves like the Agenda with its own options (the "Today." group), except
// that it always shows a single day without a heading, pages by one day and
// asks for the day's data only when a paging key is let go.
//
// Threads: the loader rebuilds the day and the rows under the view lock and
// lays the list window's list out; the painter draws only the strip and
// only tries the lock for the busy map; the list window paints the rows on
// the UI thread and likewise only tries the lock. The UI thread copies what
// it needs of a row (CRowInfo) under the lock before it opens a preview, a
// menu or a dialog, which it never does while holding the lock.
#pragma once

#include <mutex>

#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "views/CalendarListWnd.h"
#include "views/RowInfo.h"
#include "views/View.h"
#include "views/ViewNodeList.h"

class CAppOptions;

class CView_Today : public CView {
public:
    CView_Today();
    ~CView_Today() override;

    // The day query of a rebuild from the options (the category filter is
    // added by the rebuild).
    static void BuildQuery(const CAppOptions& options, CDayQuery& query);
    // The list style of a rebuild from the options and colours.
    static void BuildStyle(const CAppOptions& options, CItemListStyle& style);
    // The strip's height for a line height of its font: one pixel line, the
    // text line and a margin above and below, scaled.
    static int StripHeight(int lineHeight);

    // View operations.
    DWORD GetFirstDay() override;
    DWORD GetLastDay() override;
    int ShowSettings(HWND owner) override;
    int GetNewAppointmentTimes(DATE* start, DATE* end, DATE day) override;
    void GetNewTaskDates(DATE* start, DATE* due) override;
    void OnPimFolderChanged(UINT folder, CEOID oid, UINT message) override;
    void OnDayChanged(DATE day) override;
    void Refresh(int force) override;
    void OnAppointmentsLoaded(DWORD firstDay, DWORD lastDay) override;
    void OnContactsLoaded() override;
    void OnTasksLoaded() override;
    void OnCurrentDateChanged(DATE date) override;
    void Reload() override;
    void OnCategoryFilterChanged() override;
    void Invalidate() override;
    void UpdateTitle() override;
    void UpdateMenuBar(int force) override;
    void InitDefaults() override;
    BOOL Show(HWND parent) override;
    BOOL Hide() override;
    int PaintInBackground(CDCState* dc) override;
    int LoadDataInBackground() override;

    // Moves the day by `days`; with `deferRequest` the new day's data is
    // asked for later (when the paging key is let go).
    void StepDays(int days, BOOL deferRequest);

    // For tests and automation.
    std::vector<CRowInfo> GetRowInfos() { return listWindow.GetRowInfos(); }
    CRowInfo GetSelectedRowInfo() { return listWindow.GetSelectedRowInfo(); }
    CCalendarListWnd& GetListWindow() { return listWindow; }
    // The strip in the view's client coordinates (empty, at the list's top,
    // without the timeline).
    RECT GetStripRect() const;
    // Where the context menu of a WM_CONTEXTMENU at a screen point opens,
    // in screen coordinates. A tap-and-hold reports the stylus point as it
    // is: the list window turned it into this view's coordinates already.
    POINT GetContextMenuPoint(int screenX, int screenY, BOOL fromKeyboard) const;

protected:
    // Window operations.
    void OnCommand(int id, HWND control, int code) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnKeyUp(UINT virtualKey, LPARAM lParam) override;
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override;
    void OnSetFocus(HWND losing) override;
    void OnContextMenu(HWND window, int screenX, int screenY, int clientX, int clientY, BOOL fromKeyboard) override;
    // Wakes the painter; what automation reads follows a rebuild's rows.
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;

private:
    // Asks the view manager for the shown day, then the title follows.
    void RequestDays();
    COptionYesNo* NoCategoriesOption() const override;
    // The strip below the navigation bar, from the options and the font.
    void LayoutStrip();
    // The strip, the navigation bar, the list window and the filter status
    // window placed in a client area of that size.
    void Relayout(int width, int height);
    BOOL OnItemCommand(UINT id, int code, const CRowInfo& row);
    // Enter on a row: a preview of its item or the contact card.
    void OpenRow(const CRowInfo& row);
    void ShowItemMenu(const CRowInfo& row, int screenX, int screenY);

    CDayItems day;
    CViewNodeList rows;
    CCalendarListWnd listWindow;

    // The strip, written by the UI thread and read by the painter.
    mutable std::mutex stripMutex;
    RECT strip{};

    // What automation reads (the rows, the busy map, the conflicts), made
    // by each rebuild under the view lock and handed to the window by the
    // UI thread when it next paints.
    CeString rowsText;
    CeString busyText;
    CeString conflictsText;
    std::atomic<BOOL> textChanged{FALSE};

    // A paging key went down; its release asks for the day.
    BOOL pagingKeyDown = FALSE;
};
