/*
 * Keeps the registered views in one fixed array and the user's order in another, tied together by
 * view id, and moves a single current id among them. SetOrder rebuilds the order with the enabled
 * entries in front; ParseOrder, FormatOrder and ExportOrder carry it in and out as text or as a
 * block. The next, previous and back commands work out an id and leave the showing and hiding to
 * SwitchTo. Views must be registered before SetOrder runs, because it drops ids it cannot find.
 */
#include "views/ViewManager.h"

#include "options/AppOptions.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryTable.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "utilities/AppMessages.h"
#include "utilities/Check.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"
#include "views/View.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewMenus.h"
#include "views/ViewServices.h"

namespace {

// The view folder bit a PIM folder needs; 0 for a folder no view shows.
int FolderBit(UINT folder) {
    switch (folder) {
        case PIMFOLDER_CALENDAR: return VFOLDER_CALENDAR;
        case PIMFOLDER_CONTACTS: return VFOLDER_CONTACTS;
        case PIMFOLDER_TASKS: return VFOLDER_TASKS;
        default: return 0;
    }
}

DATE WholeDay(DATE date) { return static_cast<DATE>(DayNumber(date)); }

void CopyName(WCHAR (&target)[CViewOrderEntry::kNameSize], const WCHAR* text) {
    if (text == nullptr) text = u"";
    // wcsncpy writes no terminator when the text fills the whole count, so the last cell is set
    // separately. Longer names are cut to kNameSize - 1 characters.
    wcsncpy(target, text, CViewOrderEntry::kNameSize - 1);
    target[CViewOrderEntry::kNameSize - 1] = 0;
}

}  // namespace

void CViewManager::Init() {
    mainWindow = nullptr;
    for (CView*& view : views) view = nullptr;
    ClearOrder();
    for (int& id : history) id = 0;
    currentId = 0;
    // One reading of the clock serves both values, so they cannot fall on different sides of
    // midnight.
    const DATE now = Now();
    currentDate.store(WholeDay(now), std::memory_order_release);
    clockDay = DayNumber(now);
    firstSwitch = TRUE;
}

BOOL CViewManager::Register(CView* view) {
    // A different object whose id is already in use is refused too, since every later lookup goes
    // by id and would find only the first.
    if (view == nullptr || FindView(view->GetViewId()) != nullptr) return FALSE;
    for (int i = 0; i < kMaxViews; ++i) {
        if (views[i] == view) return FALSE;
        if (views[i] != nullptr) continue;
        views[i] = view;
        // Slots fill from the front and SetOrder lists each registered view once, so this index is
        // the first free order entry as well. The entry starts disabled, and SwitchTo refuses the
        // id until the order enables it.
        order[i] = Entry{view->GetViewId(), 0};
        view->SetManager(this);
        return TRUE;
    }
    return FALSE;
}

void CViewManager::ClearOrder() {
    for (Entry& entry : order) entry = Entry{0, 0};
}

int CViewManager::FindOrder(int viewId) const {
    // Empty entries hold 0, so without this test a search for 0 would find the first free entry.
    if (viewId == 0) return -1;
    for (int i = 0; i < kMaxViews; ++i)
        if (order[i].viewId == viewId) return i;
    return -1;
}

void CViewManager::AppendOrder(int viewId, BOOL enabled) {
    // The text comes from the option file, which anyone may edit: an id
    // named twice takes one entry, and the table never grows past its end.
    if (viewId == 0 || FindOrder(viewId) >= 0) return;
    for (Entry& entry : order) {
        if (entry.viewId != 0) continue;
        entry = Entry{viewId, enabled ? 1 : 0};
        return;
    }
}

// One pass with two flags that are never reset: once an empty entry was seen any view after it
// fails, and once a disabled one was seen any enabled one after it fails.
void CViewManager::CheckOrder() const {
    BOOL sawEmpty = FALSE;
    BOOL sawDisabled = FALSE;
    for (int i = 0; i < kMaxViews; ++i) {
        const Entry& entry = order[i];
        if (entry.viewId == 0) {
            sawEmpty = TRUE;
            continue;
        }
        PV_CHECK(!sawEmpty, "no empty entry comes before a view");
        PV_CHECK(FindView(entry.viewId) != nullptr, "each entry names a registered view");
        // FindOrder returns the first match, so a second copy of an id gives an index other than
        // its own.
        PV_CHECK(FindOrder(entry.viewId) == i, "no view is in the order twice");
        if (!entry.enabled)
            sawDisabled = TRUE;
        else
            PV_CHECK(!sawDisabled, "the switched-on entries come before the switched-off ones");
    }
}

// Example: views 1, 2 and 3 are registered, `ids` is 3, 9, 3 and `current` is 2. The unknown 9 and
// the repeated 3 are dropped, which leaves 3 on, then 1 and 2 off. As 2 is not enabled, 3 becomes
// current.
void CViewManager::SetOrder(int current, const int* ids, int count) {
    ClearOrder();
    if (current != 0) currentId = current;
    if (ids != nullptr) {
        for (int i = 0; i < count; ++i)
            if (FindView(ids[i]) != nullptr) AppendOrder(ids[i], TRUE);
    }
    if (order[0].viewId == 0) {
        if (views[0] == nullptr) return;
        AppendOrder(views[0]->GetViewId(), TRUE);
    }
    // AppendOrder ignores ids already in the table, so the listed views keep their enabled flag.
    // Adding the rest last keeps the enabled entries in front.
    for (CView* view : views)
        if (view != nullptr) AppendOrder(view->GetViewId(), FALSE);
    if (!IsViewEnabled(currentId)) {
        order[0].enabled = 1;
        currentId = order[0].viewId;
    }
    CheckOrder();
}

void CViewManager::ParseOrder(int current, const WCHAR* text) {
    if (text == nullptr) {
        SetOrder(current, nullptr, 0);
        return;
    }
    int ids[kMaxViews] = {};
    int count = 0;
    const WCHAR* piece = text;
    while (count < kMaxViews) {
        // wcstol stops at the comma; a piece that is not a number reads 0.
        const long value = wcstol(piece, nullptr, 10);
        // A number too large for wcstol comes back as LONG_MAX, which the upper bound turns into
        // 0. Zeros keep their place in `ids` but name no view, so "3,x,1" becomes 3, 0, 1 and
        // SetOrder uses 3 and 1.
        ids[count++] = value > 0 && value < 0x7FFFFFFF ? static_cast<int>(value) : 0;
        const WCHAR* comma = wcschr(piece, u',');
        if (comma == nullptr) break;
        piece = comma + 1;
    }
    SetOrder(current, ids, count);
}

int CViewManager::FormatOrder(CeString& out, BOOL includeDisabled) const {
    out.Release();
    int written = 0;
    for (const Entry& entry : order) {
        if (entry.viewId == 0 || FindView(entry.viewId) == nullptr) continue;
        if (!entry.enabled && !includeDisabled) continue;
        // The longest int takes 11 characters; with the comma and the terminator that makes 13.
        WCHAR number[16];
        // The comma depends on what was written, not on the table index, so skipped entries leave
        // no stray separator.
        swprintf(number, 16, written == 0 ? u"%d" : u",%d", entry.viewId);
        out.Append(number);
        ++written;
    }
    return written;
}

int CViewManager::ExportOrder(int* current, CViewOrderEntry** out, BOOL includeDisabled) const {
    if (out == nullptr) return 0;
    *out = nullptr;
    // LPTR zero-fills the block, so the names of entries without a view are already terminated.
    auto* block = static_cast<CViewOrderEntry*>(LocalAlloc(LPTR, sizeof(CViewOrderEntry) * kMaxViews));
    if (block == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < kMaxViews; ++i) {
        const Entry& entry = order[i];
        block[i].viewId = entry.viewId;
        block[i].enabled = entry.enabled;
        if (CView* view = FindView(entry.viewId)) {
            CopyName(block[i].name, view->GetName());
            CopyName(block[i].shortName, view->GetShortName());
        }
        // Every entry is in the block whatever the count says. With the enabled entries in front,
        // as CheckOrder demands, the counted ones are the first `count` of the block.
        if (entry.viewId != 0 && (entry.enabled || includeDisabled)) ++count;
    }
    if (current != nullptr) *current = currentId;
    *out = block;
    return count;
}

int CViewManager::CountViews(BOOL includeDisabled) const {
    int count = 0;
    for (const CView* view : views) {
        if (view == nullptr) continue;
        if (includeDisabled || IsViewEnabled(view->GetViewId())) ++count;
    }
    return count;
}

CView* CViewManager::FindView(int viewId) const {
    if (viewId == 0) return nullptr;
    for (CView* view : views)
        if (view != nullptr && view->GetViewId() == viewId) return view;
    return nullptr;
}

BOOL CViewManager::IsViewEnabled(int viewId) const {
    const int index = FindOrder(viewId);
    return index >= 0 && order[index].enabled && FindView(viewId) != nullptr;
}

int CViewManager::GetCurrentIndex() const { return FindOrder(currentId); }

int CViewManager::GetOrderId(int index) const { return index >= 0 && index < kMaxViews ? order[index].viewId : 0; }

BOOL CViewManager::IsOrderEnabled(int index) const {
    return index >= 0 && index < kMaxViews && order[index].viewId != 0 && order[index].enabled;
}

// Walks the table as a ring and tests `start` itself first, so callers pass the neighbour of the
// current entry. Adding kMaxViews before the remainder handles both ends: -1 becomes 15 and 16
// becomes 0. After kMaxViews looks every entry was tested once, and -1 means none is enabled.
int CViewManager::NextEnabled(int start, int step) const {
    int index = start;
    for (int looked = 0; looked < kMaxViews; ++looked) {
        index = (index + kMaxViews) % kMaxViews;
        if (IsOrderEnabled(index)) return index;
        index += step;
    }
    return -1;
}

int CViewManager::GetNextIndex() const {
    const int current = GetCurrentIndex();
    return NextEnabled(current < 0 ? 0 : current + 1, 1);
}

int CViewManager::GetPrevIndex() const {
    const int current = GetCurrentIndex();
    // With entries 0 to 2 enabled and 0 current, the search starts at 15, passes the empty entries
    // down to 3 and returns 2.
    return NextEnabled(current <= 0 ? kMaxViews - 1 : current - 1, -1);
}

const WCHAR* CViewManager::GetViewName(int which) const {
    int index = -1;
    switch (which) {
        case 0: index = GetCurrentIndex(); break;
        case 1: index = GetNextIndex(); break;
        case -1: index = GetPrevIndex(); break;
        default: return nullptr;
    }
    // A missing index needs no test of its own: -1 gives id 0, and FindView(0) gives null.
    CView* view = FindView(GetOrderId(index));
    return view != nullptr ? view->GetName() : nullptr;
}

BOOL CViewManager::SwitchTo(int viewId, BOOL pushHistory) {
    if (viewId == 0) {
        viewId = currentId;
        if (viewId == 0) {
            if (order[0].viewId == 0) return FALSE;
            // Enabled here because the check further down refuses a disabled view, even when it is
            // the only candidate.
            order[0].enabled = 1;
            viewId = order[0].viewId;
        }
    }
    CView* view = FindView(viewId);
    // A view the user switched off stays off: it gets no PIM changes, so
    // it could not be kept up to date on screen.
    if (view == nullptr || !IsViewEnabled(viewId)) return FALSE;

    const int leaving = currentId;
    // The view's soft keys name the next view, counted from the current one.
    currentId = viewId;
    if (!view->Activate(TRUE, mainWindow) || view->GetHandle() == nullptr) {
        // Nothing to show: the view shown before stays current, and a view
        // that is not it goes out of sight again.
        currentId = leaving;
        if (viewId != leaving) view->Activate(FALSE, mainWindow);
        return FALSE;
    }
    // Recorded only once the new view is up, so a failed switch leaves the history as it was. On
    // the first switch `leaving` may be an id that SetOrder set and that was never on screen.
    if (pushHistory && !firstSwitch) PushHistory(leaving);
    firstSwitch = FALSE;
    SetFocus(view->GetHandle());
    // The others are hidden only now, because the failure return above must leave the earlier view
    // on screen.
    DeactivateOthers(viewId);
    if (CAppOptions* options = ViewServices().options) options->app.viewLast.SetCurrent(static_cast<DWORD>(viewId));
    return TRUE;
}

BOOL CViewManager::ShowNextView() {
    // When only the current view is enabled, this is its own index and SwitchTo shows it again.
    const int index = GetNextIndex();
    return index >= 0 ? SwitchTo(order[index].viewId, TRUE) : FALSE;
}

BOOL CViewManager::ShowPrevView() {
    const int index = GetPrevIndex();
    return index >= 0 ? SwitchTo(order[index].viewId, TRUE) : FALSE;
}

void CViewManager::PushHistory(int viewId) {
    if (viewId == 0) return;
    // Held entries, oldest first, without the earlier copy of the id.
    int held[kMaxViews] = {};
    int count = 0;
    for (int i = 0; i < kMaxHistory; ++i)
        if (history[i] != 0 && history[i] != viewId) held[count++] = history[i];
    // Room is made for one more entry. With 1, 2, 3, 6, 8 held, pushing 9 gives `first` = 1 and
    // the result 2, 3, 6, 8, 9. Pushing 3 instead leaves four held entries, `first` = 0, and the
    // result 1, 2, 6, 8, 3.
    int first = count >= kMaxHistory ? count - kMaxHistory + 1 : 0;
    for (int& id : history) id = 0;
    int at = 0;
    for (int i = first; i < count; ++i) history[at++] = held[i];
    history[at] = viewId;
}

int CViewManager::GetHistory(int index) const { return index >= 0 && index < kMaxViews ? history[index] : 0; }

BOOL CViewManager::GoBack(BOOL fromBackKey) {
    // Runs from the newest entry to the oldest and uses entries up on the way, including those
    // whose switch fails.
    for (int i = kMaxHistory - 1; i >= 0; --i) {
        const int id = history[i];
        if (id == 0) continue;
        if (id == currentId) {
            if (i > 0) history[i] = 0;
            continue;
        }
        // Cleared before the switch, which itself records nothing, so repeated calls go further
        // back instead of bouncing between two views. With history 1, 3 and view 6 current, the
        // first call shows 3 and the second shows 1.
        history[i] = 0;
        // A view switched off since it was left is passed over.
        if (SwitchTo(id, FALSE)) return TRUE;
    }
    if (fromBackKey) ViewHost().NavigateBack();
    return FALSE;
}

int CViewManager::PickView(HWND owner) {
    if (owner == nullptr) {
        const CView* view = GetCurrentView();
        owner = view != nullptr && view->GetHandle() != nullptr ? view->GetHandle() : mainWindow;
    }
    return ViewHost().RunViewSelection(owner, this);
}

void CViewManager::DeactivateOthers(int viewId) {
    // Goes through the registered views, not the enabled ones, so a view that was just switched
    // off is hidden too.
    for (CView* view : views)
        if (view != nullptr && view->GetViewId() != viewId) view->Activate(FALSE, mainWindow);
}

void CViewManager::ResizeAll() {
    for (CView* view : views)
        if (view != nullptr) view->FitToParent(FALSE);
}

void CViewManager::FocusCurrent() {
    CView* view = GetCurrentView();
    if (view != nullptr && view->GetHandle() != nullptr) SetFocus(view->GetHandle());
}

void CViewManager::RefreshViews() {
    if (CView* view = GetCurrentView()) view->Refresh(1);
}

void CViewManager::NotifyPimChange(UINT folder, CEOID oid, UINT message) {
    const int bit = FolderBit(folder);
    if (bit == 0) return;
    // Hidden views are told as well as the current one, so they are up to date when shown next.
    // One shared folder bit is enough.
    for (const Entry& entry : order) {
        if (entry.viewId == 0 || !entry.enabled) continue;
        CView* view = FindView(entry.viewId);
        if (view != nullptr && (view->GetFolderMask() & bit) != 0) view->OnPimFolderChanged(folder, oid, message);
    }
}

void CViewManager::PostToCurrentView(UINT message, WPARAM wParam, LPARAM lParam) {
    CView* view = GetCurrentView();
    // PostMessage returns before the view handles the message, so data that wParam or lParam
    // points to must outlive this call.
    if (view != nullptr && view->GetHandle() != nullptr) PostMessage(view->GetHandle(), message, wParam, lParam);
}

void CViewManager::RequestDayRange(DATE first, DATE last) {
    CPoomSession* session = ViewServices().session;
    CAppointmentStore* store = session != nullptr ? session->GetAppointmentStore() : nullptr;
    // The ready message is addressed to the main window, not to the view that asked, so the answer
    // does not depend on that view's window.
    if (store != nullptr) store->RequestRange(first, last, mainWindow, APPMSG_APPTS_READY, 0);
}

void CViewManager::SetCurrentDate(DATE date, BOOL notify) {
    // Stored before the view is told, so whatever the view does in response already reads the new
    // day. The release store pairs with the acquire load in GetCurrentDate, which other threads
    // call.
    currentDate.store(WholeDay(date), std::memory_order_release);
    if (!notify) return;
    if (CView* view = GetCurrentView()) view->OnCurrentDateChanged(date);
}

// The load and the store are separate steps, which is enough only while a single thread writes the
// date. A negative count goes back, and no view is notified.
void CViewManager::AddDays(int days) { currentDate.store(GetCurrentDate() + days, std::memory_order_release); }

void CViewManager::OnClockTick(DATE now) {
    CView* view = GetCurrentView();
    // Leaves `clockDay` as it was, so a day that began without a current view is still noticed on
    // a later tick.
    if (view == nullptr) return;
    // Compares clock with clock, not with the current date: a day the user has paged to stays
    // until the clock itself reaches a new day.
    if (DayNumber(now) != clockDay) SetCurrentDate(now, TRUE);
    const CCategoryTable* categories = ViewServices().categories;
    // True throughout the first minute of an hour: 9:00 is minute 540 and passes, 9:01 is 541 and
    // does not.
    if (MinutesOfDay(now) % 60 == 0 && categories != nullptr && categories->HasTimeFilters()) view->UpdateTimeFilter(1);
    if (view->GetViewId() == VIEW_TODAY) view->UpdateTitle();
    clockDay = DayNumber(now);
}

BOOL CViewManager::CreateViewMenu(CViewMenus* menus, BOOL subMenuAlt, BOOL noSubPopup, BOOL noPopup) {
    if (menus == nullptr) return FALSE;
    *menus = CViewMenus();
    menus->menuBar = CreateMenu();
    if (menus->menuBar == nullptr) return FALSE;

    const CAppOptions* options = ViewServices().options;
    if (options != nullptr && options->app.viewMenu.IsOn()) {
        AppendMenu(menus->menuBar, MF_STRING, CMD_SELECT_VIEW, ViewText(IDS_MENU_VIEWS));
    } else {
        // The next view by name; when no other view is switched on there is
        // none to name.
        const int next = GetNextIndex();
        // GetNextIndex returns the current entry itself when it is the only enabled one, hence the
        // comparison; the fixed text also covers an empty name.
        const WCHAR* name = next >= 0 && next != GetCurrentIndex() ? GetViewName(1) : nullptr;
        AppendMenu(menus->menuBar, MF_STRING, CMD_NEXT_VIEW, name != nullptr && *name != 0 ? name : kNextText);
    }
    // Without the popup there is no submenu either, whatever `noSubPopup` says, and both handles
    // keep their reset values.
    if (!noPopup) {
        menus->popup = CreatePopupMenu();
        // The views put their own items in front of this separator, found by
        // its command id 0.
        AppendMenu(menus->popup, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menus->popup, MF_STRING, CMD_SETTINGS, ViewText(IDS_MENU_SETTINGS));
        if (!noSubPopup) {
            menus->subPopup = CreatePopupMenu();
            AppendMenu(menus->popup, MF_POPUP, reinterpret_cast<UINT_PTR>(menus->subPopup),
                       ViewText(subMenuAlt ? IDS_MENU_FILTER_ON : IDS_MENU_FILTER));
        }
        AppendMenu(menus->popup, MF_STRING, CMD_EXIT, ViewText(IDS_MENU_EXIT));
        // A menu attached with MF_POPUP belongs to the one above it, and DestroyMenu works
        // downwards, so destroying the menu bar takes the popup and the submenu along. They must
        // not be destroyed separately while attached.
        AppendMenu(menus->menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(menus->popup), ViewText(IDS_SOFTKEY_MENU));
    }
    return TRUE;
}
