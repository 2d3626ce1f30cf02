// CView: the base of the seven views. A view is a child window of the main
// window (CWindow) with an identity (id, the PIM folders it shows, its icon
// and names), two worker threads of its own (CViewWorker: a loader that
// rebuilds its rows and a painter that draws them), a category filter with
// its status icon, an optional navigation bar, and the view operations the
// view manager and the main window call.
//
// Life cycle: constructed with the application object; registered with the
// view manager; its window is made by its own Show on the first activation,
// which also starts the workers; deactivation hides the window and leaves
// the workers waiting; StopWorkers (at shut-down, right after the message
// loop ends) stops and joins them for good, before anything they read goes.
//
// Threads: everything runs on the UI thread except LoadDataInBackground
// (loader) and PaintInBackground (painter). The view lock guards the rows,
// the item list and the style; the UI thread takes it for relayouts and to
// copy what it needs of a row, never across a dialog or a menu.
#pragma once

#include <atomic>
#include <vector>

#include "pim/CategoryItemsVariable.h"
#include "ui/FilterStatusWindow.h"
#include "ui/NavBar.h"
#include "ui/Window.h"
#include "utilities/ScopedHandle.h"
#include "views/ViewMenus.h"
#include "views/ViewWorker.h"

class CDCState;
class CItemListCtrl;
class COptionYesNo;
class CViewNavigator;
struct CRowInfo;

// Folder bits of a view (which PIM folders it shows).
constexpr int VFOLDER_CONTACTS = 1;
constexpr int VFOLDER_TASKS = 2;
constexpr int VFOLDER_CALENDAR = 4;

// What a view needs first at start-up.
constexpr int VDATA_CONTACTS = 1;
constexpr int VDATA_TASKS = 2;
constexpr int VDATA_CALENDAR = 4;

// Child ids of a view's windows.
constexpr int IDC_VIEW_NAVBAR = 2000;
constexpr int IDC_VIEW_FILTERSTATUS = 2001;

// What a view is, as InitDefaults sets it.
struct CViewIdentity {
    int viewId;       // VIEW_*
    int folderMask;   // the VFOLDER_* bits of the folders it shows
    int primaryData;  // VDATA_*: what it needs first at start-up
    int iconGroup;    // its icon's resource, 0 for none
    // The language texts of its name and short name.
    int nameTextId;
    int shortNameTextId;
};

class CView : public CWindow, protected CViewWorkerClient {
public:
    static constexpr int kIconSizes[5] = {16, 22, 32, 44, 64};

    CView();
    // Stops the workers (when StopWorkers has not), then lets the windows go.
    virtual ~CView();

    // --- View operations -------------------------------------------------
    virtual DWORD GetFirstDay();
    virtual DWORD GetLastDay();
    virtual DWORD GetCachedFirstDay() { return cachedFirstDay.load(std::memory_order_relaxed); }
    // The view's icon at the size bucket of `size` (16, 22, 32, 44, 64);
    // null above 64 or without an icon group.
    virtual HICON GetIcon(int size);
    virtual const WCHAR* GetName();
    virtual const WCHAR* GetShortName();
    virtual int ShowSettings(HWND owner);
    virtual int GetCategoryFilter(CCategoryItemsVariable* out, int* noCategories);
    // `names` may be null (no name filter). A view without a "no categories"
    // option of its own (NoCategoriesOption) keeps no filter.
    virtual void SetCategoryFilter(const CCategoryItemsVariable* names, int noCategories);
    virtual int GetNewAppointmentTimes(DATE* start, DATE* end, DATE day);
    virtual void GetNewTaskDates(DATE* start, DATE* due);
    virtual void OnPimFolderChanged(UINT folder, CEOID oid, UINT message);
    virtual void OnDayChanged(DATE day);
    virtual void Refresh(int force);
    virtual void OnAppointmentsLoaded(DWORD firstDay, DWORD lastDay);
    virtual void OnContactsLoaded();
    virtual void OnTasksLoaded();
    virtual void OnCurrentDateChanged(DATE date);
    virtual void Reload();
    virtual void OnCategoryFilterChanged();
    virtual void Invalidate();
    virtual int IsFiltered() { return 0; }
    virtual void UpdateTitle();
    virtual void UpdateMenuBar(int force);
    virtual void InitDefaults();
    virtual BOOL Show(HWND parent);
    virtual BOOL Hide();
    // On the painter thread, with a DC of the whole window.
    virtual int PaintInBackground(CDCState* dc);
    // On the loader thread.
    virtual int LoadDataInBackground();

    // --- Window operations all views share -------------------------------
    // The loaded-data and navigation-bar messages; TRUE when it was one.
    // Every view's OnMessage asks this first.
    BOOL HandleViewMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // --- Identity -------------------------------------------------------
    int GetViewId() const { return viewId; }
    int GetFolderMask() const { return folderMask; }
    int GetPrimaryData() const { return primaryData; }
    // The view manager sets itself when it registers the view.
    void SetManager(CViewNavigator* owner) { manager = owner; }
    CViewNavigator* GetManager() const { return manager; }

    // --- Activation and the workers -------------------------------------
    // On: starts the workers, then Show; off: Hide, and the taken flags go.
    BOOL Activate(BOOL on, HWND parent);
    void StartWorkers();
    // Stops and joins both workers for good (idempotent).
    void StopWorkers();
    void ResetWorkers();
    void RequestReload() { worker.RequestReload(); }
    void RequestRepaint() { worker.RequestRepaint(); }
    BOOL AreWorkersStarted() const { return worker.IsStarted(); }
    BOOL IsWorkerBusy() const { return worker.IsBusy(); }
    CViewWorker& GetWorker() { return worker; }

    // The rows are complete and may be painted (published by the loader
    // after it attached them).
    BOOL IsDataReady() const { return dataReady.load(std::memory_order_acquire); }

    // The view manager's current date; DATE_NONE without a manager.
    DATE GetCurrentDate() const;

    // --- Navigation bar, caption, filter status -------------------------
    BOOL IsNavBarWanted() const;
    BOOL HasNavBar() const;
    // Where the view's content begins below the navigation bar; any thread
    // (the loader lays the list out below the bar).
    int GetNavBarHeight() const { return contentTop.load(std::memory_order_relaxed); }
    BOOL UpdateNavBar();
    void SetCaption(const WCHAR* text);
    BOOL GetTimeFilteredCategories(CCategoryItemsVariable* out);
    int UpdateTimeFilter(int notify);
    BOOL IsFilterActive(int noCategories);
    // The category filter a load applies, first match first: the time
    // filter's hidden categories (copied into `hidden`, which must outlive
    // the filter's use), only uncategorized items with `noCategories`, the
    // view's names when it has any, else none. Sets `*names` (null for a
    // filter without names) and returns the CATFILTER_* mode. The loader
    // calls it under the view lock, which guards the names.
    int ChooseCategoryFilter(BOOL noCategories, CCategoryItemsVariable& hidden, const CCategoryItemsBase** names);
    void UpdateFilterStatus(int noCategories);
    // The view's own "no categories" option is on: only items without
    // categories are shown.
    BOOL NoCategories() const;

protected:
    // The view's own "no categories" option, which its category filter
    // reports and sets; null for a view without one.
    virtual COptionYesNo* NoCategoriesOption() const { return nullptr; }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The list views only wake their painter.
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;
    // The Back key's release goes back in the view history.
    void OnHotKey(int id, UINT modifiers, UINT virtualKey) override;
    void OnEraseBkgnd(HDC dc) override;

    // CViewWorkerClient: the worker threads' entry into the view.
    void RunLoad() override;
    void RunPaint() override;

    // The short menu bar of the list views: the view menu with a right key
    // that only asks for the full menu (built when it is pressed). Does
    // nothing while the bar is current, unless `force`.
    void UpdateShortMenuBar(int force);
    // The views' Hide: the window and its menu bar go out of sight, and the
    // workers' taken flags are cleared.
    BOOL HideWithMenuBar();
    // Hands `bar` (the menus' bar menu) to a new menu bar of the view, whose
    // Back key comes to the view.
    void ShowMenus(ScopedMenu bar, BOOL keepInputPanelButton = FALSE);
    // A command the host runs for every view: TRUE when it was one (and
    // then it is handled).
    BOOL RunSharedCommand(int id, HWND control, int code);
    // Opens the menu bar's right-key popup, as a press and a release of its
    // key do.
    void OpenRightKeyMenu();
    // The full right-key menu of the day lists (Agenda and Today), built
    // when its key is pressed: new items, the selected `row`'s commands and
    // the category filter, whose "show tasks" entry and task categories
    // follow the view's own `showTasks` option.
    void BuildDayListMenu(const CRowInfo& row, BOOL noCategories, const COptionYesNo& showTasks);

    // The category filter's commands of the views' menus: a category of
    // the menu, all categories, the chooser, no categories and the time
    // filter. `noCategories` is the view's setting now; `updateMenuBar`
    // refreshes the bar after no categories is toggled. TRUE when `id` was
    // one of them.
    BOOL OnCategoryCommand(UINT id, BOOL noCategories, BOOL updateMenuBar);
    // The head of a category filter popup: `allTextId`'s entry, no
    // categories, the time filter (greyed while no category has one), up to
    // `maxCategories` categories of `folders`, and the chooser.
    void AppendCategoryFilterItems(HMENU filter, UINT allTextId, DWORD folders, int maxCategories);
    // Checks the filter in force: the time filter (or nothing, without
    // `markTimeFilter`), no categories, or all or the chosen categories. The
    // UI thread is the filter's only writer; a caller off it holds the view
    // lock.
    void CheckCategoryFilterItems(HMENU filter, BOOL noCategories, BOOL markTimeFilter = TRUE);

    // --- The item list of a list view (Agenda, Today, Tasks) -------------
    // Up and Down move the list's selection, under the view lock; FALSE for
    // any other key.
    BOOL MoveSelection(CItemListCtrl& list, UINT virtualKey);
    // The rows as shown, and the selected one, copied under the view lock.
    std::vector<CRowInfo> ShownRows(CItemListCtrl& list);
    CRowInfo ShownSelection(CItemListCtrl& list);
    // A change in the store: the rows are not ready until the reload it asks
    // for (only while the view shows), which keeps the selection's place.
    void ReloadListForChange(CItemListCtrl& list);
    // A reload that keeps the selected item, with the title and the filter
    // status brought up to date.
    void ReloadList(CItemListCtrl& list);
    // The painter's frame: the rows once they are ready, when the view lock
    // is free (a busy lock leaves the paint owed to its holder).
    int PaintList(CDCState* dc, CItemListCtrl& list);
    void ScrollList(CItemListCtrl& list, int code, const SCROLLINFO& info);
    // Where a context menu opens: at the view's top left corner for the
    // keyboard's, else at the screen point given.
    POINT ContextMenuPoint(int screenX, int screenY, BOOL fromKeyboard) const;

    // A task row's check box: the row shows the new state at once and the
    // store is written when APPMSG_ITEM_REFRESH comes back (SaveCompletion).
    void ToggleComplete(CItemListCtrl& list, const CRowInfo& row, BOOL beep);
    // Writes the state the row shows; a refused write puts the row back.
    void SaveCompletion(CItemListCtrl& list, CEOID oid);

    void SetIdentity(const CViewIdentity& identity);
    void SetDataReady(BOOL ready) { dataReady.store(ready, std::memory_order_release); }
    // The view's window as the workers see it: set once it exists, never
    // cleared (a destroyed window's handle is never used again, and every
    // call on it fails harmlessly), while the window object's own handle
    // belongs to the UI thread.
    HWND GetWorkerWindow() const { return workerWindow.load(std::memory_order_acquire); }
    void PublishWindow() { workerWindow.store(GetHandle(), std::memory_order_release); }

    // Identity, set by InitDefaults.
    int viewId = 0;
    int folderMask = 0;
    int primaryData = 0;
    int iconGroup = 0;
    int nameTextId = 0;
    int shortNameTextId = 0;

    int menuDirty = 1;
    CViewNavigator* manager = nullptr;
    ScopedIcon icons[5];  // by size bucket, loaded on first use
    HINSTANCE instance = nullptr;
    BOOL shown = FALSE;
    std::atomic<BOOL> timeFilterActive{FALSE};
    std::atomic<DWORD> cachedFirstDay{0};  // written by the UI thread and the loader
    CViewMenus menus;
    CCategoryItemsVariable menuCategories;  // the filter menu's names; CMD_CATEGORY_FIRST + i is name i
    int menuCategoryCount = 0;
    // The names the view is filtered on (empty: no name filter). Changed on
    // the UI thread only while the loader does not run a rebuild: under the
    // view lock, which the loader holds while it reads it.
    CCategoryItemsVariable categoryFilter;
    CNavBar navBar;
    CFilterStatusWindow filterStatus;

private:
    std::atomic<BOOL> dataReady{FALSE};
    std::atomic<HWND> workerWindow{nullptr};
    std::atomic<int> contentTop{0};  // the navigation bar's height while it is shown
    CViewWorker worker;
};
