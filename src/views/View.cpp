/*
 * Gives the views their common behaviour: window messages, menus, the category filter, the
 * navigation bar and the link to a worker that loads and paints in the background. OnPaint just
 * asks for a repaint; RunPaint later opens a DC on the window and calls PaintInBackground, and
 * RunLoad calls LoadDataInBackground. The item lists are touched under the worker's lock, which is
 * let go before a dialog opens or the store is written. Menus are built into an owned handle that
 * ShowMenus passes to the menu bar. Many methods are empty or minimal defaults.
 */
#include "views/View.h"

#include <utility>

#include "options/AppOptions.h"
#include "options/OptionYesNo.h"
#include "pim/CategoryTable.h"
#include "pim/PimActions.h"
#include "pim/PimDefs.h"
#include "platform/shell.h"
#include "ui/ImageCache.h"
#include "utilities/AppMessages.h"
#include "utilities/DCState.h"
#include "utilities/DateTime.h"
#include "utilities/DeviceInfo.h"
#include "utilities/ResourceIds.h"
#include "views/ItemListCtrl.h"
#include "views/ItemMenus.h"
#include "views/NewItemTimes.h"
#include "views/RowInfo.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewNavigator.h"
#include "views/ViewPainting.h"
#include "views/ViewServices.h"

namespace {

// How many category names the day lists' filter menu lists before "More".
constexpr int kDayListMenuCategories = 4;

// Falls back on the program's own module as long as the services hold no instance.
HINSTANCE ProgramInstance() {
    HINSTANCE instance = ViewServices().instance;
    return instance != nullptr ? instance : GetModuleHandle(nullptr);
}

}  // namespace

CView::CView() : worker(*this) {}

CView::~CView() {
    // The workers call into the view: they end before any of it goes (the
    // icons they draw go with the members, after this).
    StopWorkers();
    navBar.Destroy();
}

// The default range is a single day, the present one; GetLastDay asks for the first day again and
// so moves on with the clock.
DWORD CView::GetFirstDay() { return DayNumber(Now()); }

DWORD CView::GetLastDay() { return GetFirstDay(); }

// Loads an icon when it is first asked for and keeps it: the request goes to the first entry of
// kIconSizes that is not smaller than `size`. Null means no icon group, a size above all five
// entries, or a failed load, which the next call tries again. The view owns the handle.
HICON CView::GetIcon(int size) {
    if (iconGroup == 0) return nullptr;
    for (int bucket = 0; bucket < 5; ++bucket) {
        if (size > kIconSizes[bucket]) continue;
        if (!icons[bucket]) {
            const int pixels = kIconSizes[bucket];
            icons[bucket].Reset(static_cast<HICON>(
                LoadImage(ProgramInstance(), MAKEINTRESOURCE(iconGroup), IMAGE_ICON, pixels, pixels, 0)));
        }
        return icons[bucket].Get();
    }
    return nullptr;
}

const WCHAR* CView::GetName() { return ViewText(static_cast<UINT>(nameTextId)); }

const WCHAR* CView::GetShortName() {
    const WCHAR* text = ViewText(static_cast<UINT>(shortNameTextId));
    return (text != nullptr && *text != 0) ? text : GetName();
}

int CView::ShowSettings(HWND) { return CMD_ALL_OPTIONS; }

// Either pointer may be null. The result is the number of names copied, so a 0 with a null `out`
// says nothing about the filter.
int CView::GetCategoryFilter(CCategoryItemsVariable* out, int* noCategories) {
    if (out != nullptr) {
        out->Clear();
        out->Assign(&categoryFilter);
    }
    if (noCategories != nullptr) *noCategories = NoCategories() ? 1 : 0;
    return out != nullptr ? out->GetCount() : 0;
}

// Names and flag change together under one lock, so a loader that holds it sees a matching pair.
// Null `names` empties the list. A view without the no-categories option keeps its filter as it
// is. `names` must not be the view's own list, which is cleared before the copy.
void CView::SetCategoryFilter(const CCategoryItemsVariable* names, int noCategories) {
    COptionYesNo* option = NoCategoriesOption();
    if (option == nullptr) return;
    // The loader reads the filter for its whole rebuild.
    CViewWorker::CLockGuard guard(GetWorker());
    categoryFilter.Clear();
    if (names != nullptr) categoryFilter.Assign(names);
    option->SetCurrent(noCategories ? 1 : 0);
}

BOOL CView::NoCategories() const {
    const COptionYesNo* option = NoCategoriesOption();
    return option != nullptr && option->IsOn();
}

// DATE_NONE stands for the view's current date or, without one, for today. At 14:20 today's
// proposal is 16:00 to 17:00, and another day's is 12:00 to 13:00.
int CView::GetNewAppointmentTimes(DATE* start, DATE* end, DATE day) {
    if (day == DATE_NONE) day = GetCurrentDate();
    if (day == DATE_NONE) day = Now();
    GetDefaultAppointmentTimes(day, Now(), start, end);
    return 1;
}

// Either pointer may be null. Without a manager the dates are DATE_NONE, which is passed on here
// and not replaced by today as for appointments.
void CView::GetNewTaskDates(DATE* start, DATE* due) {
    const DATE date = GetCurrentDate();
    if (start != nullptr) *start = date;
    if (due != nullptr) *due = date;
}

// Defaults that ignore the event. The filter code below relies on OnCategoryFilterChanged to bring
// a new filter into view, so a view that can be filtered has to supply that one.
void CView::OnPimFolderChanged(UINT, CEOID, UINT) {}
void CView::OnDayChanged(DATE) {}
void CView::Refresh(int) {}
void CView::OnAppointmentsLoaded(DWORD, DWORD) {}
void CView::OnContactsLoaded() {}
void CView::OnTasksLoaded() {}
void CView::OnCurrentDateChanged(DATE) {}
void CView::Reload() {}
void CView::OnCategoryFilterChanged() {}
void CView::Invalidate() {}
void CView::UpdateTitle() {}
void CView::UpdateMenuBar(int) {}

// TRUE means the id was one of the filter commands, even if nothing changed; FALSE leaves it to
// the caller. Choosing by name, by "all" or by "no categories" turns the time filter off, because
// GetTimeFilteredCategories would otherwise take precedence over the new choice.
BOOL CView::OnCategoryCommand(UINT id, BOOL noCategories, BOOL updateMenuBar) {
    if (id >= CMD_CATEGORY_FIRST && id <= CMD_CATEGORY_LAST) {
        const int index = static_cast<int>(id - CMD_CATEGORY_FIRST);
        // Ids beyond the menu last built are swallowed: with 3 categories listed,
        // CMD_CATEGORY_FIRST + 3 gives index 3 and is dropped.
        if (index >= menuCategoryCount || menuCategories.GetItem(index) == nullptr) return TRUE;
        CCategoryItemsVariable one;
        one.Add(menuCategories.GetItem(index));
        SetCategoryFilter(&one, 0);
        timeFilterActive.store(FALSE);
        OnCategoryFilterChanged();
        return TRUE;
    }
    switch (id) {
        case CMD_ALL_CATEGORIES:
            SetCategoryFilter(nullptr, 0);
            timeFilterActive.store(FALSE);
            OnCategoryFilterChanged();
            return TRUE;
        case CMD_CHOOSE_CATEGORIES: {
            CCategoryItemsVariable chosen;
            {
                CViewWorker::CLockGuard guard(GetWorker());
                chosen.Assign(&categoryFilter);
            }
            // The chooser is modal: no lock is held across it.
            if (!ViewHost().ChooseCategories(GetHandle(), chosen, GetName())) return TRUE;
            SetCategoryFilter(&chosen, 0);
            timeFilterActive.store(FALSE);
            // If the table hides categories by time, this turns the time filter on again and drops
            // the names just set. The 0 leaves the one notification to the next line.
            UpdateTimeFilter(0);
            OnCategoryFilterChanged();
            return TRUE;
        }
        case CMD_TOGGLE_NO_CATEGORIES:
            // `noCategories` is the state before the command, so it is inverted here; the chosen
            // names go in both directions.
            SetCategoryFilter(nullptr, noCategories ? 0 : 1);
            timeFilterActive.store(FALSE);
            if (updateMenuBar) UpdateMenuBar(0);
            OnCategoryFilterChanged();
            return TRUE;
        case CMD_TIME_FILTER: UpdateTimeFilter(1); return TRUE;
        default: return FALSE;
    }
}

BOOL CView::MoveSelection(CItemListCtrl& list, UINT virtualKey) {
    if (virtualKey != VK_UP && virtualKey != VK_DOWN) return FALSE;
    CViewWorker::CLockGuard guard(GetWorker());
    if (virtualKey == VK_UP)
        list.SelectPrevious();
    else
        list.SelectNext();
    return TRUE;
}

// The result holds copies, so the caller can use it after the guard has let the lock go.
std::vector<CRowInfo> CView::ShownRows(CItemListCtrl& list) {
    CViewWorker::CLockGuard guard(GetWorker());
    return list.GetShownRowInfos();
}

CRowInfo CView::ShownSelection(CItemListCtrl& list) {
    CViewWorker::CLockGuard guard(GetWorker());
    return list.GetShownSelectedInfo();
}

// Marking the data as not ready comes first, so PaintList draws nothing from the old rows. A
// hidden window gets no reload here and just stays marked.
void CView::ReloadListForChange(CItemListCtrl& list) {
    SetDataReady(FALSE);
    {
        CViewWorker::CLockGuard guard(GetWorker());
        list.RememberSelection(TRUE);
    }
    if (GetHandle() != nullptr && IsWindowVisible(GetHandle())) RequestReload();
}

// Unlike ReloadListForChange, this asks for the reload even when the window is hidden, and brings
// title and filter mark up to date as well.
void CView::ReloadList(CItemListCtrl& list) {
    {
        CViewWorker::CLockGuard guard(GetWorker());
        list.RememberSelection(FALSE);
    }
    UpdateTitle();
    RequestReload();
    UpdateFilterStatus(NoCategories() ? 1 : 0);
}

// The lock is tried, not waited for, so painting doesn't stall behind a loader that holds it for a
// whole rebuild. The result is 1 whether or not anything was drawn.
int CView::PaintList(CDCState* dc, CItemListCtrl& list) {
    if (dc == nullptr || !IsDataReady() || !AreWorkersStarted()) return 1;
    CViewWorker::CTryLockGuard guard(GetWorker());
    if (!guard.owns()) return 1;  // owed: the holder asks again when it lets go
    list.Paint(*dc, nullptr);
    return 1;
}

void CView::ScrollList(CItemListCtrl& list, int code, const SCROLLINFO& info) {
    CViewWorker::CLockGuard guard(GetWorker());
    list.OnVScroll(code, info);
}

// A menu opened by key has no pen position, so it goes to the top left corner of the client area,
// converted to screen coordinates. Other points are already in them.
POINT CView::ContextMenuPoint(int screenX, int screenY, BOOL fromKeyboard) const {
    if (fromKeyboard && GetHandle() != nullptr) {
        POINT point = {0, 0};
        ClientToScreen(GetHandle(), &point);
        return point;
    }
    return POINT{screenX, screenY};
}

// Changes what the row shows but doesn't write the store; SaveCompletion does that from the
// pending state. The new state is the opposite of the copy in `row`, so calling twice with the
// same copy sets the same state twice.
void CView::ToggleComplete(CItemListCtrl& list, const CRowInfo& row, BOOL beep) {
    if (row.kind != VNODE_TASK || row.oid == 0) return;
    {
        // The row shows the new state at once; the cached task itself is
        // the task list's and stays as the store has it until the store's
        // change comes back.
        CViewWorker::CLockGuard guard(GetWorker());
        list.SetShownComplete(row.oid, !row.complete);
    }
    Invalidate();
    if (beep) MessageBeep(MB_ICONEXCLAMATION);
    if (GetHandle() != nullptr) PostMessage(GetHandle(), APPMSG_ITEM_REFRESH, static_cast<WPARAM>(row.oid), 0);
}

void CView::SaveCompletion(CItemListCtrl& list, CEOID oid) {
    BOOL complete = FALSE;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        if (!list.GetPendingComplete(oid, &complete)) return;
    }
    // The state shown, not a toggle: the store ends up as the row shows it
    // even when the cached copy and the store differed.
    const HRESULT result = SetTaskComplete(oid, complete ? TASKCOMPLETE_SET : TASKCOMPLETE_CLEAR);
    // Without its pending state the row goes back to what the cached task says. The lock is
    // released before the error is shown, so the worker isn't held up by it.
    if (FAILED(result)) {
        {
            CViewWorker::CLockGuard guard(GetWorker());
            list.DropPendingComplete(oid);
        }
        Invalidate();
        ShowPoomError(result, GetHandle());
    }
}

// menuDirty is cleared in the last step, so an early return leaves the rebuild owed to the next
// call. A non-zero `force` rebuilds a bar that isn't dirty.
void CView::UpdateShortMenuBar(int force) {
    if (!menuDirty && !force) return;
    if (manager == nullptr || GetHandle() == nullptr) return;
    CViewMenus fresh;
    if (!manager->CreateViewMenu(&fresh, FALSE, TRUE, TRUE)) return;
    ScopedMenu owned(fresh.menuBar);
    AppendMenu(fresh.menuBar, MF_STRING, CMD_REBUILD_MENUS, ViewText(IDS_SOFTKEY_MENU));
    // Set before ShowMenus, which empties `menus` again if no bar takes the menu; the other way
    // round, handles of a destroyed menu would remain.
    menus = fresh;
    ShowMenus(std::move(owned));
    menuDirty = 0;
}

void CView::ShowMenus(ScopedMenu bar, BOOL keepInputPanelButton) {
    // The menu bar takes the menu (and its popups) over; a menu no bar took
    // is destroyed, and the view keeps no handles of it.
    if (CreateMenuBar(nullptr, reinterpret_cast<UINT_PTR>(bar.Get()), keepInputPanelButton, SHCMBF_HMENU))
        bar.Release();
    else
        menus = CViewMenus();
    // Done anew for each bar, so that the Back key is reported to this window, where OnHotKey acts
    // on it.
    OverrideMenuBarKeys(VK_ESCAPE, 0, 0, 0, 0, SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
}

BOOL CView::RunSharedCommand(int id, HWND control, int code) {
    if (!ViewHost().OnSharedCommand(GetHandle(), id, control, code)) return FALSE;
    SetHandled(0);
    return TRUE;
}

// Plays a press and a release of VK_F2, the right soft key, to the menu bar. They are sent, not
// posted, so the press is dealt with before the release follows.
void CView::OpenRightKeyMenu() {
    if (HWND bar = GetMenuBar()) {
        SendMessage(bar, WM_HOTKEY, 113, MAKELPARAM(0, VK_F2));
        SendMessage(bar, WM_HOTKEY, 113, MAKELPARAM(MOD_KEYUP, VK_F2));
    }
}

// Builds the full menu for the selected row, which comes as a copy and so needs no lock. If the
// base menu can't be made, `menus` keeps its former handles and the bar stays as it was.
void CView::BuildDayListMenu(const CRowInfo& row, BOOL noCategories, const COptionYesNo& showTasks) {
    if (manager == nullptr) return;
    menuDirty = 1;  // the next UpdateMenuBar puts the short bar back
    CViewMenus fresh;
    if (!manager->CreateViewMenu(&fresh, IsFilterActive(noCategories), FALSE, FALSE)) return;
    ScopedMenu owned(fresh.menuBar);
    menus = fresh;
    HMENU popup = menus.popup;

    // In front of the separator whose command id is 0, in this order.
    auto insert = [&](UINT flags, UINT_PTR id, const WCHAR* text) {
        return InsertMenu(popup, 0, MF_BYCOMMAND | flags, id, text);
    };
    const CDeviceInfo* device = ViewServices().device;
    // Landscape folds the two "new" commands into one submenu, which makes the menu a line
    // shorter; without device facts they are listed directly.
    if (device != nullptr && device->IsLandscape()) {
        ScopedMenu newMenu(CreatePopupMenu());
        AppendMenu(newMenu.Get(), MF_STRING, CMD_NEW_APPOINTMENT, ViewText(IDS_APPOINTMENT));
        AppendMenu(newMenu.Get(), MF_STRING, CMD_NEW_TASK, ViewText(IDS_TASK));
        // The popup belongs to the menu it went into.
        if (insert(MF_POPUP, reinterpret_cast<UINT_PTR>(newMenu.Get()), ViewText(IDS_MENU_NEW))) newMenu.Release();
    } else {
        insert(MF_STRING, CMD_NEW_APPOINTMENT, ViewText(IDS_MENU_NEW_APPOINTMENT));
        insert(MF_STRING, CMD_NEW_TASK, ViewText(IDS_MENU_NEW_TASK));
    }
    insert(MF_STRING | (row.kind == VNODE_TASK ? 0 : MF_GRAYED), CMD_TOGGLE_COMPLETE, ViewText(IDS_MENU_MARK_COMPLETE));
    ScopedMenu ownedItems(CreatePopupMenu());
    HMENU items = ownedItems.Get();
    // An oid of 0, as for a heading or no row, adds no item commands, whatever the kind.
    switch (row.oid != 0 ? row.kind : VNODE_NONE) {
        case VNODE_APPOINTMENT: AddAppointmentMenuItems(items, row.oid); break;
        case VNODE_TASK: AddTaskMenuItems(items, row.oid, row.importance); break;
        case VNODE_CONTACT: AddContactMenuItems(items, row.oid); break;
        default: break;
    }
    // Keeps the popup from being empty. For an oid of 0 the entry that opens it is greyed below as
    // well.
    if (GetMenuItemCount(items) <= 0) AppendMenu(items, MF_STRING, CMD_MENU_PLACEHOLDER, u"<>");
    // The popup belongs to the menu it went into.
    if (insert(MF_POPUP | (row.oid != 0 ? 0 : MF_GRAYED), reinterpret_cast<UINT_PTR>(items), ViewText(IDS_MENU_MORE))) {
        ownedItems.Release();
        menus.itemPopup = items;
    }
    insert(MF_STRING, CMD_TODAY, ViewText(IDS_MENU_TODAY));
    insert(MF_STRING, CMD_GOTO_DATE, ViewText(IDS_MENU_GO_TO_DATE));

    if (HMENU filter = menus.subPopup) {
        // Task categories are asked for just while the lists show tasks.
        const DWORD folders = MENUFOLDER_CALENDAR | (showTasks.IsOn() ? MENUFOLDER_TASKS : 0);
        AppendCategoryFilterItems(filter, IDS_MENU_ALL_CATEGORIES, folders, kDayListMenuCategories);
        AppendMenu(filter, MF_SEPARATOR, 0, nullptr);
        AppendMenu(filter, MF_STRING | (showTasks.IsOn() ? MF_CHECKED : 0), CMD_TOGGLE_SHOW_TASKS,
                   ViewText(IDS_MENU_SHOW_TASKS));
        // The day lists check nothing while the time filter hides categories.
        CheckCategoryFilterItems(filter, noCategories, FALSE);
    }
    ShowMenus(std::move(owned));
}

// Also fills menuCategories, whose order gives the CMD_CATEGORY_FIRST ids their meaning:
// OnCategoryCommand looks a chosen name up there by index. Menu and list therefore have to be
// built together.
void CView::AppendCategoryFilterItems(HMENU filter, UINT allTextId, DWORD folders, int maxCategories) {
    const CCategoryTable* table = ViewServices().categories;
    AppendMenu(filter, MF_STRING, CMD_ALL_CATEGORIES, ViewText(allTextId));
    AppendMenu(filter, MF_STRING, CMD_TOGGLE_NO_CATEGORIES, ViewText(IDS_MENU_NO_CATEGORIES));
    const BOOL timeFilters = table != nullptr && table->HasTimeFilters();
    AppendMenu(filter, MF_STRING | (timeFilters ? 0 : MF_GRAYED), CMD_TIME_FILTER, ViewText(IDS_MENU_TIME_FILTER));
    menuCategoryCount = AddCategoryMenuItems(filter, folders, menuCategories, maxCategories);
    AppendMenu(filter, MF_STRING, CMD_CHOOSE_CATEGORIES, ViewText(IDS_MENU_MORE));
}

// Run this after AppendCategoryFilterItems, since it finds entries by their index: the third
// category, i = 2, is checked as CMD_CATEGORY_FIRST + 2. The time filter outranks "no categories",
// which outranks names. A chosen name that the menu had no room for leaves no check mark.
void CView::CheckCategoryFilterItems(HMENU filter, BOOL noCategories, BOOL markTimeFilter) {
    CCategoryItemsVariable hidden;
    if (GetTimeFilteredCategories(&hidden)) {
        if (markTimeFilter) CheckMenuItem(filter, CMD_TIME_FILTER, MF_BYCOMMAND | MF_CHECKED);
    } else if (noCategories) {
        CheckMenuItem(filter, CMD_TOGGLE_NO_CATEGORIES, MF_BYCOMMAND | MF_CHECKED);
    } else {
        if (categoryFilter.GetCount() == 0) CheckMenuItem(filter, CMD_ALL_CATEGORIES, MF_BYCOMMAND | MF_CHECKED);
        for (int i = 0; i < menuCategoryCount; ++i) {
            if (categoryFilter.Contains(menuCategories.GetItem(i)))
                CheckMenuItem(filter, CMD_CATEGORY_FIRST + i, MF_BYCOMMAND | MF_CHECKED);
        }
    }
}

void CView::InitDefaults() {}

// Belongs before the first GetIcon or GetName: icons already loaded stay cached when iconGroup
// changes, and the names are looked up by these ids.
void CView::SetIdentity(const CViewIdentity& identity) {
    viewId = identity.viewId;
    folderMask = identity.folderMask;
    primaryData = identity.primaryData;
    iconGroup = identity.iconGroup;
    nameTextId = identity.nameTextId;
    shortNameTextId = identity.shortNameTextId;
}

BOOL CView::Show(HWND) {
    if (GetHandle() == nullptr) return FALSE;
    ShowWindow(GetHandle(), SW_SHOW);
    return TRUE;
}

BOOL CView::Hide() {
    if (GetHandle() == nullptr) return FALSE;
    ShowWindow(GetHandle(), SW_HIDE);
    return TRUE;
}

// The qualified call runs this class's Hide, so a view's own Hide can use this method without
// calling itself.
BOOL CView::HideWithMenuBar() {
    DestroyMenuBar();
    const BOOL hidden = CView::Hide();
    worker.ClearTaken();
    return hidden;
}

int CView::PaintInBackground(CDCState*) { return 1; }

// Loads nothing by default. Taking and releasing the lock waits until its present holder, such as
// a painter, is done; since the flag was cleared before, a PaintList that starts later draws
// nothing.
int CView::LoadDataInBackground() {
    SetDataReady(FALSE);
    if (worker.IsStarted()) {
        worker.Lock();
        worker.Unlock();
    }
    return 1;
}

// TRUE says the message is known, even if it came to nothing for lack of a main window. The
// navigation commands are posted, so they run after this message has been dealt with.
BOOL CView::HandleViewMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    switch (message) {
        case APPMSG_APPTS_LOADED:
            OnAppointmentsLoaded(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
            return TRUE;
        case APPMSG_TASKS_LOADED: OnTasksLoaded(); return TRUE;
        case APPMSG_CONTACTS_LOADED: OnContactsLoaded(); return TRUE;
        case APPMSG_NAV_TODAY:
            if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_TODAY, 0);
            return TRUE;
        case APPMSG_NAV_GOTODATE:
            if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_GOTO_DATE, 0);
            return TRUE;
        default: return FALSE;
    }
}

LRESULT CView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleViewMessage(message, wParam, lParam)) SetHandled(1);
    return 0;
}

void CView::OnHotKey(int, UINT modifiers, UINT virtualKey) {
    // The Back key goes back on its release; the press does nothing.
    if (virtualKey != VK_ESCAPE || (modifiers & MOD_KEYUP) == 0) return;
    if (manager != nullptr) manager->GoBack(TRUE);
    SetHandled(0);
}

void CView::OnEraseBkgnd(HDC) {
    // The painter covers the whole window; erasing would only flicker.
    SetHandled(1);
}

void CView::OnPaint(CDCState&, const PAINTSTRUCT&) {
    // The painter thread draws; the window is validated by the caller.
    RequestRepaint();
    SetHandled(0);
}

// The workers start before the window is shown, because PaintList draws nothing until they have.
// Switching off hides the view but doesn't stop them here.
BOOL CView::Activate(BOOL on, HWND parent) {
    if (on) {
        StartWorkers();
        return Show(parent);
    }
    const BOOL hidden = Hide();
    worker.ClearTaken();
    return hidden;
}

void CView::StartWorkers() { worker.Start(); }

void CView::StopWorkers() { worker.Stop(); }

void CView::ResetWorkers() { worker.Reset(); }

void CView::RunLoad() { LoadDataInBackground(); }

// The window may be gone by the time the painter gets to run, hence the check of the handle
// itself.
void CView::RunPaint() {
    const HWND window = GetWorkerWindow();
    if (window == nullptr || !IsWindow(window)) return;
    PaintWithWindowDC(window, [this](CDCState& dc) { PaintInBackground(&dc); });
}

DATE CView::GetCurrentDate() const { return manager != nullptr ? manager->GetCurrentDate() : DATE_NONE; }

// Missing device facts count as a touch screen, but missing options count as "off".
BOOL CView::IsNavBarWanted() const {
    const CViewServices& services = ViewServices();
    const BOOL touchScreen = services.device == nullptr || !services.device->IsSmartphone();
    return touchScreen && services.options != nullptr && services.options->app.ppcNavBar.IsOn();
}

BOOL CView::HasNavBar() const { return IsNavBarWanted() && navBar.bar != nullptr; }

// Creates, fits or destroys the bar to match the option. TRUE means that it appeared or went, not
// that its size changed; contentTop is therefore stored on each call and is 0 without a bar.
BOOL CView::UpdateNavBar() {
    const BOOL wanted = IsNavBarWanted();
    BOOL changed = FALSE;
    if (wanted && navBar.bar == nullptr && GetHandle() != nullptr) {
        navBar.Create(GetHandle(), WS_CHILD | WS_VISIBLE, IDC_VIEW_NAVBAR, ProgramInstance());
        changed = navBar.bar != nullptr;
    }
    if (wanted) {
        navBar.FitToParent();
    } else if (navBar.bar != nullptr) {
        navBar.Destroy();
        changed = TRUE;
    }
    contentTop.store(HasNavBar() ? navBar.height : 0, std::memory_order_relaxed);
    return changed;
}

// With a navigation bar the text goes there and the main window shows the product name; otherwise
// the main window carries the text itself.
void CView::SetCaption(const WCHAR* text) {
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    if (IsNavBarWanted() && navBar.bar != nullptr) {
        navBar.SetTitle(text);
        if (main != nullptr) SetWindowText(main, ViewServices().productName);
        return;
    }
    if (main != nullptr) SetWindowText(main, text);
}

// The flag alone isn't enough: the table must also name at least one category to hide, or the time
// filter counts as off.
BOOL CView::GetTimeFilteredCategories(CCategoryItemsVariable* out) {
    if (!timeFilterActive.load(std::memory_order_relaxed) || out == nullptr) return FALSE;
    const CCategoryTable* table = ViewServices().categories;
    return table != nullptr && table->GetTimeFilteredCategories(*out) > 0;
}

// Asks the table afresh and sets the flag by its answer, so the filter also goes off here when
// nothing is hidden by time any more. The result is 1 either way.
int CView::UpdateTimeFilter(int notify) {
    const CCategoryTable* table = ViewServices().categories;
    CCategoryItemsVariable hidden;
    if (table != nullptr && table->GetTimeFilteredCategories(hidden) > 0) {
        timeFilterActive.store(TRUE, std::memory_order_relaxed);
        // A time-based filter replaces the name filter.
        SetCategoryFilter(nullptr, 0);
    } else {
        timeFilterActive.store(FALSE, std::memory_order_relaxed);
    }
    if (notify) OnCategoryFilterChanged();
    return 1;
}

// `noCategories` has to be exactly 1 to count; other non-zero values are ignored.
BOOL CView::IsFilterActive(int noCategories) {
    if (noCategories == 1 || categoryFilter.GetCount() > 0) return TRUE;
    CCategoryItemsVariable hidden;
    return GetTimeFilteredCategories(&hidden);
}

// Picks one rule by rank: hidden by time, uncategorized, no filter, any of the names. `*names` is
// null for the middle two; otherwise it points to the caller's `hidden` or to the view's own list,
// so it holds just as long as `hidden` lives or that list is left unchanged.
int CView::ChooseCategoryFilter(BOOL noCategories, CCategoryItemsVariable& hidden, const CCategoryItemsBase** names) {
    *names = nullptr;
    if (GetTimeFilteredCategories(&hidden)) {
        *names = &hidden;
        return CATFILTER_EXCLUDE;
    }
    if (noCategories) return CATFILTER_UNCATEGORIZED;
    if (categoryFilter.GetCount() == 0) return CATFILTER_NONE;
    *names = &categoryFilter;
    return CATFILTER_ANY;
}

// Makes the status window when a filter is first active, and later hides it instead of destroying
// it. Two chosen names give the filter icon; the clock appears when the time filter alone is at
// work.
void CView::UpdateFilterStatus(int noCategories) {
    const BOOL byName = noCategories == 1 || categoryFilter.GetCount() > 0;
    CCategoryItemsVariable hidden;
    const BOOL byTime = !byName && GetTimeFilteredCategories(&hidden);
    const BOOL active = byName || byTime;
    if (active && filterStatus.GetHandle() == nullptr && GetHandle() != nullptr)
        filterStatus.Create(GetHandle(), IDC_VIEW_FILTERSTATUS, ProgramInstance());
    const HWND window = filterStatus.GetHandle();
    if (window == nullptr) return;
    if (active) {
        filterStatus.SetIcon(byName ? NAMEDICON_FILTER : NAMEDICON_CLOCK);
        InvalidateRect(window, nullptr, FALSE);
    }
    filterStatus.Reposition();
    ShowWindow(window, active ? SW_SHOW : SW_HIDE);
}
