// CView_Month: six weeks as a grid of 42 day cells under a row of weekday
// names, with an optional week-number column and an optional preview pane
// listing the selected day's items. The cells show, by the display mode, a
// busy bar, counts, category icons, item-kind icons or the day's first
// lines. The arrow keys and taps move the selected day (the view manager's
// current date); the grid scrolls by whole weeks.
//
// The days live in a cache of 42 containers found by their day. The loader
// fills only days the appointment store already holds, so a scroll by one
// week reuses the 35 days still shown, and asks the store for the rest; its
// answer reloads the view.
//
// Threads: the day cache, the layout, the preview list and the texts for
// automation are touched only under the view lock. The loader and the
// painter only try it (the loader asks itself to run again, the painter's
// paint is owed); the UI thread takes it for short changes and never holds
// it across a menu or a dialog.
#pragma once

#include <atomic>

#include "pim/BusyBar.h"
#include "pim/DayItems.h"
#include "views/ItemListCtrl.h"
#include "views/MonthLayout.h"
#include "views/View.h"
#include "views/ViewNodeList.h"

class CAppOptions;
struct CDayQuery;

class CView_Month : public CView {
public:
    static constexpr int kCells = CMonthLayout::kCells;
    // Messages the view posts to its own window.
    static constexpr UINT kMsgReloadData = 5026;   // the loader found the lock busy: load again
    static constexpr UINT kMsgBusy = 5027;         // wParam 1: days are missing (wait cursor), 0: none
    static constexpr UINT kMsgRequestDays = 5028;  // wParam first day, lParam last day to ask the store for
    // The display mode of each display command, in command order.
    static constexpr UINT kCmdDisplayFirst = 14150;
    static constexpr UINT kCmdDisplayLast = 14156;
    static constexpr UINT kCmdTogglePreview = 14100;

    CView_Month();
    ~CView_Month() override;

    // The day query of a load from the options (the category filter is the
    // view's own and added by the load).
    static void BuildDayQuery(const CAppOptions& options, CDayQuery& query);
    // The preview list's style from the options and colours.
    static void BuildPreviewStyle(const CAppOptions& options, BOOL beside, CItemListStyle& style);
    // The display mode of a display command and back; -1 / 0 for others.
    static int DisplayOfCommand(UINT id);
    static UINT CommandOfDisplay(int display);

    // View operations.
    DWORD GetFirstDay() override;
    DWORD GetLastDay() override;
    int ShowSettings(HWND owner) override;
    int GetNewAppointmentTimes(DATE* start, DATE* end, DATE day) override;
    void GetNewTaskDates(DATE* start, DATE* due) override;
    void OnPimFolderChanged(UINT folder, CEOID oid, UINT message) override;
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

    // The grid's first day from the current date's month and the first day
    // of the week.
    void SetGrid();
    // Moves the current date by `days`; leaving the grid scrolls it by a
    // week. With `defer` the reload waits for MoveBy(0) (the key's release).
    void MoveBy(int days, BOOL defer);
    // Lays the parts out in the client area as the options say.
    void Layout();
    // A tap at a client point, in two halves.
    void BeginTap(int x, int y);
    void EndTap(int x, int y);

    // For tests and automation, copied under the lock.
    CMonthLayout GetLayout();
    BOOL IsDayFilled(DWORD day);
    int CountFilled();
    // What the cells, the days and the preview pane showed at the last
    // paint and load (the automation properties "cells", "rows", "preview";
    // "layout" gives the grid's and the pane's places).
    CeString GetCellsText();
    CeString GetDaysText();
    CeString GetPreviewText();
    int GetPressedCell() const { return pressedCell; }
    BOOL IsWaitCursorShown() const { return waitCursor; }

protected:
    void OnCommand(int id, HWND control, int code) override;
    void OnNotify(NMHDR* header, HWND from, UINT_PTR id, UINT code) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnInitMenuPopup(HMENU menu, int index, BOOL systemMenu) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnKeyUp(UINT virtualKey, LPARAM lParam) override;
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override;
    void OnLButtonUp(UINT keys, int x, int y, POINT screen) override;
    void OnSetFocus(HWND losing) override;

private:
    struct Slot {
        DWORD day = 0;  // 0: free
        BOOL filled = FALSE;
    };

    COptionYesNo* NoCategoriesOption() const override;
    // Every container freed; the next load fills them again.
    void EmptyDayCache();
    // Under the lock: the filled container of the day, or null.
    CDayItems* FindFilledLocked(DWORD day);
    void SwitchToToday();
    void PostToMain(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowWaitCursor(BOOL on);
    void SetPreviewStyle();
    void TogglePreview();
    void SetDisplay(int display);
    BOOL OnViewCommand(UINT id);
    // Under the lock (painter): the preview rows of the current day, built
    // again only when the day or the loaded data changed.
    void UpdatePreviewLocked(DWORD currentDay, BOOL dayInGrid);
    // Under the lock (loader): the days and their items as text.
    void DescribeDaysLocked();

    CDayItems days[kCells];
    Slot slots[kCells];
    std::atomic<BOOL> gridSet{FALSE};
    CMonthLayout layout;
    int pressedCell = -1;     // UI thread
    BOOL scrolled = FALSE;    // UI thread: key-down moves scrolled the grid
    BOOL waitCursor = FALSE;  // UI thread
    // The categories a time-based filter hides, for the loader alone.
    CCategoryItemsVariable hiddenCategories;

    CViewNodeList previewRows;
    CItemListCtrl previewList;
    CItemListStyle previewStyle;
    int dataGeneration = 0;  // bumped by every load
    DWORD previewDay = 0;    // what the preview rows were built from
    int previewGeneration = -1;

    CBusyBar busyBar;  // the painter's own

    CeString cellsText;
    CeString daysText;
    CeString previewText;
    CeString publishedCells;  // the painter's, what the window's properties hold
    CeString publishedDays;
    CeString publishedPreview;
    CeString publishedLayout;
};
