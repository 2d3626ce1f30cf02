// CView_Agenda: the appointments, tasks and contact events (birthdays and
// anniversaries) of up to seven days from the current date, as one list
// under day headings that may carry the day's busy bar. Its rows are built
// by its loader thread and painted by its painter thread through the item
// list engine.
//
// The days, rows and list are touched only under the view lock. The UI
// thread takes the lock to read the selection or the row under the stylus
// and copies what it needs (CRowInfo) before it opens a preview, a menu or
// a dialog, which it never does while holding the lock.
#pragma once

#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "views/ItemListCtrl.h"
#include "views/ListTap.h"
#include "views/RowInfo.h"
#include "views/View.h"
#include "views/ViewNodeList.h"

class CAppOptions;

class CView_Agenda : public CView {
public:
    static constexpr int kMaxDays = 7;

    CView_Agenda();
    ~CView_Agenda() override;

    // "Agenda.Days" as the view uses it: 1 to 7 whatever the option file
    // holds, so the range asked of the store, the title and paging all
    // agree with the days shown.
    static int ClampDays(DWORD value);
    // The day query of a rebuild from the options (the category filter is
    // the view's own and added by the rebuild).
    static void BuildQuery(const CAppOptions& options, CDayQuery& query);
    // The list style of a rebuild from the options and colours.
    static void BuildStyle(const CAppOptions& options, CItemListStyle& style);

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
    void GetDayRange(int* first, int* last);

    // Moves the shown days by `days` (the view's paging).
    void Step(int days);
    // A tap at a client point, in two halves: the stylus goes down (the row
    // under it is selected) and comes up (a preview, the contact card, or a
    // task's completion toggled when its check box was tapped while it was
    // selected already).
    void BeginTap(int x, int y);
    void EndTap(int x, int y);

    // For tests and automation: the rows as shown, copied under the lock.
    std::vector<CRowInfo> GetRowInfos();
    CRowInfo GetSelectedRowInfo();
    CItemListCtrl& GetList() { return list; }

protected:
    // Window operations.
    void OnCommand(int id, HWND control, int code) override;
    void OnNotify(NMHDR* header, HWND from, UINT_PTR id, UINT code) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnVScroll(HWND scrollBar, int code, int position, const SCROLLINFO& info) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnKeyUp(UINT virtualKey, LPARAM lParam) override;
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override;
    void OnLButtonUp(UINT keys, int x, int y, POINT screen) override;
    void OnSetFocus(HWND losing) override;
    void OnContextMenu(HWND window, int screenX, int screenY, int clientX, int clientY, BOOL fromKeyboard) override;
    // Wakes the painter; the rows automation reads follow a rebuild's rows.
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;

private:
    // Asks the view manager for the shown days, then the title follows.
    void RequestDays();
    int DaysShown() const;
    COptionYesNo* NoCategoriesOption() const override;
    // The item commands of the list views.
    BOOL OnItemCommand(UINT id, int code, const CRowInfo& row);
    // Enter, or a tap: a preview, the contact card or the go-to-date.
    void OpenRow(const CRowInfo& row, BOOL fromKey);
    void ShowItemMenu(const CRowInfo& row, int screenX, int screenY);

    CDayItems days[kMaxDays];
    CViewNodeList rows;
    CItemListCtrl list;
    // The rows as text (RowsText.h), made by each rebuild under the view
    // lock; the UI thread gives it to automation when it next paints.
    CeString rowsText;
    std::atomic<BOOL> rowsTextChanged{FALSE};

    CListTap tap;  // the tap under way (UI thread)
};
