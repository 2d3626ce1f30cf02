// CView_Tasks: every task of the store that passes the view's category
// filter (completed ones only with "Tasks.ShowDone"), sorted by the three
// task sort keys and listed under the collapsible headings of the grouping
// chosen in "Tasks.Grouping". Its rows are built by its loader thread and
// painted by its painter thread through the item list engine.
//
// The group tree, the task array, the rows and the list are touched only
// under the view lock. The UI thread holds the lock from reading the row
// under a key or tap through changing its group and rebuilding the rows, so
// a load never frees a group that is being toggled. Store writes happen on
// the UI thread without the lock, with the state the screen shows (never a
// toggle), and the store's change notification brings the rows up to date;
// a write that fails puts the screen back to what the store holds.
#pragma once

#include <atomic>
#include <vector>

#include "pim/PtrList.h"
#include "pim/TaskGroupTree.h"
#include "views/ItemListCtrl.h"
#include "views/ListTap.h"
#include "views/RowInfo.h"
#include "views/View.h"
#include "views/ViewNodeList.h"

class CAppOptions;

class CView_Tasks : public CView {
public:
    CView_Tasks();
    ~CView_Tasks() override;

    // The list style of a rebuild from the options and colours.
    static void BuildStyle(const CAppOptions& options, CItemListStyle& style);
    // The grouping the menu's command stands for; -1 for another command.
    static int GroupingOfCommand(UINT id);
    // The importance after `importance` in the Left key's cycle.
    static LONG NextImportance(LONG importance);
    // The next load seeds the expand state from the options again, as the
    // first load of a process does (tests).
    static void ResetFirstLoad();

    // View operations.
    int ShowSettings(HWND owner) override;
    void GetNewTaskDates(DATE* start, DATE* due) override;
    void OnPimFolderChanged(UINT folder, CEOID oid, UINT message) override;
    void Refresh(int force) override;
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

    // Builds the rows again from the groups (expanding and collapsing need
    // no load) and lays them out with `reselectMode` (LAYOUT_*).
    void RebuildRows(int reselectMode);
    // The group of the heading at row `index` toggled and the rows rebuilt,
    // all under one hold of the lock; FALSE when that row is no heading.
    BOOL ToggleGroupAt(int index);
    // Every group collapsed when any is expanded, else all expanded.
    void ToggleAllGroups();

    // A tap at a client point, in two halves (see CView_Agenda).
    void BeginTap(int x, int y);
    void EndTap(int x, int y);

    // For tests and automation: the rows as shown, copied under the lock.
    std::vector<CRowInfo> GetRowInfos();
    CRowInfo GetSelectedRowInfo();
    // The rows as the automation property gives them.
    CeString GetRowsText();
    CItemListCtrl& GetList() { return list; }

protected:
    // Window operations.
    void OnCommand(int id, HWND control, int code) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnVScroll(HWND scrollBar, int code, int position, const SCROLLINFO& info) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnKeyUp(UINT virtualKey, LPARAM lParam) override;
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override;
    void OnLButtonUp(UINT keys, int x, int y, POINT screen) override;
    void OnSetFocus(HWND losing) override;
    void OnContextMenu(HWND window, int screenX, int screenY, int clientX, int clientY, BOOL fromKeyboard) override;
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;

private:
    COptionYesNo* NoCategoriesOption() const override;
    // The rows from the groups; under the view lock.
    void BuildRowsLocked(const CItemListStyle* style);
    void PublishRowsLocked();
    // The full right-key menus, built when its key is pressed.
    void BuildMenus();
    BOOL OnViewCommand(UINT id, int code, const CRowInfo& row);
    void SetGrouping(int grouping);
    void CycleImportance(const CRowInfo& row);
    // Enter, or a tap on a task: its preview.
    void OpenTask(const CRowInfo& row, DATE date);
    void ShowItemMenu(const CRowInfo& row, int screenX, int screenY);

    CPtrList tasks;  // the filtered tasks of the last load; the task list's
    CItemListCtrl list;
    CViewNodeList rows;
    CTaskGroupTree tree;
    CeString rowsText;
    std::atomic<BOOL> rowsTextChanged{FALSE};

    CListTap tap;  // the tap under way (UI thread)
};
