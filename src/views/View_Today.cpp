/*
 * Fills a window with one day's items: a busy bar strip on top, drawn by the painter, and a child
 * list window below. Changes of date, filter or store data lead to a reload, in which
 * LoadDataInBackground fills the day, makes the rows and the automation texts from it and
 * invalidates both windows, holding the worker lock throughout. The strip's rectangle has its own
 * mutex, so the painter can read it while a load is running. Keys, commands and menus work on a
 * copied row description instead of on the shared rows. Layout runs from top to bottom: the strip
 * is placed under the navigation bar, and the list takes what is left.
 */
#include "views/View_Today.h"

#include <algorithm>
#include <utility>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/AppointmentStore.h"
#include "pim/BusyBar.h"
#include "pim/CategoryTable.h"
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
#include "utilities/ScopedWindowDc.h"
#include "utilities/ScreenScale.h"
#include "views/CalendarDayQuery.h"
#include "views/DayBusyText.h"
#include "views/ItemColors.h"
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

// Dereferences the pointer without a check, so the options must be set in the view services before
// code that reads them runs.
const CAppOptions& Options() { return *ViewServices().options; }
// The strip's text line is that of the application's 9-point bold font.
constexpr int kStripFontPoints = 9;
// The days around the shown one that are loaded ahead of paging.
constexpr int kDaysBefore = 3;
constexpr int kDaysAfter = 7;

int FontStyle(BOOL bold) { return bold ? FONTSTYLE_BOLD : FONTSTYLE_REGULAR; }

}  // namespace

// A virtual call in a constructor resolves to the class under construction, so a class derived
// from this one would have to set its own identity.
CView_Today::CView_Today() { InitDefaults(); }

CView_Today::~CView_Today() {
    // The workers read the day and the rows, which go before the base part.
    StopWorkers();
}

void CView_Today::InitDefaults() {
    SetIdentity({VIEW_TODAY, VFOLDER_CONTACTS | VFOLDER_TASKS | VFOLDER_CALENDAR, VDATA_CALENDAR, IDI_VIEW_TODAY,
                 IDS_VIEW_TODAY, IDS_VIEW_TODAY_SHORT});
}

// Hands out the live option, not a copy: a change made through the pointer is what
// LoadDataInBackground reads when it next chooses the category filter.
COptionYesNo* CView_Today::NoCategoriesOption() const { return &ViewServices().options->today.noCategories; }

// The shared builder runs first; the fields set after it are this view's own choices and would be
// at risk of being overwritten if the order were reversed.
void CView_Today::BuildQuery(const CAppOptions& options, CDayQuery& query) {
    BuildCalendarDayQuery(options, options.today, query);
    // The strip may be switched on at any time: the map is always there.
    query.markBusy = TRUE;
    // The option holds a number, and every value other than 0 turns the flag on.
    query.includeEndedToday = options.cal.pastAppts.GetCurrent() != 0;
}

void CView_Today::BuildStyle(const CAppOptions& options, CItemListStyle& style) {
    // Starting from a default object keeps a caller's earlier style from showing through in a
    // field that is not set below.
    style = CItemListStyle();
    style.wrapAppointments = options.today.wrapAppts.IsOn();
    style.wrapTasks = options.today.wrapTasks.IsOn();
    style.taskDateLine = TRUE;
    style.compressed = options.today.compressed.IsOn();
    style.timeline = FALSE;
    style.locationLine = TRUE;
    style.indicatorColors = options.app.indicatorColors.GetCurrent();
    style.priorityIcons = options.icon.priority.IsOn();
    style.dateFormat[0] = 0;
    style.maxLines = 6;
    const int textSize = static_cast<int>(options.today.textSize.GetCurrent());
    // The two fonts share the size and differ in weight alone; with the bold option off they are
    // the same.
    style.textFont = {textSize, FontStyle(options.today.textBold.IsOn())};
    style.plainFont = {textSize, FONTSTYLE_REGULAR};
    LoadListColors(style);
}

// Where ScaledY returns its argument unchanged, a line height of 14 gives 1 + 14 + 2 * 3 = 21. The
// margin is scaled before it is doubled, so rounding cannot make the two margins differ.
int CView_Today::StripHeight(int lineHeight) { return ScaledY(1) + lineHeight + 2 * ScaledY(3); }

// Without a current date the day falls back to today, so callers get a usable day number even
// before a date is set.
DWORD CView_Today::GetFirstDay() {
    const DATE current = GetCurrentDate();
    const DWORD first = DayNumber(current != DATE_NONE ? current : Now());
    // Relaxed order is enough for the number by itself; it does not publish any other data, so
    // nothing else may be inferred from seeing the new value.
    cachedFirstDay.store(first, std::memory_order_relaxed);
    return first;
}

DWORD CView_Today::GetLastDay() { return GetFirstDay(); }

int CView_Today::ShowSettings(HWND owner) { return ViewHost().ShowViewSettings(viewId, owner); }

// Offers times that follow the selected appointment: with one from 9:00 to 10:00 selected, 10:00
// is the end passed on. All-day appointments, those that run into another day and rows of other
// kinds fall back to the base class with the shown day. The day the caller passes is ignored.
int CView_Today::GetNewAppointmentTimes(DATE* start, DATE* end, DATE) {
    const CRowInfo row = GetSelectedRowInfo();
    if (row.kind == VNODE_APPOINTMENT && !row.allDay && DayNumber(row.start) == DayNumber(row.end) &&
        row.end != DATE_NONE) {
        GetAppointmentTimesAfter(row.end, start, end);
        return 1;
    }
    return CView::GetNewAppointmentTimes(start, end, static_cast<DATE>(GetFirstDay()));
}

// Start and due are both the shown day. Either pointer may be null if the caller wants just one of
// the dates.
void CView_Today::GetNewTaskDates(DATE* start, DATE* due) {
    const DATE date = static_cast<DATE>(GetFirstDay());
    if (start != nullptr) *start = date;
    if (due != nullptr) *due = date;
}

void CView_Today::OnPimFolderChanged(UINT, CEOID, UINT) { ReloadListForChange(listWindow.GetList()); }

// A notice about another day is dropped; one about the shown day asks for a repaint, not for a
// reload.
void CView_Today::OnDayChanged(DATE date) {
    if (DayNumber(date) == GetFirstDay()) RequestRepaint();
}

void CView_Today::Refresh(int) {
    UpdateNavBar();
    // Called for its side effect: it stores the day number in cachedFirstDay.
    GetFirstDay();
    UpdateMenuBar(0);
    if (GetHandle() != nullptr) {
        RECT client{};
        GetClientRect(GetHandle(), &client);
        // Runs after UpdateNavBar because the strip's top depends on whether there is a navigation
        // bar and how tall it is. Before the window exists there is nothing to place, but the
        // reload below is still asked for.
        Relayout(client.right, client.bottom);
    }
    Reload();
}

void CView_Today::OnAppointmentsLoaded(DWORD firstDay, DWORD lastDay) {
    const DWORD shown = GetFirstDay();
    // Both ends count, so a load of exactly the shown day passes (firstDay == lastDay == shown).
    if (lastDay >= shown && firstDay <= shown) {
        RequestReload();
        return;
    }
    // Another view's days came in: load the days around this one ahead of
    // paging. The range asked for holds the shown day, so its answer
    // reloads the view and asks for nothing more.
    const DATE from = static_cast<DATE>(shown - kDaysBefore);
    // For a shown day of 45000 the range runs from 44997 to 45007.
    const DATE to = static_cast<DATE>(shown + kDaysAfter);
    const CViewServices& services = ViewServices();
    CAppointmentStore* store = services.session != nullptr ? services.session->GetAppointmentStore() : nullptr;
    // Days already in the cache are not asked for again. Without a session or store the question
    // cannot be answered, and the request goes to the manager.
    if (store != nullptr && store->GetCache().IsRangeLoaded(from, to, nullptr)) return;
    if (manager != nullptr) manager->RequestDayRange(from, to);
}

void CView_Today::OnContactsLoaded() {
    // This switch belongs to the calendar options, while the one for tasks below is the view's
    // own. In both cases a load of items that are switched off causes no rebuild.
    if (Options().cal.showEvents.IsOn()) RequestReload();
}

void CView_Today::OnTasksLoaded() {
    if (Options().today.tasks.IsOn()) RequestReload();
}

void CView_Today::OnCurrentDateChanged(DATE) {
    {
        CViewWorker::CLockGuard guard(GetWorker());
        // Drops the key kept from the old day, since the next load lays the list out with
        // LAYOUT_RESTORE. The loader uses the same list under this lock; the scope ends before the
        // day is requested.
        listWindow.GetList().SetRestoreKey(0);
    }
    GetFirstDay();
    Invalidate();
    RequestDays();
}

void CView_Today::Reload() { ReloadList(listWindow.GetList()); }

void CView_Today::OnCategoryFilterChanged() {
    // The options keep the filter as text, and Show parses it from there when it creates the
    // window.
    ViewServices().options->today.categories.SetText(categoryFilter.GetJoinedText());
    UpdateMenuBar(0);
    Reload();
}

void CView_Today::Invalidate() {
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
    if (listWindow.GetHandle() != nullptr) InvalidateRect(listWindow.GetHandle(), nullptr, FALSE);
}

void CView_Today::UpdateTitle() {
    WCHAR title[128];
    const DATE shown = static_cast<DATE>(GetFirstDay());
    // The limit of 96 leaves room in the 128 characters for the time. Each wcsncat below is
    // bounded by what is still free, less one for the terminator: after 20 characters, up to 107
    // more fit.
    FormatLongDateAbbrev(shown, title, 96);
    const CDeviceInfo* device = ViewServices().device;
    const DATE now = Now();
    if (device != nullptr && device->IsLandscape() && DayNumber(now) == DayNumber(shown)) {
        WCHAR time[32];
        FormatTime(now, time, 32, FALSE);
        wcsncat(title, u"  ", 128 - wcslen(title) - 1);
        wcsncat(title, time, 128 - wcslen(title) - 1);
    }
    SetCaption(title);
}

void CView_Today::RequestDays() {
    if (manager != nullptr) manager->RequestDayRange(static_cast<DATE>(GetFirstDay()), static_cast<DATE>(GetLastDay()));
    UpdateTitle();
}

void CView_Today::UpdateMenuBar(int force) { UpdateShortMenuBar(force); }

BOOL CView_Today::Show(HWND parent) {
    shown = TRUE;
    if (GetHandle() == nullptr) {
        {
            CViewWorker::CLockGuard guard(GetWorker());
            // Parsed under the lock that the loader holds while it chooses the category filter, so
            // a load cannot meet a half-parsed one.
            categoryFilter.Parse(Options().today.categories.GetText());
        }
        // The view starts at 0 by 0 and its list at 10 by 10; FitToParent and Relayout further
        // down bring them to their real sizes. A later Show finds the handle and skips this block.
        Create(u"PV:Today", u"Today View", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr,
               static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PublishWindow();
        if (GetHandle() != nullptr) {
            listWindow.SetOwner(this);
            listWindow.Create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetHandle(), IDC_CALENDAR_LIST);
            UpdateTimeFilter(0);
        }
    }
    if (GetHandle() == nullptr) return FALSE;
    UpdateMenuBar(1);
    RequestDays();
    FitToParent(TRUE);
    UpdateNavBar();
    LayoutStrip();
    UpdateFilterStatus(NoCategories() ? 1 : 0);
    const BOOL result = CView::Show(parent);
    RECT client{};
    GetClientRect(GetHandle(), &client);
    Relayout(client.right, client.bottom);
    return result;
}

BOOL CView_Today::Hide() { return HideWithMenuBar(); }

// Computes the strip without the mutex and takes it just for the final assignment, so the painter
// hardly waits. The right edge is inclusive and the bottom exclusive: a client 240 wide with a
// navigation bar of 20 and a strip height of 21 gives left 0, top 20, right 239, bottom 41. With
// the timeline off, bottom equals top and the list moves up to that line.
void CView_Today::LayoutStrip() {
    if (GetHandle() == nullptr) return;
    RECT client{};
    GetClientRect(GetHandle(), &client);
    const int top = client.top + (HasNavBar() ? GetNavBarHeight() : 0);
    RECT next = {client.left, top, client.right - 1, top};
    if (Options().today.timeline.IsOn()) {
        int lineHeight = 0;
        if (CFontCache* fonts = ViewServices().appFonts) {
            const ScopedWindowDc screen(nullptr);
            CDCState state(screen.Get());
            lineHeight = state.GetLineHeight(fonts->GetFont(kStripFontPoints, FONTSTYLE_BOLD));
        }
        next.bottom = top + StripHeight(lineHeight);
    }
    const std::lock_guard<std::mutex> guard(stripMutex);
    strip = next;
}

RECT CView_Today::GetStripRect() const {
    const std::lock_guard<std::mutex> guard(stripMutex);
    return strip;
}

// LayoutStrip has to come first, as the list's top is the bottom of the new strip. With a strip
// ending at 41 and a height of 320 the list gets 279; a client shorter than the strip gives 0, not
// a negative height. A size message may come before the list window exists, hence the handle
// check.
void CView_Today::Relayout(int width, int height) {
    LayoutStrip();
    navBar.FitToParent();
    const RECT shownStrip = GetStripRect();
    if (listWindow.GetHandle() != nullptr) {
        // Its own size change lays the list out under the view lock.
        MoveWindow(listWindow.GetHandle(), 0, shownStrip.bottom, width, std::max(0, height - shownStrip.bottom), TRUE);
    }
    filterStatus.Reposition();
}

// Returns 1 when the strip was drawn and 0 when there was nothing to draw or no buffer to draw in.
int CView_Today::PaintInBackground(CDCState* dc) {
    if (dc == nullptr || !Options().today.timeline.IsOn()) return 0;
    const RECT area = GetStripRect();
    // The + 1 belongs to the inclusive right edge. Before the first layout the rectangle is all
    // zeros, which gives width 1 but height 0, and the check below ends the paint.
    const int width = area.right - area.left + 1;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return 0;
    // The strip alone goes through the buffer: the list window below paints
    // itself.
    CDCState* buffer = dc->CreateBuffer(width, height);
    if (buffer == nullptr) return 0;
    const CColorScheme* colors = ViewServices().colors;
    const RECT local = {0, 0, width, height};
    {
        const COLORREF fill = colors != nullptr ? colors->listHeader.GetCurrent() : RGB(0xE0, 0xE0, 0xE0);
        const ScopedBrush header(CreateSolidBrush(fill));
        FillRect(*buffer, &local, header.Get());
    }
    const int onePixel = ScaledY(1);
    buffer->DrawLineWithPen(0, height - 1, width, height - 1, PS_SOLID, 1, RGB(0, 0, 0));
    // On a scaled screen the line at the bottom is two rows thick, otherwise one.
    if (onePixel > 1) buffer->DrawLineWithPen(0, height - 2, width, height - 2, PS_SOLID, 1, RGB(0, 0, 0));
    const int inset = 2 * onePixel;
    // For a strip of 240 by 21 with onePixel 1 the inset is 2, and the bar gets left 2, top 2,
    // right 237, bottom 17, clear of the line in row 20.
    const RECT bar = {inset, inset, width - 1 - inset, height - onePixel - 1 - inset};
    CBusyBarStyle style;
    LoadBusyBarStyle(style);
    CBusyBar busy;
    busy.SetStyle(style);
    BOOL drawn = FALSE;
    if (IsDataReady() && AreWorkersStarted()) {
        // The loader holds this lock for a whole rebuild, so the painter just tries it and
        // otherwise draws the bar without a day. The rebuild invalidates the window when it is
        // done, and the next paint can show the real map.
        CViewWorker::CTryLockGuard guard(GetWorker());
        if (guard.owns()) {
            busy.Draw(*buffer, bar, &day);
            drawn = TRUE;
        }
    }
    if (!drawn) busy.Draw(*buffer, bar, nullptr);
    dc->BlitBuffer(area.left, area.top);
    dc->ReleaseBuffer();
    return 1;
}

int CView_Today::LoadDataInBackground() {
    // Cleared before the wait for the lock, so a paint in the meantime already leaves the old day
    // out.
    SetDataReady(FALSE);
    CViewWorker::CLockGuard guard(GetWorker());
    const CAppOptions& options = Options();
    const CViewServices& services = ViewServices();
    CDayQuery query;
    BuildQuery(options, query);
    CCategoryItemsVariable hidden;
    query.filterMode = ChooseCategoryFilter(options.today.noCategories.IsOn(), hidden, &query.filterList);

    // The old rows go before the day they were built from is refilled.
    rows.Clear();
    const DWORD shown = GetFirstDay();  // read once: the current date may move meanwhile
    if (services.session != nullptr) {
        services.session->FillDay(shown, &day, &query);
    } else {
        // Without a session the day is emptied and dated by hand, so the rows, the layout and the
        // texts below take the same path as for a filled day.
        day.Reset();
        day.SetDay(shown);
        day.headingDate = static_cast<DATE>(shown);
    }
    rows.AppendDay(&day, FALSE, services.findLinks);
    CItemListStyle style;
    BuildStyle(options, style);
    CItemListCtrl& list = listWindow.GetList();
    list.Attach(&rows, &style);
    SetDataReady(TRUE);
    listWindow.LayoutWhole(LAYOUT_RESTORE);
    DescribeRows(rows, ViewText(IDS_NOTHING_ON_THESE_DAYS), rowsText);
    DescribeBusyMap(day, busyText);
    DescribeConflicts(day, conflictsText);
    // Set after all three texts are complete and before the windows are invalidated, so the paint
    // that follows finds the flag and hands the texts over.
    textChanged.store(TRUE, std::memory_order_release);
    if (const HWND window = GetWorkerWindow()) InvalidateRect(window, nullptr, FALSE);
    if (const HWND listHandle = list.GetWindow()) InvalidateRect(listHandle, nullptr, FALSE);
    return 1;
}

// A count of 0 or a missing manager makes this a no-op.
void CView_Today::StepDays(int count, BOOL deferRequest) {
    if (count == 0 || manager == nullptr) return;
    const DWORD before = GetFirstDay();
    manager->AddDays(count);
    // Where the manager leaves the date as it is, the rows stay and just the title is renewed.
    if (GetFirstDay() != before) {
        {
            // The old day's rows go at once; the new day's come with its data.
            CViewWorker::CLockGuard guard(GetWorker());
            // Until the loader sets this again, the painter draws the busy bar without a day, so
            // the old day's map does not appear under the new date.
            SetDataReady(FALSE);
            rows.Clear();
            CItemListCtrl& list = listWindow.GetList();
            list.Attach(&rows, nullptr);
            list.SetRestoreKey(0);
        }
        Invalidate();
        if (!deferRequest) RequestDays();
    }
    UpdateTitle();
}

// The shared view messages go first; a message that neither they nor the switch know returns
// without SetHandled.
LRESULT CView_Today::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleViewMessage(message, wParam, lParam)) {
        SetHandled(1);
        return 0;
    }
    switch (message) {
        case APPMSG_ITEM_REFRESH:
            // wParam carries the item's id; 0 names no item and is ignored.
            if (wParam != 0) SaveCompletion(listWindow.GetList(), static_cast<CEOID>(wParam));
            break;
        // Paging by message has no key release to wait for, so the day is asked for at once.
        case APPMSG_NAV_NEXT: StepDays(1, FALSE); break;
        case APPMSG_NAV_PREV: StepDays(-1, FALSE); break;
        case APPMSG_VIEW_RELOAD: Reload(); break;
        default: return 0;
    }
    SetHandled(1);
    return 0;
}

// Tries the shared commands, then the menu rebuild, then the item commands, the last two with a
// copy of the row selected at that moment. A command that none of them takes leaves without
// SetHandled.
void CView_Today::OnCommand(int id, HWND control, int code) {
    UpdateMenuBar(0);
    if (RunSharedCommand(id, control, code)) return;
    if (static_cast<UINT>(id) == CMD_REBUILD_MENUS) {
        BuildDayListMenu(GetSelectedRowInfo(), NoCategories(), Options().today.tasks);
        OpenRightKeyMenu();
        SetHandled(0);
        return;
    }
    if (OnItemCommand(static_cast<UINT>(id), code, GetSelectedRowInfo())) SetHandled(0);
}

void CView_Today::OnSize(UINT, int width, int height) {
    Relayout(width, height);
    SetHandled(0);
}

void CView_Today::OnKeyDown(UINT virtualKey, LPARAM) {
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    switch (virtualKey) {
        case VK_TSTAR:
        case VK_SPACE:
            // Posted, not sent, so this handler finishes before the main window acts on the
            // command.
            if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_TODAY, 0);
            break;
        case VK_TPOUND:
            if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_SETTINGS, 0);
            break;
        case VK_RETURN: OpenRow(GetSelectedRowInfo()); break;
        case VK_LEFT:
        case VK_RIGHT:
            // The title follows every repeat; the day is asked for on release.
            pagingKeyDown = TRUE;
            StepDays(virtualKey == VK_LEFT ? -1 : 1, TRUE);
            break;
        case VK_UP:
        case VK_DOWN: MoveSelection(listWindow.GetList(), virtualKey); break;
        // Returning here skips SetHandled, which marks the keys above as dealt with.
        default: return;
    }
    SetHandled(0);
}

void CView_Today::OnKeyUp(UINT virtualKey, LPARAM) {
    UpdateMenuBar(0);
    // A key held through five repeats moves five days but asks for data once, for the last of
    // them. The flag keeps a release whose press went to another window from starting a load.
    if ((virtualKey == VK_LEFT || virtualKey == VK_RIGHT) && pagingKeyDown) {
        pagingKeyDown = FALSE;
        Invalidate();
        RequestDays();
    }
    SetHandled(0);
}

void CView_Today::OnLButtonDown(UINT, int, int, POINT) {
    // Taps on the list land in the list window; the strip only wakes the bar.
    UpdateMenuBar(0);
    SetHandled(0);
}

void CView_Today::OnSetFocus(HWND) {
    UpdateTitle();
    if (listWindow.GetHandle() != nullptr) SetFocus(listWindow.GetHandle());
}

void CView_Today::OnPaint(CDCState& dc, const PAINTSTRUCT& paint) {
    // The exchange clears the flag before the lock is taken. If a rebuild finishes in between, it
    // sets the flag again and the next paint copies the texts once more, so no newer text is lost.
    if (textChanged.exchange(FALSE, std::memory_order_acq_rel) && GetHandle() != nullptr) {
        CViewWorker::CLockGuard guard(GetWorker());  // the loader refills the texts
        SetWindowAutomationProperty(GetHandle(), kRowsProperty, rowsText.c_str());
        SetWindowAutomationProperty(GetHandle(), kBusyProperty, busyText.c_str());
        SetWindowAutomationProperty(GetHandle(), kConflictsProperty, conflictsText.c_str());
    }
    CView::OnPaint(dc, paint);
}

POINT CView_Today::GetContextMenuPoint(int screenX, int screenY, BOOL fromKeyboard) const {
    if (fromKeyboard && listWindow.GetHandle() != nullptr) {
        // The keyboard's menu opens at the list's top left corner.
        POINT point = {0, 0};
        ClientToScreen(listWindow.GetHandle(), &point);
        return point;
    }
    return POINT{screenX, screenY};
}

// The menu is for the selected row; the screen point decides where it opens, not which item it
// acts on.
void CView_Today::OnContextMenu(HWND, int screenX, int screenY, int, int, BOOL fromKeyboard) {
    const POINT point = GetContextMenuPoint(screenX, screenY, fromKeyboard);
    ShowItemMenu(GetSelectedRowInfo(), point.x, point.y);
    SetHandled(0);
}

void CView_Today::ShowItemMenu(const CRowInfo& row, int screenX, int screenY) {
    if (!row.IsValid()) return;
    // Owns the menu until the method returns. TrackPopupMenuEx is called without TPM_RETURNCMD, so
    // a choice arrives as WM_COMMAND at this window, where OnCommand reads the selected row
    // afresh.
    const ScopedMenu owned(CreatePopupMenu());
    const HMENU menu = owned.Get();
    switch (row.kind) {
        case VNODE_APPOINTMENT: AddAppointmentMenuItems(menu, row.oid); break;
        case VNODE_TASK: {
            AppendMenu(menu, MF_STRING, CMD_DUPLICATE_TASK, ViewText(IDS_MENU_DUPLICATE));
            AppendMenu(menu, MF_STRING, CMD_TOGGLE_COMPLETE, ViewText(IDS_MENU_MARK_COMPLETE));
            AddTaskContextMenuItems(menu, row.oid, row.importance);
            break;
        }
        case VNODE_CONTACT: AddContactMenuItems(menu, row.oid); break;
        default: break;
    }
    // An empty menu is not shown.
    if (GetMenuItemCount(menu) > 0)
        TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN, screenX, screenY, GetHandle(), nullptr);
}

void CView_Today::OpenRow(const CRowInfo& row) {
    // A row without a store id has no item to open.
    if (row.oid == 0) return;
    switch (row.kind) {
        case VNODE_APPOINTMENT: {
            // The occurrence the store holds for the row's day.
            const DATE date = CachedOccurrenceStart(row.oid, row.date);
            ViewHost().ShowPreview(GetHandle(), row.oid, ITEMKIND_APPOINTMENT, date, date);
            break;
        }
        case VNODE_TASK: ViewHost().ShowPreview(GetHandle(), row.oid, ITEMKIND_TASK, row.date, DATE_NONE); break;
        case VNODE_CONTACT: ShowContactCard(GetHandle(), row.oid); break;
        default: break;
    }
}

// Goes from the general to the particular: category commands, the view's own switches, then
// commands on the row's item. TRUE means the command was taken.
BOOL CView_Today::OnItemCommand(UINT id, int code, const CRowInfo& row) {
    CAppOptions& options = *ViewServices().options;
    if (OnCategoryCommand(id, NoCategories(), TRUE)) return TRUE;
    switch (id) {
        case CMD_TOGGLE_SHOW_TASKS:
            options.today.tasks.SetCurrent(options.today.tasks.IsOn() ? 0 : 1);
            // Nothing in the filter has changed, but this call brings the menu bar update and the
            // reload that the new setting needs.
            OnCategoryFilterChanged();
            return TRUE;
        case CMD_TOGGLE_COMPLETE:
            // The first pass posts the same command back with CMDCODE_REPOSTED in the high word of
            // wParam and returns. The second arrives through OnCommand with that code and does the
            // work, on the row selected by then.
            if (code != CMDCODE_REPOSTED) {
                // Again once the menu has closed.
                if (GetHandle() != nullptr)
                    PostMessage(GetHandle(), WM_COMMAND, MAKEWPARAM(CMD_TOGGLE_COMPLETE, CMDCODE_REPOSTED), 0);
                return TRUE;
            }
            ToggleComplete(listWindow.GetList(), row, TRUE);
            return TRUE;
        default: break;
    }
    // The category commands and the task switch above work with no row selected; what follows
    // needs an item.
    if (row.oid == 0) return FALSE;
    return RunItemCommand(id, row, GetHandle(), options.app.confirmOnDelete.IsOn());
}
