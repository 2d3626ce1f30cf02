/*
 * Shows the tasks as a list under headings that open and close. A load on the worker fetches the
 * filtered tasks, sorts them, deals them into a group tree and flattens the open groups into rows
 * for the list to lay out and paint. Opening or closing a heading changes only the tree and builds
 * the rows again from it, while a changed option or filter is written to the options first and
 * then asks for a load. Tree, rows, list and the rows' text are shared by the UI thread and the
 * worker under the view lock. Handlers copy a row out as a CRowInfo and let go of the lock before
 * they open a task or a menu.
 */
#include "views/View_Tasks.h"

#include <iterator>
#include <utility>

#include "options/AppOptions.h"
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimActions.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/automation.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "views/ItemMenus.h"
#include "views/RowsText.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewItems.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"

namespace {

// Read-only access for code that only looks at options; methods that change one go through
// ViewServices().options instead.
const CAppOptions& Options() { return *ViewServices().options; }

constexpr int kMenuCategories = 4;

// The grouping menu: its commands and the grouping each stands for.
constexpr UINT CMD_GROUP_FIRST = 13000;
// The first id after the nine grouping commands, 13000 to 13008. A tenth entry in kGroupings would
// take 13009 as well, and OnViewCommand asks GroupingOfCommand before it looks at this command, so
// this id has to move first.
constexpr UINT CMD_GROUP_ORDER = 13009;
struct GroupingEntry {
    UINT textId;
    int grouping;
};
// An entry's position is its command's offset from CMD_GROUP_FIRST, both when BuildMenus appends
// it and when GroupingOfCommand reads it back: position 2, priority, is command 13002. The order
// here is also the order in the menu.
constexpr GroupingEntry kGroupings[] = {
    {IDS_FIELD_CATEGORY, TASKGROUP_CATEGORY},
    {IDS_LABEL_COMPLETED, TASKGROUP_COMPLETE},
    {IDS_MENU_PRIORITY, TASKGROUP_PRIORITY},
    {IDS_FIELD_DUE_DATE, TASKGROUP_DUEDATE},
    {IDS_FIELD_START_DATE, TASKGROUP_STARTDATE},
    {IDS_FIELD_DATE_COMPLETED, TASKGROUP_DATECOMPLETED},
    {IDS_FIELD_SENSITIVITY, TASKGROUP_SENSITIVITY},
    {IDS_FIELD_SUBJECT, TASKGROUP_SUBJECT},
    {IDS_ALL_TASKS, TASKGROUP_ALL},
};

int FontStyle(BOOL bold) { return bold ? FONTSTYLE_BOLD : FONTSTYLE_REGULAR; }

// Seeds the expand state from the options once per process, on the first
// load that finds tasks.
std::atomic<BOOL> g_firstLoad{TRUE};

}  // namespace

CView_Tasks::CView_Tasks() { InitDefaults(); }

CView_Tasks::~CView_Tasks() {
    // The workers read the tree and the rows, which go before the base part.
    StopWorkers();
}

// Lets the next load that finds tasks take the expand state from the options again instead of
// carrying over the tree's own.
void CView_Tasks::ResetFirstLoad() { g_firstLoad.store(TRUE); }

void CView_Tasks::InitDefaults() {
    SetIdentity({VIEW_TASKS, VFOLDER_TASKS, VDATA_TASKS, IDI_VIEW_TASKS, IDS_VIEW_TASKS, IDS_VIEW_TASKS_SHORT});
}

COptionYesNo* CView_Tasks::NoCategoriesOption() const { return &ViewServices().options->tasks.noCategories; }

// Gives -1 for an id outside the table, and the caller takes any value from 0 up as a grouping.
// 13003 gives position 3, the due date; 13009 is past the last entry and gives -1.
int CView_Tasks::GroupingOfCommand(UINT id) {
    if (id < CMD_GROUP_FIRST || id >= CMD_GROUP_FIRST + std::size(kGroupings)) return -1;
    return kGroupings[id - CMD_GROUP_FIRST].grouping;
}

// Goes low, normal, high and back to low. Any other value comes back unchanged, which
// CycleImportance takes to mean that there is nothing to write.
LONG CView_Tasks::NextImportance(LONG importance) {
    switch (importance) {
        case IMPORTANCE_LOW: return IMPORTANCE_NORMAL;
        case IMPORTANCE_NORMAL: return IMPORTANCE_HIGH;
        case IMPORTANCE_HIGH: return IMPORTANCE_LOW;
        default: return importance;
    }
}

// Starts from a default style, so nothing set in the caller's object before survives. The plain
// font shares the text size but stays regular when the text is bold.
void CView_Tasks::BuildStyle(const CAppOptions& options, CItemListStyle& style) {
    style = CItemListStyle();
    style.wrapTasks = options.tasks.wrap.IsOn();
    style.taskDateLine = TRUE;
    style.compressed = options.tasks.compressed.IsOn();
    style.priorityIcons = options.icon.priority.IsOn();
    style.maxLines = 6;
    const int textSize = static_cast<int>(options.tasks.textSize.GetCurrent());
    style.textFont = {textSize, FontStyle(options.tasks.textBold.IsOn())};
    style.dateFont = {static_cast<int>(options.tasks.headerSize.GetCurrent()),
                      FontStyle(options.tasks.headerBold.IsOn())};
    style.plainFont = {textSize, FONTSTYLE_REGULAR};
    LoadListColors(style);
}

int CView_Tasks::ShowSettings(HWND owner) { return ViewHost().ShowViewSettings(viewId, owner); }

// Either pointer may be null. The time is read once, so start and due are exactly equal when both
// are asked for.
void CView_Tasks::GetNewTaskDates(DATE* start, DATE* due) {
    const DATE now = Now();
    if (start != nullptr) *start = now;
    if (due != nullptr) *due = now;
}

// The arguments are ignored: whichever folder or item changed, the whole list takes the same
// reload path.
void CView_Tasks::OnPimFolderChanged(UINT, CEOID, UINT) { ReloadListForChange(list); }

void CView_Tasks::Refresh(int) {
    UpdateMenuBar(0);
    Reload();
}

void CView_Tasks::OnTasksLoaded() { RequestReload(); }

// The restore key is cleared before the reload is requested, so the LAYOUT_RESTORE pass of that
// load no longer finds the old one. The lock is needed because the worker lays out the same list.
void CView_Tasks::OnCurrentDateChanged(DATE) {
    {
        CViewWorker::CLockGuard guard(GetWorker());
        list.SetRestoreKey(0);
    }
    Invalidate();
    RequestReload();
}

void CView_Tasks::Reload() { ReloadList(list); }

// Writes the filter in memory back to the options, from where Show parses it the next time it
// creates the window. Only the copy is made under the lock; the menu bar and the reload follow
// after its release, and the option is set before the load that depends on it.
void CView_Tasks::OnCategoryFilterChanged() {
    CCategoryItemsVariable names;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        names.Assign(&categoryFilter);
    }
    ViewServices().options->tasks.categories.SetText(names.GetJoinedText());
    UpdateMenuBar(0);
    Reload();
}

void CView_Tasks::Invalidate() {
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CView_Tasks::UpdateTitle() { SetCaption(ViewText(IDS_VIEW_TASKS)); }

void CView_Tasks::UpdateMenuBar(int force) { UpdateShortMenuBar(force); }

// Builds the complete menu for the current selection, on CMD_REBUILD_MENUS. Each menu has a scoped
// owner until another menu or ShowMenus takes it over, so a popup whose insertion fails is
// destroyed with its owner.
void CView_Tasks::BuildMenus() {
    if (manager == nullptr) return;
    menuDirty = 1;  // the next UpdateMenuBar puts the light bar back
    const CAppOptions& options = Options();
    const int noCategories = NoCategories() ? 1 : 0;
    CViewMenus fresh;
    if (!manager->CreateViewMenu(&fresh, IsFilterActive(noCategories), FALSE, FALSE)) return;
    // The assignment to menus below copies handles only; the bar still belongs to this owner until
    // ShowMenus receives it at the end.
    ScopedMenu owned(fresh.menuBar);
    menus = fresh;
    HMENU popup = menus.popup;
    const CRowInfo row = GetSelectedRowInfo();
    const BOOL onTask = row.kind == VNODE_TASK && row.oid != 0;
    const UINT itemState = onTask ? 0 : MF_GRAYED;

    // Counts up from the top of the popup, so these entries stand in call order above whatever
    // CreateViewMenu put there: New Task at 0, Delete at 1, Mark Complete at 2.
    UINT position = 0;
    auto insert = [&](UINT flags, UINT_PTR id, const WCHAR* text) {
        return InsertMenu(popup, position++, MF_BYPOSITION | flags, id, text);
    };
    insert(MF_STRING, CMD_NEW_TASK, ViewText(IDS_MENU_NEW_TASK));
    insert(MF_STRING | itemState, CMD_DELETE_ITEM, ViewText(IDS_MENU_DELETE_TASK));
    insert(MF_STRING | itemState, CMD_TOGGLE_COMPLETE, ViewText(IDS_MENU_MARK_COMPLETE));
    ScopedMenu ownedItems(CreatePopupMenu());
    HMENU items = ownedItems.Get();
    if (onTask) AddTaskMenuItems(items, row.oid, row.importance);
    // With no task selected nothing has been added, so the placeholder keeps the popup from being
    // empty; the entry that opens it is greyed in that case.
    if (GetMenuItemCount(items) <= 0) AppendMenu(items, MF_STRING, CMD_MENU_PLACEHOLDER, u"<>");
    // A popup belongs to the menu it went into.
    if (insert(MF_POPUP | itemState, reinterpret_cast<UINT_PTR>(items), ViewText(IDS_MENU_MORE))) {
        ownedItems.Release();
        menus.itemPopup = items;
    }
    ScopedMenu ownedGroups(CreatePopupMenu());
    HMENU groups = ownedGroups.Get();
    const int grouping = static_cast<int>(options.tasks.grouping.GetCurrent());
    for (size_t i = 0; i < std::size(kGroupings); ++i) {
        AppendMenu(groups, MF_STRING | (kGroupings[i].grouping == grouping ? MF_CHECKED : 0),
                   CMD_GROUP_FIRST + static_cast<UINT>(i), ViewText(kGroupings[i].textId));
    }
    AppendMenu(groups, MF_SEPARATOR, 0, nullptr);
    AppendMenu(groups, MF_STRING | (grouping == TASKGROUP_ALL ? MF_GRAYED : 0), CMD_GROUP_ORDER,
               ViewText(IDS_MENU_REVERSE_GROUP_ORDER));
    if (insert(MF_POPUP, reinterpret_cast<UINT_PTR>(groups), ViewText(IDS_OPT_GROUP_BY))) ownedGroups.Release();

    if (HMENU filter = menus.subPopup) {
        AppendCategoryFilterItems(filter, IDS_ALL_TASKS, MENUFOLDER_TASKS, kMenuCategories);
        AppendMenu(filter, MF_SEPARATOR, 0, nullptr);
        AppendMenu(filter, MF_STRING | (options.tasks.showDone.IsOn() ? MF_CHECKED : 0), CMD_TOGGLE_SHOW_DONE,
                   ViewText(IDS_MENU_SHOW_COMPLETED));
        // Held only for the check marks, which follow the category filter; it ends with this
        // block, so ShowMenus runs without the lock.
        CViewWorker::CLockGuard guard(GetWorker());
        CheckCategoryFilterItems(filter, noCategories);
    }
    ShowMenus(std::move(owned));
}

// Creates the window on the first call and reuses it afterwards. It is created with no size, and
// FitToParent gives it one. The list gets its window and empty text under the lock before Reload
// asks for data.
BOOL CView_Tasks::Show(HWND parent) {
    shown = TRUE;
    if (GetHandle() == nullptr) {
        {
            // The saved filter is read only when there is no window yet. Later calls keep the
            // filter in memory, which OnCategoryFilterChanged has already written to the options.
            CViewWorker::CLockGuard guard(GetWorker());
            categoryFilter.Parse(Options().tasks.categories.GetText());
        }
        Create(u"PV:Tasks", u"Tasks View", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 0, 0, 0, parent, nullptr, nullptr,
               nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PublishWindow();
        if (GetHandle() != nullptr) UpdateTimeFilter(0);
    }
    if (GetHandle() == nullptr) return FALSE;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        list.SetWindow(GetHandle(), ViewServices().instance);
        list.SetEmptyText(ViewText(IDS_NOTHING_ON_THESE_DAYS));
    }
    UpdateMenuBar(1);
    Reload();
    FitToParent(TRUE);
    return CView::Show(parent);
}

BOOL CView_Tasks::Hide() { return HideWithMenuBar(); }

int CView_Tasks::PaintInBackground(CDCState* dc) { return PaintList(dc, list); }

// Does a whole load under one hold of the view lock, so no other holder sees a half-built tree or
// rows that point at freed groups. The order matters: drop the rows, save the expand state,
// rebuild the groups, add the tasks, restore the state, then build and lay out the rows.
int CView_Tasks::LoadDataInBackground() {
    // Stays off until BuildRowsLocked has attached the new rows to the list and sets it again.
    SetDataReady(FALSE);
    CViewWorker::CLockGuard guard(GetWorker());
    const CAppOptions& options = Options();
    const CViewServices& services = ViewServices();

    // The rows point at the groups that the new build frees.
    rows.Clear();
    // Has to come before BuildGroups, which frees the groups the state is collected from. The mask
    // and the names are copied out here and put back below unless the options supply them.
    tree.CollectExpandState();
    const DWORD savedMask = tree.GetExpandMask();
    CCategoryItemsVariable savedNames;
    tree.GetExpandedNames(&savedNames);
    const BOOL ascending = options.tasks.groupOrder.GetCurrent() == 1;
    const int grouping = static_cast<int>(options.tasks.grouping.GetCurrent());
    tree.BuildGroups(grouping, ascending);
    tasks.Clear();

    // Declared at function level so that, if the chosen filter points at it, the pointer stays
    // valid through both GetFiltered calls.
    CCategoryItemsVariable hidden;
    const CCategoryItemsBase* filter = nullptr;
    const int filterMode = ChooseCategoryFilter(options.tasks.noCategories.IsOn(), hidden, &filter);

    COutlookMobileTaskList* taskList = services.session != nullptr ? services.session->GetTaskList() : nullptr;
    const BOOL showDone = options.tasks.showDone.IsOn();
    // The call with a null list only counts, so that room can be reserved before the second call
    // fills it. Without a session or a task list the count is 0, and the load goes on to produce
    // an empty list.
    const int count = taskList != nullptr ? taskList->GetFiltered(nullptr, showDone, filter, filterMode) : 0;
    BOOL seeded = FALSE;
    if (count > 0 && tasks.Reserve(count)) {
        taskList->GetFiltered(&tasks, showDone, filter, filterMode);
        // Sorted as one list before grouping, so the tree receives the tasks in the chosen order.
        SortTasks(
            tasks, static_cast<int>(options.tasks.sort1.GetCurrent()),
            static_cast<int>(options.tasks.order1.GetCurrent()), static_cast<int>(options.tasks.sort2.GetCurrent()),
            static_cast<int>(options.tasks.order2.GetCurrent()), static_cast<int>(options.tasks.sort3.GetCurrent()),
            static_cast<int>(options.tasks.order3.GetCurrent()));
        for (int i = 0; i < tasks.GetCount(); ++i) tree.AddTask(static_cast<COutlookMobileTask*>(tasks.GetAt(i)));
        // Asks the tree for its mode rather than using the option's value. Only groups by subject
        // or category are put in order by name, once all the tasks have been added.
        if (tree.GetMode() == TASKGROUP_SUBJECT || tree.GetMode() == TASKGROUP_CATEGORY)
            tree.SortGroupsByName(ascending);
        // The exchange lets just one load in the process do the seeding. It sits inside the branch
        // for a non-empty result, so a load that finds no tasks leaves the flag set for a later
        // one.
        if (g_firstLoad.exchange(FALSE)) {
            tree.SetExpandMask(options.tasks.groupExp.GetCurrent());
            CCategoryItemsVariable names;
            names.Parse(options.tasks.categoriesExp.GetText());
            tree.SetExpandedNames(&names);
            seeded = TRUE;
        }
    }
    // Every other load, an empty one included, carries over the state saved above, so headings the
    // user closed stay closed across a reload.
    if (!seeded) {
        tree.SetExpandMask(savedMask);
        tree.SetExpandedNames(&savedNames);
    }
    tree.ApplyExpandState();

    CItemListStyle style;
    BuildStyle(options, style);
    BuildRowsLocked(&style);
    list.Layout(LAYOUT_RESTORE, 0, GetNavBarHeight(), nullptr);
    PublishRowsLocked();
    if (const HWND window = GetWorkerWindow()) InvalidateRect(window, nullptr, FALSE);
    return 1;
}

// Flattens the tree into rows; the caller holds the view lock. Empty groups are left out and
// closed ones give only their heading: an open group of 3 tasks and a closed one of 2 make 4 + 1 =
// 5 rows. Only a load passes a style; rebuilds from the existing tree pass null.
void CView_Tasks::BuildRowsLocked(const CItemListStyle* style) {
    rows.Clear();
    // Null when the option is off or no finder is supplied, and then no subject is searched for
    // links.
    const LinkKindsFinder findLinks = Options().icon.hyperlink.IsOn() ? ViewServices().findLinks : nullptr;
    for (CTaskList_GroupNode* group = tree.GetFirst(); group != nullptr; group = group->next) {
        if (group->GetCount() == 0) continue;
        rows.AppendGroupHeader(group, DATE_NONE);
        if (!group->IsExpanded()) continue;
        for (COutlookMobileTask* task : group->GetTasks()) {
            CViewNode* row = rows.Append(VNODE_TASK, task, DATE_NONE);
            if (row != nullptr && findLinks != nullptr && !task->subject.IsEmpty())
                row->linkKinds = findLinks(task->subject);
        }
    }
    list.Attach(&rows, style);
    SetDataReady(TRUE);
}

// The caller holds the view lock. The text is written before the flag is raised, and the release
// pairs with the acquire in OnPaint, so a paint that sees the flag finds the new text.
void CView_Tasks::PublishRowsLocked() {
    DescribeRows(rows, ViewText(IDS_NOTHING_ON_THESE_DAYS), rowsText);
    rowsTextChanged.store(TRUE, std::memory_order_release);
}

// Builds the rows again from the tree as it stands, without reading the task store; reselectMode
// tells the layout what to do about the selection.
void CView_Tasks::RebuildRows(int reselectMode) {
    {
        CViewWorker::CLockGuard guard(GetWorker());
        BuildRowsLocked(nullptr);
        list.Layout(reselectMode, 0, GetNavBarHeight(), nullptr);
        PublishRowsLocked();
    }
    Invalidate();
}

// Returns FALSE when the index gives no row or the row has no group, and changes nothing then.
// OnKeyDown relies on that to tell a heading from a task.
BOOL CView_Tasks::ToggleGroupAt(int index) {
    {
        CViewWorker::CLockGuard guard(GetWorker());
        if (!list.IsLaidOut() || list.GetRows() == nullptr) return FALSE;
        CTaskList_GroupNode* group =
            list.GetRows()->GetAt(index) != nullptr ? list.GetRows()->GetAt(index)->GetGroup() : nullptr;
        if (group == nullptr) return FALSE;
        group->ToggleExpanded();
        list.Select(index);
        // Must happen while the old rows still exist: BuildRowsLocked clears them, and the
        // LAYOUT_RESTORE pass afterwards works from what was remembered here.
        list.RememberSelection(TRUE);
        BuildRowsLocked(nullptr);
        list.Layout(LAYOUT_RESTORE, 0, GetNavBarHeight(), nullptr);
        PublishRowsLocked();
    }
    Invalidate();
    return TRUE;
}

// Does for the whole tree what ToggleGroupAt does for one heading, with the same order of
// remembering, rebuilding and laying out. Before the first layout it does nothing.
void CView_Tasks::ToggleAllGroups() {
    {
        CViewWorker::CLockGuard guard(GetWorker());
        if (!list.IsLaidOut()) return;
        tree.ToggleAllExpanded();
        list.RememberSelection(FALSE);
        BuildRowsLocked(nullptr);
        list.Layout(LAYOUT_RESTORE, 0, GetNavBarHeight(), nullptr);
        PublishRowsLocked();
    }
    Invalidate();
}

std::vector<CRowInfo> CView_Tasks::GetRowInfos() { return ShownRows(list); }

CRowInfo CView_Tasks::GetSelectedRowInfo() { return ShownSelection(list); }

// The returned string is made before the guard lets go, so the worker cannot refill the text
// during the copy.
CeString CView_Tasks::GetRowsText() {
    CViewWorker::CLockGuard guard(GetWorker());
    return rowsText;
}

// Messages common to the views are tried first. An unknown one leaves through the default case
// without being marked as handled.
LRESULT CView_Tasks::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleViewMessage(message, wParam, lParam)) {
        SetHandled(1);
        return 0;
    }
    switch (message) {
        case APPMSG_ITEM_REFRESH:
            // wParam carries the id of the task whose completion is saved; 0 names no task and is
            // skipped.
            if (wParam != 0) SaveCompletion(list, static_cast<CEOID>(wParam));
            break;
        case APPMSG_NAV_NEXT:
        case APPMSG_NAV_PREV: break;  // no days to page through
        case APPMSG_VIEW_RELOAD: Reload(); break;
        default: return 0;
    }
    SetHandled(1);
    return 0;
}

// Shared commands get the first try, then the menu rebuild, then this view's own commands with a
// copy of the selected row. The menus are rebuilt just before they open, so that their greyed and
// checked entries fit the current selection and options.
void CView_Tasks::OnCommand(int id, HWND control, int code) {
    UpdateMenuBar(0);
    if (RunSharedCommand(id, control, code)) return;
    if (static_cast<UINT>(id) == CMD_REBUILD_MENUS) {
        BuildMenus();
        OpenRightKeyMenu();
        SetHandled(0);
        return;
    }
    if (OnViewCommand(static_cast<UINT>(id), code, GetSelectedRowInfo())) SetHandled(0);
}

void CView_Tasks::SetGrouping(int grouping) {
    ViewServices().options->tasks.grouping.SetCurrent(static_cast<DWORD>(grouping));
    Reload();
}

// Returns TRUE when the command was dealt with. Commands for the view as a whole come first and
// work without a selection; whatever is left goes to RunItemCommand and needs a task row with a
// store id.
BOOL CView_Tasks::OnViewCommand(UINT id, int code, const CRowInfo& row) {
    CAppOptions& options = *ViewServices().options;
    if (OnCategoryCommand(id, NoCategories(), TRUE)) return TRUE;
    if (const int grouping = GroupingOfCommand(id); grouping >= 0) {
        SetGrouping(grouping);
        return TRUE;
    }
    switch (id) {
        case CMD_GROUP_ORDER:
            // Swaps 1, ascending, with 0; any other stored value becomes 1.
            options.tasks.groupOrder.SetCurrent(options.tasks.groupOrder.GetCurrent() == 1 ? 0 : 1);
            Reload();
            return TRUE;
        case CMD_TOGGLE_SHOW_DONE:
            options.tasks.showDone.SetCurrent(options.tasks.showDone.IsOn() ? 0 : 1);
            // Takes the same path as a changed filter because it also changes which tasks are
            // listed: the filter is saved again as it is, then the menu bar is updated and the
            // load requested.
            OnCategoryFilterChanged();
            return TRUE;
        case CMD_TOGGLE_COMPLETE:
            // The first arrival only posts the command back with CMDCODE_REPOSTED in the high
            // word. When that comes in, OnCommand reads the selection afresh, so the row passed on
            // the first arrival is not used.
            if (code != CMDCODE_REPOSTED) {
                // Again once the menu has closed.
                if (GetHandle() != nullptr)
                    PostMessage(GetHandle(), WM_COMMAND, MAKEWPARAM(CMD_TOGGLE_COMPLETE, CMDCODE_REPOSTED), 0);
                return TRUE;
            }
            ToggleComplete(list, row, FALSE);
            return TRUE;
        default: break;
    }
    if (row.oid == 0 || row.kind != VNODE_TASK) return FALSE;
    return RunItemCommand(id, row, GetHandle(), options.app.confirmOnDelete.IsOn());
}

void CView_Tasks::OnSize(UINT, int, int) {
    {
        CViewWorker::CLockGuard guard(GetWorker());
        // A size message can arrive while the window is still being created, before the workers
        // have started; there is nothing to lay out at that point.
        if (AreWorkersStarted()) list.Layout(LAYOUT_RESTORE, 0, GetNavBarHeight(), nullptr);
    }
    filterStatus.Reposition();
    SetHandled(0);
}

void CView_Tasks::OnVScroll(HWND, int code, int, const SCROLLINFO& info) {
    ScrollList(list, code, info);
    SetHandled(0);
}

// Keys not listed here return without touching the handled flag. The toggle-all and settings keys
// are dealt with before the switch and need no selection.
void CView_Tasks::OnKeyDown(UINT virtualKey, LPARAM) {
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    if (virtualKey == VK_TSTAR || virtualKey == VK_MULTIPLY) {
        ToggleAllGroups();
        SetHandled(0);
        return;
    }
    if (virtualKey == VK_TPOUND) {
        if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_SETTINGS, 0);
        SetHandled(0);
        return;
    }
    switch (virtualKey) {
        case VK_RETURN: {
            // A heading is toggled under the same hold of the lock that found it.
            int index = -1;
            {
                CViewWorker::CLockGuard guard(GetWorker());
                if (list.IsLaidOut()) index = list.GetSelectedIndex();
            }
            if (ToggleGroupAt(index)) break;
            const CRowInfo row = GetSelectedRowInfo();
            if (row.kind == VNODE_TASK) OpenTask(row, row.date);
            break;
        }
        // Left steps the importance of the selected task and Right toggles its completion; neither
        // moves through the list.
        case VK_LEFT: CycleImportance(GetSelectedRowInfo()); break;
        case VK_RIGHT: ToggleComplete(list, GetSelectedRowInfo(), FALSE); break;
        case VK_UP:
        case VK_DOWN: MoveSelection(list, virtualKey); break;
        default: return;
    }
    SetHandled(0);
}

void CView_Tasks::OnKeyUp(UINT, LPARAM) { UpdateMenuBar(0); }

void CView_Tasks::OnLButtonDown(UINT, int x, int y, POINT) {
    UpdateMenuBar(0);
    BeginTap(x, y);
    // Modal until the stylus lifts or the hold is recognised: no lock held.
    RecognizeGesture(x, y, SHRG_NOTIFYPARENT);
    SetHandled(0);
}

// Notes the row under the stylus for EndTap to compare with. The list's coordinates start below
// the navigation bar, so with a bar of 20 pixels a touch at y 50 is looked up at 30.
void CView_Tasks::BeginTap(int x, int y) {
    CViewWorker::CLockGuard guard(GetWorker());
    tap = CListTap::Begin(list, x, y - GetNavBarHeight());
}

void CView_Tasks::OnLButtonUp(UINT, int x, int y, POINT) {
    EndTap(x, y);
    SetHandled(0);
}

// Acts only if the stylus lifts over the row it went down on. That row is looked up again because
// a load may have replaced the rows in between. The node pointer is used only under the lock; the
// copied row serves for the steps after it.
void CView_Tasks::EndTap(int x, int y) {
    const CListTap began = tap.Take();
    CRowInfo row;
    BOOL inIcon = FALSE;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        CViewNode* node = nullptr;
        row = CListTap::RowUnder(list, x, y - GetNavBarHeight(), &inIcon, &node);
        if (!began.IsSameRow(row)) return;
        if (CTaskList_GroupNode* group = node->GetGroup()) {
            // Found, toggled and rebuilt under this one hold of the lock.
            group->ToggleExpanded();
            list.RememberSelection(TRUE);
            BuildRowsLocked(nullptr);
            list.Layout(LAYOUT_RESTORE, 0, GetNavBarHeight(), nullptr);
            PublishRowsLocked();
            Invalidate();
            return;
        }
    }
    // From here on no lock is held, so opening the preview or changing the task does not keep the
    // worker waiting.
    if (row.kind != VNODE_TASK || row.oid == 0) return;
    if (inIcon) {
        // The first tap on the check box of a task only selected it.
        if (began.wasSelected) ToggleComplete(list, row, FALSE);
        return;
    }
    OpenTask(row, Now());
}

void CView_Tasks::OnSetFocus(HWND) { UpdateTitle(); }

void CView_Tasks::OnPaint(CDCState& dc, const PAINTSTRUCT& paint) {
    // The flag is cleared before the text is read. If a load publishes new text after that, it
    // raises the flag again and the next paint passes the text on, so no change is lost.
    if (rowsTextChanged.exchange(FALSE, std::memory_order_acq_rel) && GetHandle() != nullptr) {
        CViewWorker::CLockGuard guard(GetWorker());  // the loader refills the text
        SetWindowAutomationProperty(GetHandle(), kRowsProperty, rowsText.c_str());
    }
    CView::OnPaint(dc, paint);
}

// The menu is for the selected row; the point decides only where it appears.
void CView_Tasks::OnContextMenu(HWND, int screenX, int screenY, int, int, BOOL fromKeyboard) {
    const POINT point = ContextMenuPoint(screenX, screenY, fromKeyboard);
    ShowItemMenu(GetSelectedRowInfo(), point.x, point.y);
    SetHandled(0);
}

// The choice is not returned by the call but comes to this window as WM_COMMAND. The menu is
// destroyed when the owner goes out of scope, after tracking has ended. A row that adds no entries
// shows no menu.
void CView_Tasks::ShowItemMenu(const CRowInfo& row, int screenX, int screenY) {
    if (!row.IsValid()) return;
    const ScopedMenu owned(CreatePopupMenu());
    const HMENU menu = owned.Get();
    if (row.kind == VNODE_TASK && row.oid != 0) {
        AppendMenu(menu, MF_STRING, CMD_DUPLICATE_TASK, ViewText(IDS_MENU_DUPLICATE));
        AddTaskContextMenuItems(menu, row.oid, row.importance);
    } else if (row.kind == VNODE_HEADER) {
        AppendMenu(menu, MF_STRING, CMD_NEW_APPOINTMENT, ViewText(IDS_MENU_NEW_APPOINTMENT));
        AppendMenu(menu, MF_STRING, CMD_NEW_TASK, ViewText(IDS_MENU_NEW_TASK));
    }
    if (GetMenuItemCount(menu) > 0)
        TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN, screenX, screenY, GetHandle(), nullptr);
}

// Does nothing for headings or rows without a store id. A tap passes the current time as the date,
// while Enter passes the row's own.
void CView_Tasks::OpenTask(const CRowInfo& row, DATE date) {
    if (row.kind == VNODE_TASK && row.oid != 0)
        ViewHost().ShowPreview(GetHandle(), row.oid, ITEMKIND_TASK, date, DATE_NONE);
}

// The next value is worked out from the copied row, so a task shown as high is written as low. A
// value NextImportance does not know comes back the same and ends here without a write.
void CView_Tasks::CycleImportance(const CRowInfo& row) {
    if (row.kind != VNODE_TASK || row.oid == 0) return;
    const LONG next = NextImportance(row.importance);
    if (next == row.importance) return;
    // The value itself is written; the rows show it once the store has it
    // (its change notification reloads them), so a refused write leaves the
    // screen as the store is.
    if (SetTaskImportance(row.oid, next)) RequestReload();
    Invalidate();
}
