/*
 * Draws a week as a set of day boxes and lets the user move through the days, filter what is
 * listed and open items. SetDays() decides which day each box holds and Layout() where each box
 * sits; both store into the geometry guarded by geometryMutex. The loader fills one day container
 * per box under the worker lock, and the painter and hit tests read those containers under the
 * same lock. Containers and boxes can disagree for a while after the week moves, so readers
 * compare day numbers before they use a container. Input handlers change the current date through
 * the manager, and the boxes follow.
 */
#include "views/View_Week.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/BusyBar.h"
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/automation.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "utilities/AppMessages.h"
#include "utilities/CeKeyboardMap.h"
#include "utilities/DCState.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"
#include "views/CalendarDayQuery.h"
#include "views/ItemColors.h"
#include "views/ItemLinePainters.h"
#include "views/ItemMenus.h"
#include "views/RowsText.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewItems.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"
#include "views/WeekText.h"

namespace {

// The options pointer must be set before this runs: it is dereferenced without a test, unlike the
// font cache and the color scheme below.
const CAppOptions& Options() { return *ViewServices().options; }

constexpr int kMenuCategories = 4;

int FontStyle(BOOL bold) { return bold ? FONTSTYLE_BOLD : FONTSTYLE_REGULAR; }

// Gives a null font when there is no font cache; otherwise size and weight are read from the
// options on each call, so a changed setting takes effect at the next paint.
HFONT ContentFont(const CAppOptions& options) {
    CFontCache* cache = ViewServices().appFonts;
    if (cache == nullptr) return nullptr;
    return cache->GetFont(static_cast<int>(options.week.contentSize.GetCurrent()),
                          FontStyle(options.week.textBold.IsOn()));
}

HFONT DateFont(const CAppOptions& options) {
    CFontCache* cache = ViewServices().appFonts;
    if (cache == nullptr) return nullptr;
    return cache->GetFont(static_cast<int>(options.week.dateSize.GetCurrent()),
                          FontStyle(options.week.dateBold.IsOn()));
}

// The member pointer lets one function look up whichever color the caller names. With no color
// scheme the answer is white.
COLORREF WeekColor(const COptionColor CColorScheme::*member) {
    const CColorScheme* colors = ViewServices().colors;
    return colors != nullptr ? (colors->*member).GetCurrent() : RGB(255, 255, 255);
}

// The box's date label with "Week.BoxDate": no week label, no week forced.
void FormatBoxDate(const CAppOptions& options, DWORD day, WCHAR* out, int size) {
    const CeString picture = options.week.boxDate.GetText();
    FormatDateWithWeek(static_cast<DATE>(day), picture.c_str(), out, size, nullptr,
                       static_cast<int>(options.cal.weekOne.GetCurrent()),
                       static_cast<int>(options.cal.firstDayOfWeek.GetCurrent()), FALSE, FALSE);
}

// The rectangle GDI takes (right and bottom edges outside) for one that
// holds its edges, as the layout's do.
RECT ExclusiveRect(const RECT& inclusive) {
    // FillRect leaves out the right and bottom edges, while the layout counts them as part of the
    // box. A box from 10 to 19 is ten pixels wide, so its right edge becomes 20 here; passing it
    // on unchanged would lose one column and one row.
    return RECT{inclusive.left, inclusive.top, inclusive.right + 1, inclusive.bottom + 1};
}

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    // The brush lives for this one call; ScopedBrush gives it back on return, so repeated paints
    // don't pile up GDI objects.
    const ScopedBrush brush(CreateSolidBrush(color));
    FillRect(dc, &rect, brush.Get());
}

void FillInclusive(HDC dc, const RECT& rect, COLORREF color) { Fill(dc, ExclusiveRect(rect), color); }

// Tests for weekday numbers 0 and 6, the two ends of the numbering GetWeekday uses.
BOOL IsWeekend(DWORD day) {
    const int weekday = GetWeekday(static_cast<DATE>(day));
    return weekday == 0 || weekday == 6;
}

}  // namespace

CView_Week::CView_Week() { InitDefaults(); }

CView_Week::~CView_Week() {
    // The workers read the day containers, which go before the base part.
    StopWorkers();
}

void CView_Week::InitDefaults() {
    SetIdentity({VIEW_WEEK, VFOLDER_CONTACTS | VFOLDER_TASKS | VFOLDER_CALENDAR, VDATA_CALENDAR, IDI_VIEW_WEEK,
                 IDS_VIEW_WEEK, IDS_VIEW_WEEK_SHORT});
    // Zero means that no line has been measured yet. HitTestLine() refuses each hit while it
    // stands, and PaintFrame() stores the real height.
    lineHeight.store(0);
    std::lock_guard<std::mutex> guard(geometryMutex);
    geometry.layout.strip = RECT{};
    geometry.layout.hasStrip = FALSE;
}

COptionYesNo* CView_Week::NoCategoriesOption() const { return &ViewServices().options->week.noCategories; }

// The shared builder runs first and the week's own settings go on top, so that nothing it sets can
// replace them.
void CView_Week::BuildQuery(const CAppOptions& options, CDayQuery& query) {
    BuildCalendarDayQuery(options, options.week, query);
    query.markBusy = TRUE;
    query.includeEndedToday = options.cal.pastAppts.GetCurrent() != 0;
}

// With today at the top, the week begins on today's weekday. Otherwise the calendar option
// decides, and a value of 0 is turned into weekday 1.
int CView_Week::GetWeekStartDay(const CAppOptions& options, DATE today) {
    if (options.week.todayAtTop.IsOn()) return GetWeekday(today);
    const int first = static_cast<int>(options.cal.firstDayOfWeek.GetCurrent());
    return first == 0 ? 1 : first;
}

// Works out the first shown day from the current date, or from today when no date is set. The
// starting weekday comes from today even if another week is shown, so with today at the top each
// week paged to starts on today's weekday. The result also goes into cachedFirstDay, which lets
// OnCurrentDateChanged() compare against the week as it was last worked out.
DWORD CView_Week::GetFirstDay() {
    const DATE now = Now();
    DATE current = GetCurrentDate();
    if (current == DATE_NONE) current = now;
    const int weekday = GetWeekStartDay(Options(), now);
    const DWORD first = DayNumber(StartOfWeek(static_cast<DATE>(DayNumber(current)), weekday));
    cachedFirstDay.store(first, std::memory_order_relaxed);
    return first;
}

// The range is inclusive, hence the minus one: the last box is kDays - 1 days after the first.
DWORD CView_Week::GetLastDay() { return GetFirstDay() + kDays - 1; }

int CView_Week::ShowSettings(HWND owner) { return ViewHost().ShowViewSettings(viewId, owner); }

// Dropping the ready flag makes the next background paint leave the items out, as they may be
// stale. A load is asked for just when the window is visible; a hidden view stays marked as not
// ready.
void CView_Week::OnPimFolderChanged(UINT, CEOID, UINT) {
    SetDataReady(FALSE);
    if (GetHandle() != nullptr && IsWindowVisible(GetHandle())) RequestReload();
}

void CView_Week::Refresh(int) {
    // Layout() reads the bar's presence and height to place the boxes, so the bar is brought up to
    // date before it.
    UpdateNavBar();
    // A new first day of the week or today at the top moves every day to
    // another box: the boxes take their new days before anything is drawn
    // or loaded for them.
    SetDays();
    UpdateMenuBar(0);
    Layout();
    Reload();
}

void CView_Week::OnAppointmentsLoaded(DWORD firstDay, DWORD lastDay) {
    // Two inclusive ranges overlap when each starts no later than the other ends. With days 100 to
    // 106 shown, a load of 90 to 100 touches the first box and reloads, while 107 to 110 does not.
    if (lastDay >= GetFirstDay() && firstDay <= GetLastDay()) RequestReload();
}

void CView_Week::OnContactsLoaded() {
    if (Options().cal.showEvents.IsOn()) RequestReload();
}

void CView_Week::OnTasksLoaded() {
    if (Options().week.tasks.IsOn()) RequestReload();
}

// The repaint is asked for in both cases because the selection color moves to another box. The
// boxes get new days just when the date falls outside the range last computed, so a step within
// the week costs no new day range.
void CView_Week::OnCurrentDateChanged(DATE date) {
    const DWORD day = DayNumber(date);
    const DWORD first = GetCachedFirstDay();
    Invalidate();
    if (day < first || day > first + kDays - 1) SetDays();
}

void CView_Week::Reload() {
    UpdateTitle();
    RequestReload();
    UpdateFilterStatus(NoCategories() ? 1 : 0);
}

void CView_Week::OnCategoryFilterChanged() {
    // The filter is written back to the options as text, the same text Show() parses when it
    // creates the window, so the choice outlives the window. This comes before Reload(), so that
    // the options and the filter agree when the load is requested.
    ViewServices().options->week.categories.SetText(categoryFilter.GetJoinedText());
    UpdateMenuBar(0);
    Reload();
}

void CView_Week::Invalidate() {
    // The FALSE leaves the background unerased: PaintFrame() covers the whole client area itself,
    // and erasing first would flicker.
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CView_Week::UpdateTitle() {
    const CAppOptions& options = Options();
    const CeString picture = options.week.titleDate.GetText();
    WCHAR title[160];
    // Unlike the box labels, the caption passes a week label and follows the option for week
    // numbers. The date formatted is the first shown day, not the selected one.
    FormatDateWithWeek(static_cast<DATE>(GetFirstDay()), picture.c_str(), title, 160, ViewText(IDS_WEEK_LABEL),
                       static_cast<int>(options.cal.weekOne.GetCurrent()),
                       static_cast<int>(options.cal.firstDayOfWeek.GetCurrent()), options.week.wkNumbers.IsOn(), TRUE);
    SetCaption(title);
}

// Gives the boxes consecutive days from GetFirstDay(). Until the loader catches up, the containers
// still hold the former days; the painter and HitTestLine() notice the mismatch and treat such a
// box as having no items.
void CView_Week::SetDays() {
    const DWORD first = GetFirstDay();
    {
        std::lock_guard<std::mutex> guard(geometryMutex);
        for (int i = 0; i < kDays; ++i) geometry.days[i] = first + static_cast<DWORD>(i);
    }
    // Called after the geometry lock is let go, so the manager's work does not hold up a painter
    // that wants its copy.
    if (manager != nullptr) manager->RequestDayRange(static_cast<DATE>(first), static_cast<DATE>(first + kDays - 1));
    UpdateTitle();
}

// Moves the current date and compares the first day before and after. A step inside the shown week
// just repaints with a new selection; a step out of it also gives the boxes new days. A step of
// zero, or a view without a manager, does nothing.
void CView_Week::MoveBy(int days) {
    if (days == 0 || manager == nullptr) return;
    const DWORD before = GetFirstDay();
    manager->AddDays(days);
    if (GetFirstDay() != before) SetDays();
    Invalidate();
}

// Returns a whole copy, so that a paint or hit test works with one consistent set of days, boxes
// and band sizes while another thread changes the original. The lock is held for the copying
// alone, and callers that also need the worker lock take it afterwards.
CView_Week::Geometry CView_Week::CopyGeometry() {
    std::lock_guard<std::mutex> guard(geometryMutex);
    return geometry;
}

// Measures first and locks last: fonts and text widths are worked out into local values, and
// geometryMutex is taken just to compute the boxes and store the result. It has to run again after
// a change of window size, navigation bar, date font or date picture, since all of these go into
// the sizes.
void CView_Week::Layout() {
    const HWND window = GetHandle();
    if (window == nullptr) return;
    const CAppOptions& options = Options();
    RECT client{};
    GetClientRect(window, &client);

    CWeekLayoutInput in;
    in.width = client.right - client.left;
    in.height = client.bottom - client.top;
    in.top = HasNavBar() ? GetNavBarHeight() : 0;
    in.stripPadding = ScaledY(2);
    in.timeline = static_cast<int>(options.week.timeline.GetCurrent());
    in.todayAtTop = options.week.todayAtTop.IsOn();
    in.topDown = options.week.topDown.IsOn();
    in.firstWeekday = GetWeekday(static_cast<DATE>(GetFirstDay()));

    CWeekBandMetrics band;
    {
        CFontCache* cache = ViewServices().appFonts;
        // Declared before the DC, so it is destroyed after it and the cached fonts stay in use for
        // as long as the DC state may have one selected.
        std::optional<CFontCache::CPainterScope> scope;
        if (cache != nullptr) scope.emplace(*cache);
        const ScopedWindowDc screen(nullptr);
        CDCState dc(screen.Get());
        const HFONT dateFont = DateFont(options);
        in.dateLineHeight = dc.GetLineHeight(dateFont);
        // The widest label of a sample week sets the date side of the band.
        int widest = 0;
        // Seven days in a row bring in each weekday name once, and 20 to 26 all have two digits,
        // so the measured width suits longer labels than a single sample would.
        for (int day = 20; day <= 26; ++day) {
            WCHAR text[64];
            FormatBoxDate(options, DayNumber(MakeDate(12, day, 2006, 0, 0)), text, 64);
            SIZE size{};
            if (dc.GetTextExtent(text, &size, dateFont)) widest = std::max(widest, static_cast<int>(size.cx));
        }
        dc.Detach();  // the font goes back before the DC does
        band.dateLineHeight = in.dateLineHeight;
        band.dateWidth = widest + 1;
    }
    band.onePixelY = ScaledY(1);
    band.twoPixelsX = ScaledX(2);
    band.insetX = ScaledX(1) + 1;
    band.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    band.datePos = static_cast<int>(options.week.datePos.GetCurrent());
    SetWeekBandSides(band, ScaledX(4));

    std::lock_guard<std::mutex> guard(geometryMutex);
    // The return also skips the band sizes, so boxes and band stay a matching pair. If no layout
    // has succeeded so far, laidOut is not set here either and PaintFrame() draws nothing.
    if (!LayoutWeekBoxes(in, geometry.layout)) return;  // too narrow: the old layout stays
    geometry.band = band;
    geometry.laidOut = TRUE;
}

// Builds a new menu bar and swaps it in for the old one. If the manager can't build one, the
// function returns before it has touched the present menus.
void CView_Week::UpdateMenuBar(int) {
    if (manager == nullptr || GetHandle() == nullptr) return;
    const int noCategories = NoCategories() ? 1 : 0;
    CViewMenus fresh;
    if (!manager->CreateViewMenu(&fresh, IsFilterActive(noCategories), FALSE, FALSE)) return;
    // Owns the new bar from here until ShowMenus() takes it over, so an early exit in between
    // would not leak it.
    ScopedMenu owned(fresh.menuBar);
    menus = fresh;
    if (HMENU popup = menus.popup) {
        // Inserting at positions 0 to 3 puts these entries, in this order, in front of what the
        // manager has already placed in the popup.
        InsertMenu(popup, 0, MF_BYPOSITION | MF_STRING, CMD_NEW_APPOINTMENT, ViewText(IDS_MENU_NEW_APPOINTMENT));
        InsertMenu(popup, 1, MF_BYPOSITION | MF_STRING, CMD_NEW_TASK, ViewText(IDS_MENU_NEW_TASK));
        InsertMenu(popup, 2, MF_BYPOSITION | MF_STRING, CMD_TODAY, ViewText(IDS_MENU_TODAY));
        InsertMenu(popup, 3, MF_BYPOSITION | MF_STRING, CMD_GOTO_DATE, ViewText(IDS_MENU_GO_TO_DATE));
    }
    if (HMENU filter = menus.subPopup) {
        AppendMenu(filter, MF_STRING, CMD_ALL_CATEGORIES, ViewText(IDS_MENU_ALL_CATEGORIES));
        AppendMenu(filter, MF_STRING, CMD_TOGGLE_NO_CATEGORIES, ViewText(IDS_MENU_NO_CATEGORIES));
        AppendMenu(filter, MF_STRING, CMD_TIME_FILTER, ViewText(IDS_MENU_TIME_FILTER));
        // Task categories are offered just when the week lists tasks, which is why switching tasks
        // on or off has to rebuild the menu.
        const DWORD folders = MENUFOLDER_CALENDAR | (Options().week.tasks.IsOn() ? MENUFOLDER_TASKS : 0);
        // The list and its count are kept as members: OnInitMenuPopup() relies on entry i of
        // menuCategories belonging to command CMD_CATEGORY_FIRST + i.
        menuCategoryCount = AddCategoryMenuItems(filter, folders, menuCategories, kMenuCategories);
        AppendMenu(filter, MF_STRING, CMD_CHOOSE_CATEGORIES, ViewText(IDS_MENU_MORE));
        AppendMenu(filter, MF_SEPARATOR, 0, nullptr);
        AppendMenu(filter, MF_STRING, CMD_TOGGLE_SHOW_TASKS, ViewText(IDS_MENU_SHOW_TASKS));
    }
    // The old bar goes before the new one is shown, so the window does not hold two at once.
    DestroyMenuBar();
    ShowMenus(std::move(owned));
    menuDirty = 0;
}

// Sets the check marks afresh whenever a popup opens, from the filter as it is at that moment.
// CheckMenuItem does nothing for a command the popup does not contain, so the same code can run
// for whichever popup is opening.
void CView_Week::OnInitMenuPopup(HMENU menu, int, BOOL) {
    if (menu == nullptr) return;
    const CAppOptions& options = Options();
    const CCategoryTable* table = ViewServices().categories;
    CheckMenuItem(menu, CMD_TOGGLE_SHOW_TASKS, MF_BYCOMMAND | (options.week.tasks.IsOn() ? MF_CHECKED : MF_UNCHECKED));
    const BOOL noCategories = NoCategories();
    CheckMenuItem(menu, CMD_TOGGLE_NO_CATEGORIES, MF_BYCOMMAND | (noCategories ? MF_CHECKED : MF_UNCHECKED));
    CCategoryItemsVariable hidden;
    const BOOL byTime = GetTimeFilteredCategories(&hidden);
    CheckMenuItem(menu, CMD_TIME_FILTER, MF_BYCOMMAND | (byTime ? MF_CHECKED : MF_UNCHECKED));
    const BOOL timeFilters = table != nullptr && table->HasTimeFilters();
    EnableMenuItem(menu, CMD_TIME_FILTER, MF_BYCOMMAND | (timeFilters ? MF_ENABLED : MF_GRAYED));
    for (int i = 0; i < kMaxMenuCategories; ++i)
        CheckMenuItem(menu, CMD_CATEGORY_FIRST + static_cast<UINT>(i), MF_BYCOMMAND | MF_UNCHECKED);
    // The three filters exclude each other in the marks: the time filter wins, then "no
    // categories", then the chosen list. The first branch takes back the mark set above for "no
    // categories", as that option may be on while the time filter rules.
    if (byTime) {
        CheckMenuItem(menu, CMD_ALL_CATEGORIES, MF_BYCOMMAND | MF_UNCHECKED);
        CheckMenuItem(menu, CMD_TOGGLE_NO_CATEGORIES, MF_BYCOMMAND | MF_UNCHECKED);
    } else if (noCategories) {
        CheckMenuItem(menu, CMD_ALL_CATEGORIES, MF_BYCOMMAND | MF_UNCHECKED);
    } else {
        // An empty list filters nothing, so it is shown as "all categories"; otherwise the listed
        // categories get their own marks.
        CheckMenuItem(menu, CMD_ALL_CATEGORIES,
                      MF_BYCOMMAND | (categoryFilter.GetCount() == 0 ? MF_CHECKED : MF_UNCHECKED));
        for (int i = 0; i < menuCategoryCount; ++i) {
            if (categoryFilter.Contains(menuCategories.GetItem(i)))
                CheckMenuItem(menu, CMD_CATEGORY_FIRST + static_cast<UINT>(i), MF_BYCOMMAND | MF_CHECKED);
        }
    }
    SetHandled(0);
}

BOOL CView_Week::Show(HWND parent) {
    shown = TRUE;
    if (GetHandle() == nullptr) {
        {
            // The loader holds this lock while it chooses its filter, so the list can't change
            // halfway through that choice.
            CViewWorker::CLockGuard guard(GetWorker());
            categoryFilter.Parse(Options().week.categories.GetText());
        }
        Create(u"PV:Week7", u"Week View", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr,
               static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PublishWindow();
        if (GetHandle() != nullptr) UpdateTimeFilter(0);
    }
    if (GetHandle() == nullptr) return FALSE;
    UpdateMenuBar(0);
    // The order matters from here on: the days come first because Layout() takes the first weekday
    // from them, and the window is fitted to its parent and the bar updated before Layout()
    // measures the client area. The window was created with no size at all.
    SetDays();
    FitToParent(TRUE);
    UpdateNavBar();
    Layout();
    UpdateFilterStatus(NoCategories() ? 1 : 0);
    return CView::Show(parent);
}

BOOL CView_Week::Hide() { return HideWithMenuBar(); }

// Fills one container per box and gives 1 when it is done, or 0 when a newer request made it stop.
// The worker lock is held from the query to the final text, so readers see no half-filled week.
// After an early stop the ready flag stays down, and the items are left out of the paint until a
// later load finishes.
int CView_Week::LoadDataInBackground() {
    SetDataReady(FALSE);
    CViewWorker::CLockGuard guard(GetWorker());
    const CAppOptions& options = Options();
    const CViewServices& services = ViewServices();
    CDayQuery query;
    BuildQuery(options, query);
    CCategoryItemsVariable hidden;
    query.filterMode = ChooseCategoryFilter(options.week.noCategories.IsOn(), hidden, &query.filterList);

    // The boxes' own days: the ones the painter labels them with.
    DWORD days[kDays];
    {
        // The one place that takes the geometry lock while the worker lock is held. Code that
        // needs both must keep this order or let go of the geometry lock first, as CopyGeometry()
        // does; the reverse nesting could deadlock.
        std::lock_guard<std::mutex> geometryGuard(geometryMutex);
        std::copy(std::begin(geometry.days), std::end(geometry.days), days);
    }
    // Called without running workers there is no request to be overtaken by, so the load then goes
    // through to the end.
    const BOOL started = AreWorkersStarted();
    for (int i = 0; i < kDays; ++i) {
        // A new request came: this load's days may be old already.
        if (started && !GetWorker().IsLoadTaken()) return 0;
        if (services.session != nullptr) {
            services.session->FillDay(days[i], &items[i], &query);
        } else {
            // With no session the container is emptied but still stamped with its day, so that it
            // matches its box and counts as a day without items.
            items[i].Reset();
            items[i].SetDay(days[i]);
        }
        items[i].headingDate = static_cast<DATE>(days[i]);
    }
    DescribeWeekDays(items, kDays, daysText);
    // The release pairs with the exchange in OnPaint(), which publishes the text to the window.
    daysTextChanged.store(TRUE, std::memory_order_release);
    // Raised before the repaint is asked for, because PaintInBackground() looks at this flag to
    // decide whether to try for the items.
    SetDataReady(TRUE);
    if (const HWND window = GetWorkerWindow()) InvalidateRect(window, nullptr, FALSE);
    return 1;
}

int CView_Week::PaintInBackground(CDCState* dc) {
    // One try of the view lock for the whole paint, let go on every way
    // out of it: a paint that kept it would stop every later load.
    std::optional<CViewWorker::CTryLockGuard> lock;
    if (IsDataReady() && AreWorkersStarted()) lock.emplace(GetWorker());
    // The lock lasts until PaintFrame() returns, which keeps the containers still while they are
    // drawn. If the data is not ready, no workers run or the loader holds the lock, the frame
    // shows boxes and dates without items.
    return PaintFrame(dc, lock && lock->owns());
}

// Draws the frame into an off-screen buffer and copies it to the screen as the last step. A result
// of 0 means the frame was given up before that copy, so the screen keeps its former picture; 1
// means there is nothing more to do for this request.
int CView_Week::PaintFrame(CDCState* dc, BOOL withItems) {
    if (dc == nullptr) return 1;
    const HWND window = GetWorkerWindow();
    const Geometry shape = CopyGeometry();
    RECT client{};
    if (window != nullptr) GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0 || !shape.laidOut) return 1;
    CDCState* buffer = dc->CreateBuffer(width, height);
    if (buffer == nullptr) return 1;
    const HDC target = buffer->GetDC();
    const CAppOptions& options = Options();

    Fill(target, client, WeekColor(&CColorScheme::weekBorder));
    const int timeline = static_cast<int>(options.week.timeline.GetCurrent());
    CBusyBar bar;
    if (timeline != WEEKTIMELINE_NONE) {
        CBusyBarStyle style;
        LoadBusyBarStyle(style);
        bar.SetStyle(style);
    }
    const DATE current = GetCurrentDate();
    const DWORD selectedDay = current != DATE_NONE ? DayNumber(current) : 0;
    // Stays at -1 when the selected day is in none of the boxes; itemsOf() then gives null and the
    // strip's bar is drawn without items.
    int selected = -1;
    for (int i = 0; i < kDays; ++i)
        if (shape.days[i] == selectedDay) selected = i;

    auto itemsOf = [&](int index) -> const CDayItems* {
        if (!withItems || index < 0) return nullptr;
        // A container still holding another day (the boxes moved on and the
        // load has not caught up) is not drawn under this box's date.
        return DayNumber(items[index].day) == shape.days[index] ? &items[index] : nullptr;
    };

    if (shape.layout.hasStrip) {
        const RECT& strip = shape.layout.strip;
        FillInclusive(target, strip, WeekColor(&CColorScheme::weekBorder));
        const int inset = ScaledX(4) - 1;
        // The strip includes its edges, but the bar takes a rectangle that does not, hence the + 1
        // on the right and bottom. For a strip from 0 to 239 and an inset of 3 this gives 3 to
        // 237: pixels 3 to 236 are drawn and three stay free on each side.
        const RECT area = {strip.left + inset, strip.top + 2, strip.right - inset + 1, strip.bottom - 2 + 1};
        bar.Draw(target, area, itemsOf(selected));
    }

    CFontCache* cache = ViewServices().appFonts;
    std::optional<CFontCache::CPainterScope> scope;
    if (cache != nullptr) scope.emplace(*cache);
    const HFONT contentFont = ContentFont(options);
    const HFONT dateFont = DateFont(options);
    const int line = buffer->GetLineHeight(contentFont);
    // Kept for HitTestLine() and DescribeBoxes(), so that taps are measured with the same line
    // height the items are painted with.
    lineHeight.store(line, std::memory_order_relaxed);

    const BOOL started = AreWorkersStarted();
    const DATE now = Now();
    const DWORD today = DayNumber(now);
    for (int i = 0; i < kDays; ++i) {
        // A new paint request or the view hidden: this frame is old.
        if (started && !GetWorker().IsPaintTaken()) return 0;
        PaintBox(*buffer, i, shape, itemsOf(i), bar, contentFont, dateFont, line, now, selectedDay, today);
    }
    dc->BlitBuffer(0, 0);
    return 1;
}

// Paints from back to front: background, items, then the band or date corner over them, and the
// label last. A box without width or height is skipped, and null items leave the box empty but
// still dated.
void CView_Week::PaintBox(CDCState& dc, int index, const Geometry& shape, const CDayItems* dayItems,
                          const CBusyBar& bar, HFONT contentFont, HFONT dateFont, int line, DATE now, DWORD selectedDay,
                          DWORD today) {
    const CAppOptions& options = Options();
    const RECT& box = shape.layout.boxes[index];
    if (box.right <= box.left || box.bottom <= box.top) return;
    const CWeekBoxParts parts = LayoutWeekBox(box, index, shape.band);
    const DWORD day = shape.days[index];
    COLORREF background;
    // The first match wins: selected, then today, then weekend, then weekday. A selected Saturday
    // that is also today therefore gets the selection color. Day 0 stands for a box with no day
    // and falls through to the weekday color.
    if (day != 0 && day == selectedDay)
        background = WeekColor(&CColorScheme::weekBkgdSel);
    else if (day != 0 && day == today)
        background = WeekColor(&CColorScheme::weekBkgdToday);
    else if (day != 0 && IsWeekend(day))
        background = WeekColor(&CColorScheme::weekBkgdWkEnd);
    else
        background = WeekColor(&CColorScheme::weekBkgdWkDay);
    FillInclusive(dc, box, background);

    if (dayItems != nullptr && line > 0) {
        // The clip keeps long item lines inside the content area. It has to be undone before the
        // band and the date are drawn, as they lie outside that area.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, parts.content.left, parts.content.top, parts.content.right, parts.content.bottom);
        {
            const CSelectGuard select(dc, contentFont);
            PaintItems(dc, parts.content, *dayItems, line, now);
        }
        RestoreDC(dc, saved);
    }

    const COLORREF border = WeekColor(&CColorScheme::weekBorder);
    const BOOL bottomRight = shape.band.datePos == WEEKDATEPOS_BOTTOM_RIGHT;
    if (options.week.timeline.GetCurrent() == WEEKTIMELINE_BOXES) {
        if (bottomRight) {
            // Top and bottom are equal and both included, so this is a strip one pixel high: it
            // clears the row just above the band of anything the items left there.
            const RECT above = {parts.band.left, parts.band.top - 1, parts.band.right, parts.band.top - 1};
            FillInclusive(dc, above, background);
        }
        FillInclusive(dc, parts.band, border);
        bar.Draw(dc, ExclusiveRect(parts.busy), dayItems);
    } else if (bottomRight) {
        // One pixel larger than the date at the left and top. Once the date area is filled over
        // it, a thin rim of background is left between the label and the item text: a date from
        // 180 to 239 across is cleared from 179.
        const RECT grown = {parts.date.left - 1, parts.date.top - 1, parts.date.right, parts.date.bottom};
        FillInclusive(dc, grown, background);
        FillInclusive(dc, parts.date, border);
    } else {
        FillInclusive(dc, parts.band, border);
    }

    if (day == 0) return;
    WCHAR text[64];
    FormatBoxDate(options, day, text, 64);
    const CSelectGuard select(dc, dateFont);
    SetTextColor(dc, WeekColor(&CColorScheme::weekDate));
    SetBkMode(dc, TRANSPARENT);
    RECT area = ExclusiveRect(parts.date);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (bottomRight) {
        format |= DT_CENTER;
    } else {
        format |= DT_LEFT;
        // Both edges move by the same amount, which sets the text in from the left without
        // narrowing its area.
        area.left += ScaledX(1);
        area.right += ScaledX(1);
    }
    DrawText(dc, text, -1, &area, format);
}

// Draws contacts, then appointments, then tasks, one line each from the top. HitTestLine() counts
// through the same order to find what was tapped, so a change of order here must be made there
// too.
void CView_Week::PaintItems(CDCState& dc, const RECT& content, const CDayItems& day, int line, DATE now) {
    const LinkKindsFinder findLinks = ViewServices().findLinks;
    int top = content.top;
    // Whole lines only: a line that would be cut by the box's edge is left
    // out rather than shown half.
    const int lastTop = content.bottom + 1 - line;
    // Captures top by reference, so each call gives the rectangle of the line the loops have
    // reached.
    auto lineRect = [&]() { return RECT{content.left, top, content.right, top + line}; };
    CLinePaint paint;
    paint.day = day.day;
    paint.now = now;
    for (int i = 0; i < day.GetContactCount() && top <= lastTop; ++i, top += line) {
        if (const COutlookMobileContact* contact = day.GetContactAt(i))
            PaintContactEventLine(*contact, paint, dc, lineRect());
    }
    for (int i = 0; i < day.GetAppointmentCount() && top <= lastTop; ++i, top += line) {
        const COutlookMobileAppointment* appointment = day.GetAppointmentAt(i);
        // A null entry still uses up its line, since the loop header moves top on. That keeps the
        // rows in step with the index HitTestLine() works out.
        if (appointment == nullptr) continue;
        // The same paint record serves each line, so the link kinds of the previous appointment
        // must be cleared here. The location is searched just when the subject has given none.
        paint.linkKinds = 0;
        if (findLinks != nullptr) {
            if (!appointment->subject.IsEmpty()) paint.linkKinds = findLinks(appointment->subject);
            if (paint.linkKinds == 0 && !appointment->location.IsEmpty())
                paint.linkKinds = findLinks(appointment->location);
        }
        PaintAppointmentLine(*appointment, paint, dc, lineRect());
    }
    for (int i = 0; i < day.GetTaskCount() && top <= lastTop; ++i, top += line) {
        const COutlookMobileTask* task = day.GetTaskAt(i);
        if (task == nullptr) continue;
        paint.linkKinds = findLinks != nullptr && !task->subject.IsEmpty() ? findLinks(task->subject) : 0;
        PaintTaskLine(*task, task->HasFlag(ITEMFLAG_COMPLETE), paint, dc, lineRect(), nullptr);
    }
}

// Reports what a box holds. An index out of range gives an untouched BoxInfo, and an appointment
// count of -1 says that the container still holds another day, which a count of 0 could not tell
// apart from an empty day.
CView_Week::BoxInfo CView_Week::GetBoxInfo(int index) {
    BoxInfo info;
    if (index < 0 || index >= kDays) return info;
    const Geometry shape = CopyGeometry();
    info.day = shape.days[index];
    info.rect = shape.layout.boxes[index];
    CViewWorker::CLockGuard guard(GetWorker());
    if (DayNumber(items[index].day) != info.day) {
        info.appointments = -1;
        return info;
    }
    info.appointments = items[index].GetAppointmentCount();
    info.tasks = items[index].GetTaskCount();
    info.contacts = items[index].GetContactCount();
    return info;
}

CWeekLayout CView_Week::GetLayout() { return CopyGeometry().layout; }

CWeekBandMetrics CView_Week::GetBandMetrics() { return CopyGeometry().band; }

// Builds the text anew from the containers instead of returning daysText, under the lock that
// keeps the loader from refilling them meanwhile.
CeString CView_Week::DescribeDays() {
    CViewWorker::CLockGuard guard(GetWorker());
    CeString text;
    DescribeWeekDays(items, kDays, text);
    return text;
}

// Turns a point in a box into the item on that line. It succeeds just for a line that was painted,
// holds an item with a nonzero oid and belongs to the day the box shows. On FALSE some fields of
// the hit may already be set, so callers must not use them.
BOOL CView_Week::HitTestLine(int box, int x, int y, LineHit* hit) {
    const Geometry shape = CopyGeometry();
    const int line = lineHeight.load(std::memory_order_relaxed);
    if (box < 0 || box >= kDays || line <= 0 || hit == nullptr) return FALSE;
    const CWeekBoxParts parts = LayoutWeekBox(shape.layout.boxes[box], box, shape.band);
    const RECT& content = parts.content;
    if (x < content.left || x >= content.right || y < content.top || y >= content.bottom) return FALSE;
    // With the content starting at 20 and lines of 12, a tap at 45 gives 25 / 12 = 2, the third
    // line. The check below uses the same limit as the painter, so a line left out there can't be
    // hit here.
    const int index = (y - content.top) / line;
    if (content.top + (index + 1) * line > content.bottom + 1) return FALSE;  // a line left out
    CViewWorker::CLockGuard guard(GetWorker());
    if (!IsDataReady()) return FALSE;
    const CDayItems& day = items[box];
    if (DayNumber(day.day) != shape.days[box]) return FALSE;
    int rest = index;
    hit->date = day.day;
    if (rest < day.GetContactCount()) {
        const COutlookMobileContact* contact = day.GetContactAt(rest);
        hit->kind = ITEMKIND_CONTACT;
        hit->oid = contact != nullptr ? contact->oid : 0;
        return hit->oid != 0;
    }
    rest -= day.GetContactCount();
    if (rest < day.GetAppointmentCount()) {
        const COutlookMobileAppointment* appointment = day.GetAppointmentAt(rest);
        hit->kind = ITEMKIND_APPOINTMENT;
        hit->oid = appointment != nullptr ? appointment->oid : 0;
        return hit->oid != 0;
    }
    rest -= day.GetAppointmentCount();
    if (rest < day.GetTaskCount()) {
        const COutlookMobileTask* task = day.GetTaskAt(rest);
        hit->kind = ITEMKIND_TASK;
        hit->oid = task != nullptr ? task->oid : 0;
        return hit->oid != 0;
    }
    return FALSE;
}

LRESULT CView_Week::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleViewMessage(message, wParam, lParam)) {
        SetHandled(1);
        return 0;
    }
    // Reached just when the shared handler has declined the message. An unknown message returns
    // before SetHandled(1), so it is not claimed by this view.
    switch (message) {
        case APPMSG_NAV_NEXT: MoveBy(kDays); break;
        case APPMSG_NAV_PREV: MoveBy(-kDays); break;
        case APPMSG_VIEW_RELOAD: Reload(); break;
        default: return 0;
    }
    SetHandled(1);
    return 0;
}

void CView_Week::OnCreate(const CWindowCreateRecord&) { Layout(); }

void CView_Week::OnCommand(int id, HWND control, int code) {
    if (RunSharedCommand(id, control, code)) return;
    CAppOptions& options = *ViewServices().options;
    const UINT command = static_cast<UINT>(id);
    // Category commands are tried after the shared ones and before the view's own; the first
    // handler that accepts the command ends the search.
    if (OnCategoryCommand(command, NoCategories(), TRUE)) {
        SetHandled(0);
        return;
    }
    switch (command) {
        case CMD_TOGGLE_SHOW_TASKS:
            options.week.tasks.SetCurrent(options.week.tasks.IsOn() ? 0 : 1);
            // Goes through the filter's path because a change of tasks needs the same steps: new
            // category entries in the menu, then a reload.
            OnCategoryFilterChanged();
            break;
        default: return;
    }
    SetHandled(0);
}

void CView_Week::OnSize(UINT, int, int) {
    // The bar takes its new size before Layout() reads its height, and the repaint is asked for
    // after the boxes have moved.
    navBar.FitToParent();
    Layout();
    filterStatus.Reposition();
    Invalidate();
    SetHandled(0);
}

void CView_Week::OnKeyDown(UINT virtualKey, LPARAM) {
    if (virtualKey != VK_RETURN) return;
    if (manager != nullptr && manager->GetMainWindow() != nullptr)
        PostMessage(manager->GetMainWindow(), APPMSG_SWITCH_VIEW, VIEW_TODAY, 0);
    SetHandled(0);
}

// Star and space go to today and pound opens the settings; other keys are offered to
// GetWeekStep(), which turns them into a number of days. A step of 0 means the key does not
// navigate, and it is then left without SetHandled().
void CView_Week::OnKeyUp(UINT virtualKey, LPARAM) {
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    const WCHAR key = static_cast<WCHAR>(virtualKey);
    if (virtualKey == VK_TSTAR || virtualKey == VK_SPACE || CeKeyboardMap::KeyMatches(key, u'*')) {
        if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_TODAY, 0);
        SetHandled(0);
        return;
    }
    if (virtualKey == VK_TPOUND || CeKeyboardMap::KeyMatches(key, u'#')) {
        if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_SETTINGS, 0);
        SetHandled(0);
        return;
    }
    const CAppOptions& options = Options();
    CWeekNavigation navigation;
    navigation.topDown = options.week.topDown.IsOn();
    navigation.navByWeek = options.week.navByWeek.IsOn();
    navigation.todayAtTop = options.week.todayAtTop.IsOn();
    const DATE current = GetCurrentDate();
    if (current == DATE_NONE) return;
    const int step = GetWeekStep(virtualKey, DayNumber(current), GetFirstDay(), navigation);
    if (step == 0) return;
    MoveBy(step);
    SetHandled(0);
}

void CView_Week::OnLButtonDown(UINT, int x, int y, POINT) {
    Tap(x, y);
    SetHandled(0);
}

// The first tap on a box selects its day and a tap on the selected day opens something. A tapped
// box is part of the shown week, so selecting it needs a repaint but no new days: from day 39080,
// a tap on 39078 moves the date by -2.
void CView_Week::Tap(int x, int y) {
    const Geometry shape = CopyGeometry();
    const int box = HitTestWeekBoxes(shape.layout, x, y);
    if (box < 0 || manager == nullptr) return;
    const DWORD day = shape.days[box];
    const DATE current = GetCurrentDate();
    if (current == DATE_NONE || day != DayNumber(current)) {
        manager->AddDays(static_cast<int>(day) - static_cast<int>(DayNumber(current)));
        Invalidate();
        return;
    }
    // The selected day: an item's line opens the item, the rest of the box
    // the day in the Today view. What was hit is copied out under the lock,
    // which is let go before any dialog opens.
    LineHit hit;
    if (HitTestLine(box, x, y, &hit)) {
        if (hit.kind == ITEMKIND_CONTACT)
            ShowContactCard(GetHandle(), hit.oid);
        else
            ViewHost().ShowPreview(GetHandle(), hit.oid, hit.kind, hit.date, DATE_NONE);
        return;
    }
    if (const HWND main = manager->GetMainWindow()) PostMessage(main, APPMSG_SWITCH_VIEW, VIEW_TODAY, 0);
}

void CView_Week::OnSetFocus(HWND) { UpdateTitle(); }

// Publishes one text line per box: its date, the four edges of the box, the four edges of its
// content and the line height. A box without a day gets an empty date, so the number of lines
// stays the same.
void CView_Week::DescribeBoxes() {
    const Geometry shape = CopyGeometry();
    const int line = lineHeight.load(std::memory_order_relaxed);
    CeString text;
    for (int i = 0; i < kDays; ++i) {
        const RECT& box = shape.layout.boxes[i];
        const RECT content = LayoutWeekBox(box, i, shape.band).content;
        WCHAR date[64] = {0};
        if (shape.days[i] != 0) FormatShortDate(static_cast<DATE>(shape.days[i]), date, 64);
        WCHAR entry[160];
        swprintf(entry, 160, u"%s %d,%d,%d,%d %d,%d,%d,%d %d\n", date, static_cast<int>(box.left),
                 static_cast<int>(box.top), static_cast<int>(box.right), static_cast<int>(box.bottom),
                 static_cast<int>(content.left), static_cast<int>(content.top), static_cast<int>(content.right),
                 static_cast<int>(content.bottom), line);
        text.Append(entry);
    }
    // The property is set just when the text differs from the last one published, as this runs on
    // each paint.
    if (describedBoxes.c_str() != nullptr && wcscmp(describedBoxes.c_str(), text.c_str()) == 0) return;
    describedBoxes = text.c_str();
    SetWindowAutomationProperty(GetHandle(), u"boxes", describedBoxes.c_str());
}

void CView_Week::OnPaint(CDCState& dc, const PAINTSTRUCT& paint) {
    if (GetHandle() != nullptr) {
        // Reads and clears the flag in one step. If the loader finishes again right after, it
        // raises the flag anew, so the later text is published by the next paint and not lost.
        if (daysTextChanged.exchange(FALSE, std::memory_order_acq_rel)) {
            CViewWorker::CLockGuard guard(GetWorker());  // the loader refills the text
            SetWindowAutomationProperty(GetHandle(), kRowsProperty, daysText.c_str());
        }
        const DATE current = GetCurrentDate();
        const DWORD selected = current != DATE_NONE ? DayNumber(current) : 0;
        // The last published selection is remembered, so the property changes along with the date
        // and not on each paint. With no date set, the number is 0 and the text is empty.
        if (selected != describedSelection) {
            describedSelection = selected;
            WCHAR text[64] = {0};
            if (selected != 0) FormatShortDate(static_cast<DATE>(selected), text, 64);
            SetWindowAutomationProperty(GetHandle(), u"selected", text);
        }
        DescribeBoxes();
    }
    CView::OnPaint(dc, paint);
}
