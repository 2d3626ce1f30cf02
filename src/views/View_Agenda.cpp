/*
 * Gathers a run of consecutive days, starting at the current date, into one scrolling list. A
 * background pass in LoadDataInBackground turns the options into a query and a style, fills one
 * day object per day, joins them into rows, hands the rows to the list and invalidates the window
 * so that they are drawn. Keys, taps and menu commands change the current date, the selection or
 * an option, and then ask for the days or a reload instead of editing rows themselves. Handlers
 * copy the selected row out of the list first and act on the copy.
 */
#include "views/View_Agenda.h"

#include <algorithm>
#include <utility>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/PimActions.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/automation.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "utilities/DateText.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "views/CalendarDayQuery.h"
#include "views/ItemMenus.h"
#include "views/NewItemTimes.h"
#include "views/RowsText.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewItems.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"

namespace {

// Dereferences the service pointer without a test, so the options must be in place before any
// method here runs.
const CAppOptions& Options() { return *ViewServices().options; }

int FontStyle(BOOL bold) { return bold ? FONTSTYLE_BOLD : FONTSTYLE_REGULAR; }

}  // namespace

// A virtual call made in a constructor binds to this class's own override, so the identity set
// here is always the agenda's.
CView_Agenda::CView_Agenda() { InitDefaults(); }

CView_Agenda::~CView_Agenda() {
    // The workers read the days and rows, which go before the base part.
    StopWorkers();
}

void CView_Agenda::InitDefaults() {
    SetIdentity({VIEW_AGENDA, VFOLDER_CONTACTS | VFOLDER_TASKS | VFOLDER_CALENDAR, VDATA_CALENDAR, IDI_VIEW_AGENDA,
                 IDS_VIEW_AGENDA, IDS_VIEW_AGENDA_SHORT});
}

// The clamp is done on the unsigned value before the cast: 0 becomes 1, 30 becomes 7, and
// 0xFFFFFFFF also becomes 7 where a cast first would have made it -1.
int CView_Agenda::ClampDays(DWORD value) { return static_cast<int>(std::clamp<DWORD>(value, 1, kMaxDays)); }

// Reads the option at each call, so two calls may differ when the setting changes in between. Code
// that needs one steady count keeps the result, as the loader does before its loop.
int CView_Agenda::DaysShown() const { return ClampDays(Options().agenda.days.GetCurrent()); }

COptionYesNo* CView_Agenda::NoCategoriesOption() const { return &ViewServices().options->agenda.noCategories; }

// The shared builder runs first and the agenda's own two fields are set after it, so they hold
// whatever the builder left there. Busy marking follows the same timeline option that BuildStyle
// reads, so the marks are asked for just when the list is told to show the timeline.
void CView_Agenda::BuildQuery(const CAppOptions& options, CDayQuery& query) {
    BuildCalendarDayQuery(options, options.agenda, query);
    query.markBusy = options.agenda.timeline.IsOn();
    query.includeEndedToday = options.cal.pastAppts.GetCurrent() != 0;
}

// Starts from a fresh style so that nothing from the caller's object survives, then copies the
// options field by field.
void CView_Agenda::BuildStyle(const CAppOptions& options, CItemListStyle& style) {
    style = CItemListStyle();
    style.wrapAppointments = options.agenda.wrapAppts.IsOn();
    style.wrapTasks = options.agenda.wrapTasks.IsOn();
    style.taskDateLine = TRUE;
    style.compressed = options.agenda.compressed.IsOn();
    style.timeline = options.agenda.timeline.IsOn();
    style.locationLine = TRUE;
    style.indicatorColors = options.app.indicatorColors.GetCurrent();
    style.priorityIcons = options.icon.priority.IsOn();
    const CeString format = options.agenda.date.GetText();
    // wcsncpy leaves the buffer without an end when the source fills it, so one place is kept back
    // and the terminator is written by hand. A longer date format is cut to kDateFormatSize - 1
    // characters.
    wcsncpy(style.dateFormat, format.c_str(), CItemListStyle::kDateFormatSize - 1);
    style.dateFormat[CItemListStyle::kDateFormatSize - 1] = 0;
    style.maxLines = 6;
    const int textSize = static_cast<int>(options.agenda.textSize.GetCurrent());
    style.textFont = {textSize, FontStyle(options.agenda.textBold.IsOn())};
    style.dateFont = {static_cast<int>(options.agenda.dateSize.GetCurrent()),
                      FontStyle(options.agenda.dateBold.IsOn())};
    style.plainFont = {textSize, FONTSTYLE_REGULAR};
    LoadListColors(style);
}

// Falls back to today when no current date is set. Each call also stores the result in
// cachedFirstDay; relaxed ordering is enough because the number stands alone and publishes no
// other data.
DWORD CView_Agenda::GetFirstDay() {
    const DATE current = GetCurrentDate();
    const DWORD first = DayNumber(current != DATE_NONE ? current : Now());
    cachedFirstDay.store(first, std::memory_order_relaxed);
    return first;
}

// The last day is inclusive: a first day of 100 with three days shown gives 102.
DWORD CView_Agenda::GetLastDay() { return GetFirstDay() + static_cast<DWORD>(DaysShown()) - 1; }

void CView_Agenda::GetDayRange(int* first, int* last) {
    if (first != nullptr) *first = static_cast<int>(GetFirstDay());
    if (last != nullptr) *last = static_cast<int>(GetLastDay());
}

int CView_Agenda::ShowSettings(HWND owner) { return ViewHost().ShowViewSettings(viewId, owner); }

// A new appointment follows the selected one when that has a time and starts and ends on the same
// day. All-day and overnight appointments, and the other kinds of row, give only their date to the
// base class, and with no valid selection the present moment is used. The day passed in is
// ignored.
int CView_Agenda::GetNewAppointmentTimes(DATE* start, DATE* end, DATE) {
    const CRowInfo row = GetSelectedRowInfo();
    if (row.kind == VNODE_APPOINTMENT && !row.allDay && DayNumber(row.start) == DayNumber(row.end) &&
        row.end != DATE_NONE) {
        GetAppointmentTimesAfter(row.end, start, end);
        return 1;
    }
    return CView::GetNewAppointmentTimes(start, end, row.IsValid() ? row.date : Now());
}

// Start and due get the same date, the selected row's or the present moment; either pointer may be
// null when the caller wants only one.
void CView_Agenda::GetNewTaskDates(DATE* start, DATE* due) {
    const CRowInfo row = GetSelectedRowInfo();
    const DATE date = row.IsValid() ? row.date : Now();
    if (start != nullptr) *start = date;
    if (due != nullptr) *due = date;
}

// The folder, item and message are ignored: a change in any folder reloads the list, since the
// rows mix several kinds of item.
void CView_Agenda::OnPimFolderChanged(UINT, CEOID, UINT) { ReloadListForChange(list); }

// A day outside the shown range, whose two ends both count as shown, costs nothing; one inside it
// gets a repaint and no reload.
void CView_Agenda::OnDayChanged(DATE day) {
    const DWORD shown = DayNumber(day);
    if (shown >= GetFirstDay() && shown <= GetLastDay()) RequestRepaint();
}

void CView_Agenda::Refresh(int) {
    UpdateNavBar();
    // Called for its side effect: it brings cachedFirstDay up to date before the reload.
    GetFirstDay();
    UpdateMenuBar(0);
    Reload();
}

void CView_Agenda::OnAppointmentsLoaded(DWORD firstDay, DWORD lastDay) {
    // Two inclusive ranges overlap when each one starts no later than the other ends. With days 10
    // to 16 shown, a load of 16 to 20 reloads the list and a load of 17 to 20 does not.
    if (lastDay >= GetFirstDay() && firstDay <= GetLastDay()) RequestReload();
}

void CView_Agenda::OnContactsLoaded() {
    // Contacts reach this list only through their events, so with events switched off a contact
    // load changes nothing here.
    if (Options().cal.showEvents.IsOn()) RequestReload();
}

void CView_Agenda::OnTasksLoaded() {
    if (Options().agenda.tasks.IsOn()) RequestReload();
}

void CView_Agenda::OnCurrentDateChanged(DATE) {
    {
        // The restore key belongs to the rows of the earlier days. It is cleared under the lock
        // because the loader's LAYOUT_RESTORE pass uses the same list under that lock.
        CViewWorker::CLockGuard guard(GetWorker());
        list.SetRestoreKey(0);
    }
    GetFirstDay();
    Invalidate();
    RequestDays();
}

void CView_Agenda::Reload() { ReloadList(list); }

void CView_Agenda::OnCategoryFilterChanged() {
    // The filter is written back to the option as text, which is where Show parses it from when it
    // next creates the window.
    ViewServices().options->agenda.categories.SetText(categoryFilter.GetJoinedText());
    UpdateMenuBar(0);
    Reload();
}

void CView_Agenda::Invalidate() {
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CView_Agenda::UpdateTitle() {
    WCHAR first[64];
    WCHAR last[64];
    FormatShortDate(static_cast<DATE>(GetFirstDay()), first, 64);
    FormatShortDate(static_cast<DATE>(GetLastDay()), last, 64);
    // Two dates of at most 63 characters, the dash and the terminator need 128 places, so 160 is
    // enough.
    WCHAR title[160];
    swprintf(title, 160, u"%s-%s", first, last);
    SetCaption(title);
}

void CView_Agenda::RequestDays() {
    if (manager != nullptr) manager->RequestDayRange(static_cast<DATE>(GetFirstDay()), static_cast<DATE>(GetLastDay()));
    UpdateTitle();
}

void CView_Agenda::UpdateMenuBar(int force) { UpdateShortMenuBar(force); }

// The window is made on the first call and kept for later ones, so the category filter is parsed
// from the options only then. Each call binds the list to the window again, forces the menu bar
// and asks for the days. It returns FALSE when the window could not be created.
BOOL CView_Agenda::Show(HWND parent) {
    shown = TRUE;
    if (GetHandle() == nullptr) {
        {
            CViewWorker::CLockGuard guard(GetWorker());
            categoryFilter.Parse(Options().agenda.categories.GetText());
        }
        Create(u"PV:Agenda", u"Agenda View", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 0, 0, 0, parent, nullptr,
               nullptr, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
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
    RequestDays();
    FitToParent(TRUE);
    UpdateNavBar();
    UpdateFilterStatus(NoCategories() ? 1 : 0);
    return CView::Show(parent);
}

BOOL CView_Agenda::Hide() { return HideWithMenuBar(); }

int CView_Agenda::PaintInBackground(CDCState* dc) { return PaintList(dc, list); }

// Rebuilds everything the list shows, on the loader's thread. The view lock is held from the query
// to the end, so a handler that needs the list waits for the whole rebuild, and the data counts as
// not ready until the new rows are attached.
int CView_Agenda::LoadDataInBackground() {
    SetDataReady(FALSE);
    CViewWorker::CLockGuard guard(GetWorker());
    const CAppOptions& options = Options();
    const CViewServices& services = ViewServices();
    CDayQuery query;
    BuildQuery(options, query);
    // Declared outside the loop so that a filter list that refers to it stays valid until the last
    // day has been filled.
    CCategoryItemsVariable hidden;
    query.filterMode = ChooseCategoryFilter(options.agenda.noCategories.IsOn(), hidden, &query.filterList);

    // The old rows go before the days they were built from are filled again.
    rows.Clear();
    const DWORD first = GetFirstDay();  // read once: the current date may move meanwhile
    const int count = DaysShown();
    for (int i = 0; i < count; ++i) {
        if (services.session != nullptr) {
            services.session->FillDay(first + static_cast<DWORD>(i), &days[i], &query);
        } else {
            // Without a session the day is emptied but still gets its number and heading date, so
            // the list has the same run of days, just without items.
            days[i].Reset();
            days[i].SetDay(first + static_cast<DWORD>(i));
            days[i].headingDate = static_cast<DATE>(first + static_cast<DWORD>(i));
        }
        rows.AppendDay(&days[i], TRUE, services.findLinks);
    }
    CItemListStyle style;
    BuildStyle(options, style);
    list.Attach(&rows, &style);
    SetDataReady(TRUE);
    list.Layout(LAYOUT_RESTORE, 0, GetNavBarHeight(), nullptr);
    DescribeRows(rows, ViewText(IDS_NOTHING_ON_THESE_DAYS), rowsText);
    // The release order pairs with the exchange in OnPaint: a thread that sees the flag set also
    // sees the finished text.
    rowsTextChanged.store(TRUE, std::memory_order_release);
    if (const HWND window = GetWorkerWindow()) InvalidateRect(window, nullptr, FALSE);
    return 1;
}

// Moves the current date through the manager and compares the first day before and after. Only a
// real move drops the restore key and asks for the new days; when the date stayed where it was, a
// repaint is all that follows.
void CView_Agenda::Step(int count) {
    if (count == 0 || manager == nullptr) return;
    const DWORD before = GetFirstDay();
    manager->AddDays(count);
    if (GetFirstDay() != before) {
        Invalidate();
        {
            CViewWorker::CLockGuard guard(GetWorker());
            list.SetRestoreKey(0);
        }
        RequestDays();
    } else {
        Invalidate();
    }
}

std::vector<CRowInfo> CView_Agenda::GetRowInfos() { return ShownRows(list); }

CRowInfo CView_Agenda::GetSelectedRowInfo() { return ShownSelection(list); }

// The base class sees each message first. Messages that neither it nor the switch knows return
// without SetHandled, which leaves them to the default handling.
LRESULT CView_Agenda::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleViewMessage(message, wParam, lParam)) {
        SetHandled(1);
        return 0;
    }
    const int days = DaysShown();
    switch (message) {
        case APPMSG_ITEM_REFRESH:
            if (wParam != 0) SaveCompletion(list, static_cast<CEOID>(wParam));
            break;
        // Paging moves by the number of days shown: with seven shown, next adds 7 and previous
        // takes 7 away, so no day is skipped or repeated.
        case APPMSG_NAV_NEXT: Step(days); break;
        case APPMSG_NAV_PREV: Step(-days); break;
        case APPMSG_VIEW_RELOAD: Reload(); break;
        default: return 0;
    }
    SetHandled(1);
    return 0;
}

void CView_Agenda::OnCommand(int id, HWND control, int code) {
    UpdateMenuBar(0);
    if (RunSharedCommand(id, control, code)) return;
    if (static_cast<UINT>(id) == CMD_REBUILD_MENUS) {
        // The menu is built just before it opens, so its entries fit the row selected at that
        // moment and the filter in force.
        BuildDayListMenu(GetSelectedRowInfo(), NoCategories(), Options().agenda.tasks);
        OpenRightKeyMenu();
        SetHandled(0);
        return;
    }
    if (OnItemCommand(static_cast<UINT>(id), code, GetSelectedRowInfo())) SetHandled(0);
}

void CView_Agenda::OnNotify(NMHDR*, HWND, UINT_PTR, UINT code) {
    if (code == GN_CONTEXTMENU) MessageBeep(MB_ICONQUESTION);
}

void CView_Agenda::OnSize(UINT, int, int) {
    // The navigation bar is fitted first because its height decides where the list layout begins.
    // The lock covers only the layout.
    navBar.FitToParent();
    {
        CViewWorker::CLockGuard guard(GetWorker());
        list.Layout(LAYOUT_RESTORE, 0, GetNavBarHeight(), nullptr);
    }
    filterStatus.Reposition();
    SetHandled(0);
}

void CView_Agenda::OnVScroll(HWND, int code, int, const SCROLLINFO& info) {
    ScrollList(list, code, info);
    SetHandled(0);
}

// Commands for the main window are posted, so they run after this key has been dealt with. A key
// not named here returns before SetHandled and keeps its default effect.
void CView_Agenda::OnKeyDown(UINT virtualKey, LPARAM) {
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    switch (virtualKey) {
        case VK_TSTAR:
        case VK_SPACE:
            if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_TODAY, 0);
            break;
        case VK_TPOUND:
            if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_SETTINGS, 0);
            break;
        case VK_RETURN: OpenRow(GetSelectedRowInfo(), TRUE); break;
        case VK_LEFT: Step(-DaysShown()); break;
        case VK_RIGHT: Step(DaysShown()); break;
        case VK_UP:
        case VK_DOWN: MoveSelection(list, virtualKey); break;
        default: return;
    }
    SetHandled(0);
}

void CView_Agenda::OnKeyUp(UINT, LPARAM) { UpdateMenuBar(0); }

void CView_Agenda::OnLButtonDown(UINT, int x, int y, POINT) {
    UpdateMenuBar(0);
    // The tap must be recorded, and the lock released again, before the modal gesture loop starts.
    BeginTap(x, y);
    // Modal until the stylus lifts or the hold is recognised (then the
    // context menu comes, and the release never does): no lock held.
    RecognizeGesture(x, y, SHRG_NOTIFYPARENT);
    SetHandled(0);
}

void CView_Agenda::BeginTap(int x, int y) {
    CViewWorker::CLockGuard guard(GetWorker());
    // The list counts from below the navigation bar: with a bar 20 high, a tap at y 50 is at 30 in
    // the list. EndTap makes the same shift.
    tap = CListTap::Begin(list, x, y - GetNavBarHeight());
}

void CView_Agenda::OnLButtonUp(UINT, int x, int y, POINT) {
    EndTap(x, y);
    SetHandled(0);
}

// Acts only when the stylus comes up on the row where it went down, so sliding off a row cancels
// the tap. The row is copied under the lock, and the lock is gone before anything is opened or
// saved.
void CView_Agenda::EndTap(int x, int y) {
    const CListTap began = tap.Take();
    CRowInfo row;
    BOOL inIcon = FALSE;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        row = CListTap::RowUnder(list, x, y - GetNavBarHeight(), &inIcon);
    }
    if (!began.IsSameRow(row)) return;
    if (row.kind == VNODE_TASK && inIcon) {
        // The first tap on the check box of a task only selected it.
        if (began.wasSelected) ToggleComplete(list, row, TRUE);
        return;
    }
    OpenRow(row, FALSE);
}

void CView_Agenda::OnSetFocus(HWND) { UpdateTitle(); }

void CView_Agenda::OnPaint(CDCState& dc, const PAINTSTRUCT& paint) {
    // The exchange clears the flag as it reads it, so each rebuilt text is handed over once,
    // however many paints follow.
    if (rowsTextChanged.exchange(FALSE, std::memory_order_acq_rel) && GetHandle() != nullptr) {
        CViewWorker::CLockGuard guard(GetWorker());  // the loader refills the text
        SetWindowAutomationProperty(GetHandle(), kRowsProperty, rowsText.c_str());
    }
    CView::OnPaint(dc, paint);
}

void CView_Agenda::OnContextMenu(HWND, int screenX, int screenY, int, int, BOOL fromKeyboard) {
    const POINT point = ContextMenuPoint(screenX, screenY, fromKeyboard);
    ShowItemMenu(GetSelectedRowInfo(), point.x, point.y);
    SetHandled(0);
}

// Without TPM_RETURNCMD the choice arrives as WM_COMMAND, and OnCommand then reads the selected
// row afresh. The row passed in must therefore be the selected one. The menu is destroyed when the
// method returns.
void CView_Agenda::ShowItemMenu(const CRowInfo& row, int screenX, int screenY) {
    if (!row.IsValid()) return;
    const ScopedMenu owned(CreatePopupMenu());
    const HMENU menu = owned.Get();
    switch (row.kind) {
        case VNODE_APPOINTMENT: AddAppointmentMenuItems(menu, row.oid); break;
        case VNODE_TASK: {
            AppendMenu(menu, MF_STRING, CMD_TOGGLE_COMPLETE, ViewText(IDS_MENU_MARK_COMPLETE));
            AppendMenu(menu, MF_STRING, CMD_DUPLICATE_TASK, ViewText(IDS_MENU_DUPLICATE));
            AddTaskContextMenuItems(menu, row.oid, row.importance);
            break;
        }
        case VNODE_CONTACT: AddContactMenuItems(menu, row.oid); break;
        case VNODE_HEADER:
            AppendMenu(menu, MF_STRING, CMD_NEW_APPOINTMENT, ViewText(IDS_MENU_NEW_APPOINTMENT));
            AppendMenu(menu, MF_STRING, CMD_NEW_TASK, ViewText(IDS_MENU_NEW_TASK));
            break;
        default: break;
    }
    // A contact's menu holds only extensions: none, no menu.
    if (GetMenuItemCount(menu) > 0)
        TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN, screenX, screenY, GetHandle(), nullptr);
}

void CView_Agenda::OpenRow(const CRowInfo& row, BOOL fromKey) {
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    switch (row.kind) {
        case VNODE_HEADER:
            if (fromKey && main != nullptr) PostMessage(main, WM_COMMAND, CMD_GOTO_DATE, 0);
            break;
        case VNODE_APPOINTMENT: {
            // An object identifier of 0 means there is no stored item to open; tasks and contacts
            // are tested in the same way.
            if (row.oid == 0) break;
            // A tap passes the row's date and no second date. Enter looks the occurrence up and
            // passes its start twice.
            DATE date = fromKey ? DATE_NONE : row.date;
            DATE second = DATE_NONE;
            if (fromKey) {
                // The occurrence the store holds for the row's day.
                date = CachedOccurrenceStart(row.oid, row.date);
                second = date;
            }
            ViewHost().ShowPreview(GetHandle(), row.oid, ITEMKIND_APPOINTMENT, date, second);
            break;
        }
        case VNODE_TASK:
            if (row.oid != 0) ViewHost().ShowPreview(GetHandle(), row.oid, ITEMKIND_TASK, row.date, DATE_NONE);
            break;
        case VNODE_CONTACT:
            if (row.oid != 0) ShowContactCard(GetHandle(), row.oid);
            break;
        default: break;
    }
}

// Returns TRUE when the command was used up here. Category commands are tried first, then the two
// toggles, and what is left needs a stored item.
BOOL CView_Agenda::OnItemCommand(UINT id, int code, const CRowInfo& row) {
    CAppOptions& options = *ViewServices().options;
    if (OnCategoryCommand(id, NoCategories(), TRUE)) return TRUE;
    switch (id) {
        case CMD_TOGGLE_SHOW_TASKS:
            options.agenda.tasks.SetCurrent(options.agenda.tasks.IsOn() ? 0 : 1);
            // Reused for its effects: it refreshes the menu bar and reloads the list, which the
            // changed task option needs too.
            OnCategoryFilterChanged();
            return TRUE;
        case CMD_TOGGLE_COMPLETE:
            // The first arrival only posts the command again with CMDCODE_REPOSTED; the second
            // one, which carries that code, does the toggle.
            if (code != CMDCODE_REPOSTED) {
                // Again once the menu has closed.
                if (GetHandle() != nullptr)
                    PostMessage(GetHandle(), WM_COMMAND, MAKEWPARAM(CMD_TOGGLE_COMPLETE, CMDCODE_REPOSTED), 0);
                return TRUE;
            }
            ToggleComplete(list, row, TRUE);
            return TRUE;
        default: break;
    }
    if (row.oid == 0) return FALSE;
    return RunItemCommand(id, row, GetHandle(), options.app.confirmOnDelete.IsOn());
}
