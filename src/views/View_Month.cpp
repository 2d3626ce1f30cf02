/*
 * Shows a month as a grid of kCells days, with an optional pane listing the current day's items,
 * and turns keys, taps and menu commands into moves, option changes and reloads. The UI thread
 * sets the first day and the layout and requests loads. LoadDataInBackground fills day containers
 * from the appointment store, and PaintInBackground draws them through an off-screen buffer.
 * Slots, containers, layout and texts are shared under the worker's lock, while the first day is
 * atomic. A load ends by invalidating the window, and a paint gives up unless the data is marked
 * ready. Layout reads the navigation bar's height, so the bar is updated before it.
 */
#include "views/View_Month.h"

#include <algorithm>
#include <utility>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryTable.h"
#include "pim/DayQuery.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/automation.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"
#include "views/CalendarDayQuery.h"
#include "views/ItemColors.h"
#include "views/ItemMenus.h"
#include "views/MonthPainter.h"
#include "views/RowsText.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewItems.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"

namespace {

const CAppOptions& Options() { return *ViewServices().options; }

constexpr int kMenuCategories = 4;
// Days asked of the store beyond the grid on either side once the grid is
// whole, so that the next weeks are ready.
constexpr DWORD kPrefetchDays = 14;
// Names of the window properties through which the painter hands its texts to tools outside the
// view.
constexpr const WCHAR* kCellsProperty = u"cells";
constexpr const WCHAR* kPreviewProperty = u"preview";
constexpr const WCHAR* kLayoutProperty = u"layout";

// The display mode of each command from 14150 to 14156.
constexpr int kDisplayOfCommand[] = {MONTHDISPLAY_BUSYBAR,       MONTHDISPLAY_ITEMICONS, MONTHDISPLAY_CATEGORIES,
                                     MONTHDISPLAY_ALLCATEGORIES, MONTHDISPLAY_TEXT,      MONTHDISPLAY_NOTHING,
                                     MONTHDISPLAY_COUNTS};

// The view lock taken by a successful try, let go at the scope's end.
class CTriedLock {
public:
    // The result of the try is kept, because the destructor may unlock only what this object
    // locked.
    explicit CTriedLock(CViewWorker& worker) : worker_(worker), owns_(worker.TryLock() != FALSE) {}
    ~CTriedLock() {
        if (owns_) worker_.Unlock();
    }
    // A copy would unlock the same lock a second time.
    CTriedLock(const CTriedLock&) = delete;
    CTriedLock& operator=(const CTriedLock&) = delete;
    bool owns() const { return owns_; }

private:
    CViewWorker& worker_;
    bool owns_;
};

// Turns a rectangle whose right and bottom lie just outside into one whose edges are its last
// pixels, the form handed to the preview list: {0, 0, 100, 50} becomes {0, 0, 99, 49}.
RECT Inclusive(const RECT& r) { return RECT{r.left, r.top, r.right - 1, r.bottom - 1}; }

// Left and top belong to the rectangle, right and bottom do not, so two areas that share an edge
// never both claim a tap.
bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Sets the property only when the text differs from the one last set. The remembered copy changes
// on success alone, so a failed set is tried again at the next call. An empty copy never counts as
// a match.
void Publish(HWND window, const WCHAR* name, const CeString& text, CeString& published) {
    if (window == nullptr) return;
    if (!published.IsEmpty() && wcscmp(published.c_str(), text.c_str()) == 0) return;
    if (SetWindowAutomationProperty(window, name, text.c_str())) published = text;
}

// Where the grid and the pane lie in client pixels, for tools that tap a day.
CeString DescribeLayout(const CMonthLayout& layout) {
    // Room enough: eight numbers of at most 11 characters and 21 fixed characters make 109, and
    // the terminator 110.
    WCHAR text[160];
    const RECT& g = layout.grid;
    const RECT& p = layout.preview;
    // The grid's left edge is taken from the first cell and not from layout.grid, so that x starts
    // where the days do.
    swprintf(text, 160, u"grid=%d,%d,%d,%d\npreview=%d,%d,%d,%d\n", static_cast<int>(layout.cells[0].left),
             static_cast<int>(g.top), static_cast<int>(g.right), static_cast<int>(g.bottom), static_cast<int>(p.left),
             static_cast<int>(p.top), static_cast<int>(p.right), static_cast<int>(p.bottom));
    return CeString(text);
}

// Without device information a touch screen is assumed, so taps then go through gesture
// recognition and the two-step selection.
BOOL IsTouchScreen() {
    const CDeviceInfo* device = ViewServices().device;
    return device == nullptr || !device->IsSmartphone();
}

}  // namespace

CView_Month::CView_Month() { InitDefaults(); }

CView_Month::~CView_Month() {
    // The workers read the days, the layout and the preview list.
    StopWorkers();
}

void CView_Month::InitDefaults() {
    SetIdentity({VIEW_MONTH, VFOLDER_CONTACTS | VFOLDER_TASKS | VFOLDER_CALENDAR, VDATA_CALENDAR, IDI_VIEW_MONTH,
                 IDS_VIEW_MONTH, IDS_VIEW_MONTH_SHORT});
    // Makes the next GetFirstDay work the grid out from the current date.
    gridSet = FALSE;
    pressedCell = -1;
}

// Gives the table entry at the command's distance from the first one, so 14152 gives entry 2,
// MONTHDISPLAY_CATEGORIES. Any other command gives -1, which OnViewCommand takes as "not a display
// command".
int CView_Month::DisplayOfCommand(UINT id) {
    if (id < kCmdDisplayFirst || id > kCmdDisplayLast) return -1;
    return kDisplayOfCommand[id - kCmdDisplayFirst];
}

// Searches the same table the other way round, so the two directions cannot disagree. A mode
// without a command gives 0, and the callers then set no radio mark.
UINT CView_Month::CommandOfDisplay(int display) {
    for (UINT id = kCmdDisplayFirst; id <= kCmdDisplayLast; ++id)
        if (DisplayOfCommand(id) == display) return id;
    return 0;
}

COptionYesNo* CView_Month::NoCategoriesOption() const { return &ViewServices().options->month.noCategories; }

// Starts from the query common to the calendar views and adds what the month needs. The category
// filter is not set here: the loader adds it under the view lock.
void CView_Month::BuildDayQuery(const CAppOptions& options, CDayQuery& query) {
    BuildCalendarDayQuery(options, options.month, query);
    // Busy times are gathered only for the displays that draw them and for the pane, so a change
    // of either option needs the days filled again.
    const DWORD display = options.month.display.GetCurrent();
    query.markBusy =
        display == MONTHDISPLAY_BUSYBAR || display == MONTHDISPLAY_ITEMICONS || options.month.preview.IsOn();
    query.includeEndedToday = TRUE;
}

// Sets up how the pane lists its items. Layout passes TRUE for beside when the pane is shown and
// the layout is not portrait, which leaves the date out of the headings.
void CView_Month::BuildPreviewStyle(const CAppOptions& options, BOOL beside, CItemListStyle& style) {
    style = CItemListStyle();
    style.wrapAppointments = TRUE;
    style.wrapTasks = TRUE;
    style.taskDateLine = TRUE;
    style.compressed = TRUE;
    style.timeline = TRUE;
    style.locationLine = TRUE;
    style.indicatorColors = options.app.indicatorColors.GetCurrent();
    style.priorityIcons = options.icon.priority.IsOn();
    style.headingsWithoutDate = beside;
    WCHAR sample[CItemListStyle::kDateFormatSize];
    // Called for the format it leaves in style.dateFormat; the sample text itself is thrown away.
    FormatLongDateAbbrev(Now(), sample, CItemListStyle::kDateFormatSize, style.dateFormat,
                         CItemListStyle::kDateFormatSize);
    style.maxLines = 6;
    // A stored size outside the font cache's range is brought to the nearest size the cache
    // offers.
    const int size = std::clamp(static_cast<int>(options.month.textSize.GetCurrent()), CFontCache::kMinPointSize,
                                CFontCache::kMaxPointSize);
    style.textFont = {size, FONTSTYLE_REGULAR};
    style.dateFont = {size, FONTSTYLE_REGULAR};
    style.plainFont = {size, FONTSTYLE_REGULAR};
    // The common colours come first, so that the month's own background wins over whatever they
    // set.
    LoadListColors(style);
    if (ViewServices().colors != nullptr) style.background = ViewServices().colors->monthBkgd.GetCurrent();
}

// --- Grid and days -------------------------------------------------------

namespace {

// Finds the day number of the grid's first cell for a date, with DATE_NONE standing for now. The
// remainder keeps the weekday within 0 to 6, so a stored 7 counts as 0.
DWORD GridFirstDayFor(DATE current) {
    if (current == DATE_NONE) current = Now();
    const int firstDay = static_cast<int>(Options().month.firstDayOfWeek.GetCurrent() % 7);
    return DayNumber(StartOfMonthWeek(current, firstDay));
}

}  // namespace

// UI thread only, because it sets the title too. It requests no load: callers that change the grid
// follow it with a reload.
void CView_Month::SetGrid() {
    cachedFirstDay.store(GridFirstDayFor(GetCurrentDate()), std::memory_order_relaxed);
    gridSet = TRUE;
    UpdateTitle();
}

// Works the first day out on first use and from then on returns the stored one, which SetGrid and
// MoveBy change. Relaxed order is enough, since the days themselves are guarded by the view lock
// and not by this value.
DWORD CView_Month::GetFirstDay() {
    if (!gridSet) {
        // Any thread: the title follows on the UI thread's next SetGrid.
        cachedFirstDay.store(GridFirstDayFor(GetCurrentDate()), std::memory_order_relaxed);
        gridSet = TRUE;
    }
    return cachedFirstDay.load(std::memory_order_relaxed);
}

// The last day is itself part of the grid, so range tests against it use <=.
DWORD CView_Month::GetLastDay() { return GetFirstDay() + kCells - 1; }

void CView_Month::EmptyDayCache() {
    CViewWorker::CLockGuard guard(GetWorker());
    // Only the slots are cleared. The containers keep their old content, but FindFilledLocked
    // reaches them through a filled slot alone.
    for (Slot& slot : slots) slot = Slot();
    // A new generation tells UpdatePreviewLocked that its rows no longer match the days.
    ++dataGeneration;
    // Nothing is painted from an empty cache: the load that follows paints.
    SetDataReady(FALSE);
}

// The caller must hold the view lock and use the pointer only while holding it, since the loader
// may refill the container afterwards. Slot i always describes days[i]. A day not held gives null.
CDayItems* CView_Month::FindFilledLocked(DWORD day) {
    for (int i = 0; i < kCells; ++i)
        if (slots[i].day == day && slots[i].filled) return &days[i];
    return nullptr;
}

// Waits for the lock, so it must not be called where a running load or paint may not be waited
// for.
BOOL CView_Month::IsDayFilled(DWORD day) {
    CViewWorker::CLockGuard guard(GetWorker());
    return FindFilledLocked(day) != nullptr;
}

int CView_Month::CountFilled() {
    CViewWorker::CLockGuard guard(GetWorker());
    int count = 0;
    for (const Slot& slot : slots) count += slot.filled ? 1 : 0;
    return count;
}

// --- View operations -----------------------------------------------------

int CView_Month::ShowSettings(HWND owner) { return ViewHost().ShowViewSettings(viewId, owner); }

// The date passed in is ignored; the selected day replaces it.
int CView_Month::GetNewAppointmentTimes(DATE* start, DATE* end, DATE) {
    // The selected day by the common rule: never an item of no length at
    // the day's midnight.
    return CView::GetNewAppointmentTimes(start, end, GetCurrentDate());
}

// Start and due fall on the same day, the selected one or today when none is set. Either pointer
// may be null when the caller does not want that date.
void CView_Month::GetNewTaskDates(DATE* start, DATE* due) {
    const DATE date = GetCurrentDate() != DATE_NONE ? GetCurrentDate() : Now();
    if (start != nullptr) *start = date;
    if (due != nullptr) *due = date;
}

void CView_Month::OnPimFolderChanged(UINT, CEOID, UINT) {
    // A hidden view can let the change pass, because Show ends in Reload, which empties the cache
    // and fills every day anew.
    if (GetHandle() == nullptr || !IsWindowVisible(GetHandle())) return;
    EmptyDayCache();
    RequestReload();
}

// The order matters: Layout needs the height of the updated navigation bar, and the reload comes
// last so that it works on the new grid.
void CView_Month::Refresh(int) {
    UpdateNavBar();
    SetGrid();
    UpdateMenuBar(1);
    Layout();
    Reload();
}

void CView_Month::OnAppointmentsLoaded(DWORD firstDay, DWORD lastDay) {
    // Two ranges overlap when each ends no earlier than the other begins. With a grid starting at
    // day 100, a load of 90 to 100 counts and one of 80 to 99 does not. The cache is kept, so the
    // reload fills only the days still lacking.
    if (lastDay >= GetFirstDay() && firstDay <= GetLastDay()) RequestReload();
}

void CView_Month::OnContactsLoaded() {
    // Contacts reach the month only through their events, so with events off the days stay as they
    // are.
    if (!Options().cal.showEvents.IsOn()) return;
    // Days filled before the contacts came lack their events.
    EmptyDayCache();
    RequestReload();
}

void CView_Month::OnTasksLoaded() {
    if (!Options().month.tasks.IsOn()) return;
    // Days filled before the tasks came lack them.
    EmptyDayCache();
    RequestReload();
}

void CView_Month::OnCurrentDateChanged(DATE date) {
    const DWORD day = DayNumber(date);
    // Inside the grid a repaint is enough: the painter reads the current date afresh, and the
    // pane's rows are rebuilt because the day differs. Outside it the grid is set anew and loaded,
    // while days that lie in both grids stay filled.
    if (day >= GetFirstDay() && day <= GetLastDay()) {
        UpdateTitle();
        Invalidate();
        return;
    }
    SetGrid();
    Invalidate();
    RequestReload();
}

// The full reload. The cache has to be emptied first, since the loader skips days it already holds
// and would leave them filled by the old options or filter.
void CView_Month::Reload() {
    UpdateTitle();
    EmptyDayCache();
    RequestReload();
    UpdateFilterStatus(NoCategories() ? 1 : 0);
    Invalidate();
}

void CView_Month::OnCategoryFilterChanged() {
    // The filter is kept in the options as text, which Show parses back when it creates the
    // window.
    ViewServices().options->month.categories.SetText(categoryFilter.GetJoinedText());
    UpdateMenuBar(1);
    Reload();
}

void CView_Month::Invalidate() {
    // No erasing: the painter covers everything below the navigation bar in one copy.
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CView_Month::UpdateTitle() {
    const DATE current = GetCurrentDate() != DATE_NONE ? GetCurrentDate() : Now();
    const CAppOptions& options = Options();
    WCHAR title[160] = {};
    // The week number follows the calendar's own week options, not the month's first weekday,
    // which shapes only the grid.
    FormatDateWithWeek(current, options.month.titleDate.GetText().c_str(), title, 160, ViewText(IDS_WEEK_LABEL),
                       static_cast<int>(options.cal.weekOne.GetCurrent()),
                       static_cast<int>(options.cal.firstDayOfWeek.GetCurrent()), FALSE, FALSE);
    SetCaption(title);
}

// Builds the whole menu bar afresh from the options as they stand. When the new menu cannot be
// created, the old one stays in use.
void CView_Month::UpdateMenuBar(int) {
    if (manager == nullptr || GetHandle() == nullptr) return;
    const CAppOptions& options = Options();
    const int noCategories = NoCategories() ? 1 : 0;
    CViewMenus fresh;
    if (!manager->CreateViewMenu(&fresh, IsFilterActive(noCategories), FALSE, FALSE)) return;
    // Owns the new bar until ShowMenus takes it over; the handles in menus are plain copies that
    // own nothing.
    ScopedMenu owned(fresh.menuBar);
    menus = fresh;
    HMENU popup = menus.popup;
    // At the top, in this order (by place: the display popup's own
    // separator would catch an insertion in front of command 0).
    UINT place = 0;
    // Inserts at the next place and moves on only after success, so a failed insertion leaves no
    // gap. Outside landscape the two new-item commands take places 0 and 1, the display popup 2,
    // today 3 and the date command 4.
    auto insert = [&](UINT flags, UINT_PTR id, const WCHAR* text) {
        const BOOL done = InsertMenu(popup, place, MF_BYPOSITION | flags, id, text);
        if (done) ++place;
        return done;
    };
    const CDeviceInfo* device = ViewServices().device;
    if (device != nullptr && device->IsLandscape()) {
        ScopedMenu newMenu(CreatePopupMenu());
        AppendMenu(newMenu.Get(), MF_STRING, CMD_NEW_APPOINTMENT, ViewText(IDS_APPOINTMENT));
        AppendMenu(newMenu.Get(), MF_STRING, CMD_NEW_TASK, ViewText(IDS_TASK));
        // A popup belongs to its parent once inserted, so it is let go here. If the insertion
        // fails, the scope destroys it.
        if (insert(MF_POPUP, reinterpret_cast<UINT_PTR>(newMenu.Get()), ViewText(IDS_MENU_NEW))) newMenu.Release();
    } else {
        insert(MF_STRING, CMD_NEW_APPOINTMENT, ViewText(IDS_MENU_NEW_APPOINTMENT));
        insert(MF_STRING, CMD_NEW_TASK, ViewText(IDS_MENU_NEW_TASK));
    }
    ScopedMenu displayMenu(CreatePopupMenu());
    HMENU display = displayMenu.Get();
    AppendMenu(display, MF_STRING | (options.month.preview.IsOn() ? MF_CHECKED : 0), kCmdTogglePreview,
               ViewText(IDS_OPT_PREVIEW));
    AppendMenu(display, MF_SEPARATOR, 0, nullptr);
    // Text lines need a screen fine enough to read them.
    if (GetScreenDpiY() > 131)
        AppendMenu(display, MF_STRING, CommandOfDisplay(MONTHDISPLAY_TEXT), ViewText(IDS_DAY_CONTENTS_TEXT));
    AppendMenu(display, MF_STRING, CommandOfDisplay(MONTHDISPLAY_BUSYBAR), ViewText(IDS_DAY_CONTENTS_BUSY_BAR));
    AppendMenu(display, MF_STRING, CommandOfDisplay(MONTHDISPLAY_ITEMICONS), ViewText(IDS_DAY_CONTENTS_ITEM_ICONS));
    AppendMenu(display, MF_STRING, CommandOfDisplay(MONTHDISPLAY_COUNTS), ViewText(IDS_DAY_CONTENTS_ITEM_COUNTS));
    AppendMenu(display, MF_STRING, CommandOfDisplay(MONTHDISPLAY_CATEGORIES),
               ViewText(IDS_DAY_CONTENTS_CATEGORY_ICONS));
    AppendMenu(display, MF_STRING, CommandOfDisplay(MONTHDISPLAY_ALLCATEGORIES),
               ViewText(IDS_DAY_CONTENTS_ALL_CATEGORY_ICONS));
    AppendMenu(display, MF_STRING, CommandOfDisplay(MONTHDISPLAY_NOTHING), ViewText(IDS_DAY_CONTENTS_NOTHING));
    const UINT checked = CommandOfDisplay(static_cast<int>(options.month.display.GetCurrent()));
    // Marks one command in the range and clears the others, which works because the display
    // commands are consecutive numbers.
    if (checked != 0) CheckMenuRadioItem(display, kCmdDisplayFirst, kCmdDisplayLast, checked, MF_BYCOMMAND);
    if (insert(MF_POPUP, reinterpret_cast<UINT_PTR>(display), ViewText(IDS_OPT_DAY_CONTENTS))) displayMenu.Release();
    insert(MF_STRING, CMD_TODAY, ViewText(IDS_MENU_TODAY));
    insert(MF_STRING, CMD_GOTO_DATE, ViewText(IDS_MENU_GO_TO_DATE));

    // The filter submenu may be absent; the rest of the menu does without it.
    if (HMENU filter = menus.subPopup) {
        // The tasks folder is included in the category items only while the month shows tasks.
        const DWORD folders = MENUFOLDER_CALENDAR | (options.month.tasks.IsOn() ? MENUFOLDER_TASKS : 0);
        AppendCategoryFilterItems(filter, IDS_MENU_ALL_CATEGORIES, folders, kMenuCategories);
        AppendMenu(filter, MF_SEPARATOR, 0, nullptr);
        AppendMenu(filter, MF_STRING | (options.month.tasks.IsOn() ? MF_CHECKED : 0), CMD_TOGGLE_SHOW_TASKS,
                   ViewText(IDS_MENU_SHOW_TASKS));
        // Month keeps no categories checked under the time filter too.
        if (noCategories) CheckMenuItem(filter, CMD_TOGGLE_NO_CATEGORIES, MF_BYCOMMAND | MF_CHECKED);
        CheckCategoryFilterItems(filter, noCategories);
    }
    // Hands the bar over; owned is empty from here on.
    ShowMenus(std::move(owned));
    menuDirty = 0;
}

// Creates the window on the first call and later reuses it. Each call sets grid, menu and layout
// again and ends with a full reload, so changes missed while hidden are caught up.
BOOL CView_Month::Show(HWND parent) {
    shown = TRUE;
    if (GetHandle() == nullptr) {
        {
            CViewWorker::CLockGuard guard(GetWorker());
            // Parsed under the lock because the loader chooses its category filter under the same
            // lock.
            categoryFilter.Parse(Options().month.categories.GetText());
        }
        // Created with no size; FitToParent below gives it its place.
        Create(u"PV:Month", u"Month View", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr,
               static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PublishWindow();
        if (GetHandle() != nullptr) UpdateTimeFilter(0);
    }
    if (GetHandle() == nullptr) return FALSE;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        previewList.SetWindow(GetHandle(), ViewServices().instance);
        previewList.SetEmptyText(ViewText(IDS_NOTHING_ON_THESE_DAYS));
        // The pane is a part of the view's window: a scroll bar would go on
        // the whole view, over the grid.
        previewList.SetNoScrollBar(TRUE);
        previewList.SetHideSelection(TRUE);
    }
    // Holds painting back until the load that Reload requests has ended.
    SetDataReady(FALSE);
    SetGrid();
    UpdateMenuBar(1);
    FitToParent(TRUE);
    UpdateNavBar();
    Layout();
    const BOOL result = CView::Show(parent);
    Reload();
    return result;
}

BOOL CView_Month::Hide() {
    const BOOL hidden = HideWithMenuBar();
    // A load still waiting for days may have put the wait cursor up, and it must not outlast the
    // view.
    ShowWaitCursor(FALSE);
    return hidden;
}

// The flag makes repeated calls harmless. Calls are not counted: after several to show the cursor,
// one to hide it is enough.
void CView_Month::ShowWaitCursor(BOOL on) {
    if (on && !waitCursor) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        waitCursor = TRUE;
    } else if (!on && waitCursor) {
        SetCursor(nullptr);
        waitCursor = FALSE;
    }
}

// --- Layout --------------------------------------------------------------

void CView_Month::Layout() {
    // Measures and computes everything into local copies first, then swaps them in under the lock,
    // so the painter never meets a half-written layout and the lock is held only briefly.
    if (GetHandle() == nullptr) return;
    const CAppOptions& options = Options();
    RECT client{};
    GetClientRect(GetHandle(), &client);
    CMonthLayoutInput in;
    in.width = client.right;
    in.height = client.bottom;
    in.top = GetNavBarHeight();
    // A resolution that is not positive is replaced by 96, so the layout never works with zero.
    in.dpiX = GetScreenDpiX() > 0 ? GetScreenDpiX() : 96;
    in.dpiY = GetScreenDpiY() > 0 ? GetScreenDpiY() : 96;
    {
        CFontCache* cache = ViewServices().appFonts;
        HDC dc = GetDC(GetHandle());
        if (dc != nullptr) {
            {
                // The inner scope puts the old font back before the DC is released.
                const CSelectGuard font(dc, cache != nullptr ? cache->GetFont(8, FONTSTYLE_BOLD_ALWAYS) : nullptr);
                TEXTMETRIC metrics{};
                GetTextMetrics(dc, &metrics);
                in.lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
                SIZE size{};
                // Two digits give the width to reserve for a day number.
                GetTextExtentPoint32(dc, u"30", 2, &size);
                in.labelWidth = size.cx;
                in.labelHeight = size.cy;
            }
            ReleaseDC(GetHandle(), dc);
        }
    }
    in.preview = options.month.preview.IsOn();
    in.previewPosition = static_cast<int>(options.month.prevPosn.GetCurrent());
    const CDeviceInfo* device = ViewServices().device;
    in.landscape = device != nullptr && device->IsLandscape();
    in.square = device != nullptr && device->IsSquare();
    in.weekNumbers = options.month.wkNumbers.IsOn();
    in.display = static_cast<int>(options.month.display.GetCurrent());
    CMonthLayout fresh;
    ComputeMonthLayout(in, fresh);
    CItemListStyle style;
    BuildPreviewStyle(options, fresh.previewShown && !fresh.portrait, style);
    // From here the painter waits its turn: the layout, the style and the mark that the rows are
    // out of date must change together.
    CViewWorker::CLockGuard guard(GetWorker());
    layout = fresh;
    previewStyle = style;
    previewGeneration = -1;  // the rows are laid out again at the next paint
}

// Hands out a copy, so a tap can be worked out against one layout without holding the lock.
CMonthLayout CView_Month::GetLayout() {
    CViewWorker::CLockGuard guard(GetWorker());
    return layout;
}

// Layout builds the pane's style along with the geometry, so the style is never newer or older
// than the layout it belongs to.
void CView_Month::SetPreviewStyle() { Layout(); }

void CView_Month::TogglePreview() {
    CAppOptions& options = *ViewServices().options;
    options.month.preview.SetCurrent(options.month.preview.IsOn() ? 0 : 1);
    Layout();
    UpdateMenuBar(1);
    // The busy map is gathered for the pane.
    Reload();
}

void CView_Month::SetDisplay(int display) {
    ViewServices().options->month.display.SetCurrent(static_cast<DWORD>(display));
    // A full refresh, because the new display may need busy times that the held days were filled
    // without.
    Refresh(1);
}

// --- Load ----------------------------------------------------------------

int CView_Month::LoadDataInBackground() {
    // The range is read once, so that the whole pass works on one grid. MoveBy clears the taken
    // load before it shifts the grid, and the loop below then stops.
    const DWORD first = GetFirstDay();
    const DWORD last = first + kCells - 1;
    const HWND window = GetWorkerWindow();
    const CViewServices& services = ViewServices();
    // Without a session there is no store; the days are then only reset and dated, and the grid
    // shows them empty.
    CAppointmentStore* store = services.session != nullptr ? services.session->GetAppointmentStore() : nullptr;
    int missing = 0;
    BOOL stopped = FALSE;
    {
        CTriedLock lock(GetWorker());
        if (!AreWorkersStarted() || !lock.owns()) {
            // Never wait for the painter or the UI thread: load again later.
            if (window != nullptr) PostMessage(window, kMsgReloadData, 0, 0);
            return 1;
        }
        SetDataReady(FALSE);
        // Takes the wait cursor down; it is put up again below if days are still missing.
        if (window != nullptr) PostMessage(window, kMsgBusy, 0, 0);
        const CAppOptions& options = Options();
        CDayQuery query;
        BuildDayQuery(options, query);
        query.filterMode = ChooseCategoryFilter(options.month.noCategories.IsOn(), hiddenCategories, &query.filterList);
        // Frees the containers of days that left the grid and keeps the rest. After a move by one
        // week 7 slots come free and only 7 days need filling.
        for (Slot& slot : slots) {
            if (slot.day != 0 && (slot.day < first || slot.day > last)) slot = Slot();
        }
        for (DWORD day = first; day <= last; ++day) {
            // A day the store has not loaded is counted and left unfilled. A day already held is
            // skipped, which is why a changed option needs the cache emptied first.
            if (store != nullptr && !store->GetCache().IsDayLoaded(day)) {
                ++missing;
            } else if (FindFilledLocked(day) == nullptr) {
                // The day may have a container being refilled: take that one.
                int free = -1;
                for (int i = 0; i < kCells && free < 0; ++i)
                    if (slots[i].day == day) free = i;
                // One is found here: days outside the grid were freed above, each day has at most
                // one slot, and there are as many slots as days in the grid.
                for (int i = 0; i < kCells && free < 0; ++i)
                    if (slots[i].day == 0) free = i;
                if (free >= 0) {
                    if (services.session != nullptr) {
                        services.session->FillDay(day, &days[free], &query);
                    } else {
                        days[free].Reset();
                        days[free].SetDay(day);
                    }
                    slots[free].day = day;
                    slots[free].filled = TRUE;
                }
            }
            if (!GetWorker().IsLoadTaken()) {
                stopped = TRUE;  // a new request came: it starts over
                break;
            }
        }
        // Raised even when the load was stopped, since some containers may have been filled by
        // then and the pane's rows must be built again.
        ++dataGeneration;
        // A load that was cut short publishes no text; the one that replaces it does.
        if (!stopped) DescribeDaysLocked();
        SetDataReady(TRUE);
    }
    if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
    if (stopped || window == nullptr || store == nullptr) return 1;
    if (missing == 0) {
        // With the grid whole, the neighbouring weeks are asked for unless the store holds them
        // already. A grid that starts at day 1000 asks from day 986. It is posted, so that the
        // manager is called on the UI thread.
        if (!store->GetCache().IsRangeLoaded(static_cast<DATE>(first - kPrefetchDays),
                                             static_cast<DATE>(last + kPrefetchDays), nullptr))
            PostMessage(window, kMsgRequestDays, first - kPrefetchDays, last + kPrefetchDays);
    } else {
        // The store's answer reloads the view, which fills the days then held.
        PostMessage(window, kMsgBusy, 1, 0);
        // Asks for the whole grid, even when a single day is missing.
        PostMessage(window, kMsgRequestDays, first, last);
    }
    return 1;
}

// Called with the view lock held. Writes one line with the date of each cell, followed by the rows
// of its items; a day not filled has its date line alone.
void CView_Month::DescribeDaysLocked() {
    daysText.Release();
    const DWORD first = cachedFirstDay.load(std::memory_order_relaxed);
    WCHAR date[64];
    for (int i = 0; i < kCells; ++i) {
        const DWORD day = first + static_cast<DWORD>(i);
        FormatShortDate(static_cast<DATE>(day), date, 64);
        daysText.Append(date);
        daysText.Append(u"\n");
        if (CDayItems* items = FindFilledLocked(day)) {
            CViewNodeList rows;
            rows.AppendDay(items, FALSE, nullptr);
            CeString text;
            DescribeRows(rows, u"", text);
            daysText.Append(text);
        }
    }
    Publish(GetWorkerWindow(), kRowsProperty, daysText, publishedDays);
}

// --- Paint ---------------------------------------------------------------

void CView_Month::UpdatePreviewLocked(DWORD currentDay, BOOL dayInGrid) {
    if (!layout.previewShown) return;
    // Most paints stop here, since the rows change only with the day or the generation. Layout
    // sets the generation to -1 to force a rebuild.
    if (currentDay == previewDay && previewGeneration == dataGeneration) return;
    previewRows.Clear();
    // A day outside the grid or not yet filled gives no rows, and the list then shows its empty
    // text.
    CDayItems* day = dayInGrid ? FindFilledLocked(currentDay) : nullptr;
    if (day != nullptr) previewRows.AppendDay(day, FALSE, ViewServices().findLinks);
    // The list works on these two members through pointers, so it is attached and laid out again
    // each time the rows were rebuilt.
    previewList.Attach(&previewRows, &previewStyle);
    const RECT area = Inclusive(layout.list);
    previewList.Layout(LAYOUT_SELECT_FIRST, 0, 0, &area);
    DescribeRows(previewRows, ViewText(IDS_NOTHING_ON_THESE_DAYS), previewText);
    previewDay = currentDay;
    previewGeneration = dataGeneration;
}

int CView_Month::PaintInBackground(CDCState* dc) {
    if (dc == nullptr || !AreWorkersStarted()) return 1;
    CViewWorker::CTryLockGuard guard(GetWorker());
    if (!guard.owns()) return 1;   // owed: the holder asks again when it lets go
    if (!IsDataReady()) return 1;  // the load under way paints when it ends
    const HWND window = GetWorkerWindow();
    RECT client{};
    if (window == nullptr || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return 1;
    const int width = client.right;
    const int height = client.bottom;
    // Kept within the window: with a bar of 30 pixels in a window 20 high, top is 20 and the copy
    // below has height 0, never a negative one.
    const int top = std::clamp(GetNavBarHeight(), 0, height);
    // From here on there is no early return, so the buffer always reaches ReleaseBuffer.
    CDCState* buffer = dc->CreateBuffer(width, height);
    if (buffer == nullptr) return 1;

    const CAppOptions& options = Options();
    const DATE current = GetCurrentDate() != DATE_NONE ? GetCurrentDate() : Now();
    const DWORD first = cachedFirstDay.load(std::memory_order_relaxed);
    CDayItems* containers[kCells];
    // A day not filled leaves a null entry.
    for (int i = 0; i < kCells; ++i) containers[i] = FindFilledLocked(first + static_cast<DWORD>(i));
    const int display = static_cast<int>(options.month.display.GetCurrent());
    // The busy bar's colours are read only when the cells or the pane may draw it.
    if (display == MONTHDISPLAY_BUSYBAR || layout.previewShown) {
        CBusyBarStyle style;
        LoadBusyBarStyle(style);
        busyBar.SetStyle(style);
    }
    CMonthPaintFacts facts;
    facts.layout = &layout;
    facts.width = width;
    facts.height = height;
    facts.firstDay = first;
    facts.currentDay = DayNumber(current);
    facts.today = DayNumber(Now());
    facts.display = display;
    facts.firstDayOfWeek = static_cast<int>(options.month.firstDayOfWeek.GetCurrent() % 7);
    // True up to a width of 240 pixels.
    facts.narrowScreen = GetSystemMetrics(SM_CXSCREEN) < 241;
    facts.weekdayNames = CMonthPainter::ChooseWeekdayNames(static_cast<int>(options.month.smtwrfs.GetCurrent()),
                                                           facts.narrowScreen, layout.previewShown && !layout.portrait);
    facts.weekRule = static_cast<int>(options.cal.weekOne.GetCurrent());
    facts.weekRuleFirstDay = static_cast<int>(options.cal.firstDayOfWeek.GetCurrent());
    facts.dpiX = GetScreenDpiX() > 0 ? GetScreenDpiX() : 96;
    facts.dpiY = GetScreenDpiY() > 0 ? GetScreenDpiY() : 96;
    facts.containers = containers;
    CMonthPainter painter(*buffer, busyBar);
    // Painting also writes the cells' text, which is published below.
    painter.Paint(facts, &cellsText);

    const BOOL inGrid = facts.currentDay >= first && facts.currentDay < first + kCells;
    // Must come before the pane is drawn: the row heights used below are those of the rows it lays
    // out.
    UpdatePreviewLocked(facts.currentDay, inGrid);
    if (layout.previewShown && layout.list.bottom > layout.list.top) {
        // Whole rows only: the pane has no scroll bar, and a row cut at the
        // bottom reads as a broken one. It opens the day with all of them.
        RECT area = Inclusive(layout.list);
        // Both edges are inside the area, hence the added 1: from 100 to 149 there is room for 50
        // pixels.
        const int room = area.bottom - area.top + 1;
        int fits = 0;
        // Takes the height of the last row that still fits. With 50 pixels and rows ending at 20,
        // 38 and 56, fits is 38 and an area starting at 100 ends at 137. If even the first row is
        // too tall, fits stays 0 and the area is left whole, so the row is drawn cut.
        for (int i = 0; i < previewRows.GetCount() && previewRows.GetHeightUpTo(i) <= room; ++i)
            fits = previewRows.GetHeightUpTo(i);
        if (fits > 0) area.bottom = area.top + fits - 1;
        previewList.Paint(*buffer, &area);
    }
    // Below the navigation bar only: it is a window of its own.
    BitBlt(*dc, 0, top, width, height - top, *buffer, 0, top, SRCCOPY);
    dc->ReleaseBuffer();
    // The lock is still held here, which keeps these texts and the layout unchanged while they are
    // published.
    Publish(window, kCellsProperty, cellsText, publishedCells);
    Publish(window, kLayoutProperty, DescribeLayout(layout), publishedLayout);
    if (layout.previewShown) Publish(window, kPreviewProperty, previewText, publishedPreview);
    return 1;
}

// Copied under the lock, as the painter rewrites the text with each paint.
CeString CView_Month::GetCellsText() {
    CViewWorker::CLockGuard guard(GetWorker());
    return cellsText;
}

// This text comes from the loader, so it may describe days not painted yet.
CeString CView_Month::GetDaysText() {
    CViewWorker::CLockGuard guard(GetWorker());
    return daysText;
}

CeString CView_Month::GetPreviewText() {
    CViewWorker::CLockGuard guard(GetWorker());
    return previewText;
}

// --- Keys, taps and commands ---------------------------------------------

void CView_Month::PostToMain(UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted rather than sent, so the main window acts after the current key or tap has been dealt
    // with. Without a manager or main window the message is dropped.
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    if (main != nullptr) PostMessage(main, message, wParam, lParam);
}

void CView_Month::SwitchToToday() {
    // The selected day travels along in lParam.
    PostToMain(APPMSG_SWITCH_VIEW, VIEW_TODAY, static_cast<LPARAM>(DayNumber(GetCurrentDate())));
}

// Moves the selected day. With defer the grid is only repainted while an arrow key repeats, and a
// call with 0 days at the key's release makes up for the one reload owed.
void CView_Month::MoveBy(int days, BOOL defer) {
    if (days == 0) {
        // Set only when the grid itself moved; a move inside it owes no load.
        if (scrolled) {
            scrolled = FALSE;
            RequestReload();
            Invalidate();
        }
        UpdateTitle();
        return;
    }
    if (manager == nullptr) return;
    manager->AddDays(days);
    const DWORD current = DayNumber(GetCurrentDate());
    const DWORD first = GetFirstDay();
    if (current < first || current > first + kCells - 1) {
        // A load of the old grid stops; the reload of the new one follows
        // (at the key's release when deferred). A move inside the grid
        // leaves a load under way to finish.
        GetWorker().ClearTaken();
        scrolled = TRUE;
        // One week is enough, because the arrow keys move by at most 7 days. From a grid starting
        // at 100, going back 7 days from 103 gives 96; the grid then starts at 93 and holds it.
        const int step = days > 0 ? 7 : -7;
        {
            CViewWorker::CLockGuard guard(GetWorker());
            // Stored under the lock, so the first day does not change in the middle of a load or
            // paint that is holding it.
            cachedFirstDay.store(first + static_cast<DWORD>(step), std::memory_order_relaxed);
        }
        Invalidate();
        if (!defer) RequestReload();
    } else {
        Invalidate();
    }
    UpdateTitle();
}

void CView_Month::OnKeyDown(UINT virtualKey, LPARAM) {
    // Up and Down go by a week while the key is held, by a day when the
    // key came without being held (a key sent by a program).
    auto held = [](UINT key) { return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0; };
    switch (virtualKey) {
        case VK_RETURN: SwitchToToday(); break;
        case VK_LEFT: MoveBy(-1, TRUE); break;
        case VK_RIGHT: MoveBy(1, TRUE); break;
        case VK_UP: MoveBy(held(VK_UP) ? -7 : -1, TRUE); break;
        case VK_DOWN: MoveBy(held(VK_DOWN) ? 7 : 1, TRUE); break;
        default: return;
    }
    SetHandled(0);
}

void CView_Month::OnKeyUp(UINT virtualKey, LPARAM) {
    switch (virtualKey) {
        case VK_TSTAR: PostToMain(WM_COMMAND, CMD_TODAY, 0); break;
        case VK_TPOUND: PostToMain(WM_COMMAND, CMD_SETTINGS, 0); break;
        case VK_SPACE: TogglePreview(); break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        // The release of any arrow key ends the deferred move and requests its reload.
        case VK_DOWN: MoveBy(0, FALSE); break;
        default: return;
    }
    SetHandled(0);
}

// Remembers the cell under the stylus; EndTap acts on a cell only when the stylus lifts over the
// same one.
void CView_Month::BeginTap(int x, int y) { pressedCell = GetLayout().CellAt(x, y); }

void CView_Month::EndTap(int x, int y) {
    const CMonthLayout shown = GetLayout();
    const int pressed = pressedCell;
    // Cleared before any return, so no press carries over to the next tap.
    pressedCell = -1;
    // A tap on the pane opens the current day, wherever the press began.
    if (shown.previewShown && Contains(shown.preview, x, y)) {
        SwitchToToday();
        return;
    }
    const int cell = shown.CellAt(x, y);
    // Lifting outside the cells, or over another cell than the one pressed, does nothing.
    if (cell < 0 || cell != pressed || manager == nullptr) return;
    const DWORD day = GetFirstDay() + static_cast<DWORD>(cell);
    const DWORD current = DayNumber(GetCurrentDate());
    if (shown.previewShown && IsTouchScreen()) {
        // The first tap selects the day, a second one opens it.
        if (day == current) {
            SwitchToToday();
            return;
        }
        // Signed, since the tapped day may be the earlier one: day 109 from day 112 is a move of
        // -3, which unsigned numbers would turn into a huge one.
        manager->AddDays(static_cast<int>(day) - static_cast<int>(current));
        UpdateTitle();
        Invalidate();
        return;
    }
    // Without the pane, or without a touch screen, a single tap selects the day and opens it.
    manager->AddDays(static_cast<int>(day) - static_cast<int>(current));
    UpdateTitle();
    Invalidate();
    SwitchToToday();
}

void CView_Month::OnLButtonDown(UINT, int x, int y, POINT) {
    // The cell must be remembered before the gesture is recognised, because a recognised hold
    // clears it through OnNotify.
    BeginTap(x, y);
    // Modal until the stylus lifts or the hold is recognised; no lock held.
    if (IsTouchScreen()) RecognizeGesture(x, y, SHRG_NOTIFYPARENT);
    SetHandled(0);
}

void CView_Month::OnLButtonUp(UINT, int x, int y, POINT) {
    EndTap(x, y);
    SetHandled(0);
}

// Forgetting the pressed cell keeps the stylus lift after a long hold from opening the day.
void CView_Month::OnNotify(NMHDR*, HWND, UINT_PTR, UINT code) {
    // A day has no menu of its own.
    if (code == GN_CONTEXTMENU) pressedCell = -1;
}

void CView_Month::OnSetFocus(HWND) { UpdateTitle(); }

void CView_Month::OnSize(UINT, int, int) {
    // The bar is fitted first, since Layout places the grid below it.
    navBar.FitToParent();
    Layout();
    filterStatus.Reposition();
    Invalidate();
    SetHandled(0);
}

void CView_Month::OnInitMenuPopup(HMENU menu, int, BOOL) {
    // The marks as they are now; the menus were built with them already.
    const CAppOptions& options = Options();
    // Marks go by command, so in a popup that lacks an item the call has no effect.
    CheckMenuItem(menu, kCmdTogglePreview, MF_BYCOMMAND | (options.month.preview.IsOn() ? MF_CHECKED : MF_UNCHECKED));
    const UINT checked = CommandOfDisplay(static_cast<int>(options.month.display.GetCurrent()));
    if (checked != 0) CheckMenuRadioItem(menu, kCmdDisplayFirst, kCmdDisplayLast, checked, MF_BYCOMMAND);
    CheckMenuItem(menu, CMD_TOGGLE_SHOW_TASKS, MF_BYCOMMAND | (options.month.tasks.IsOn() ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, CMD_TOGGLE_NO_CATEGORIES, MF_BYCOMMAND | (NoCategories() ? MF_CHECKED : MF_UNCHECKED));
    SetHandled(0);
}

// Messages common to the views are tried first. The worker's own messages arrive here too, which
// brings its requests to the UI thread.
LRESULT CView_Month::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleViewMessage(message, wParam, lParam)) {
        SetHandled(1);
        return 0;
    }
    switch (message) {
        case kMsgReloadData: RequestReload(); break;
        case kMsgBusy: ShowWaitCursor(wParam != 0); break;
        case kMsgRequestDays:
            if (manager != nullptr)
                manager->RequestDayRange(static_cast<DATE>(static_cast<DWORD>(wParam)),
                                         static_cast<DATE>(static_cast<DWORD>(lParam)));
            break;
        case APPMSG_NAV_NEXT:
        case APPMSG_NAV_PREV: {
            if (manager == nullptr) break;
            const DATE current = GetCurrentDate();
            const DATE target = message == APPMSG_NAV_NEXT ? NextMonth(current) : PreviousMonth(current);
            manager->AddDays(static_cast<int>(DayNumber(target)) - static_cast<int>(DayNumber(current)));
            // A month step shows that month's grid, even where the old grid
            // held the day already.
            if (GridFirstDayFor(GetCurrentDate()) != GetFirstDay()) {
                SetGrid();
                Invalidate();
                RequestReload();
            } else {
                // The grid already fits, so this only updates the title and repaints.
                OnCurrentDateChanged(GetCurrentDate());
            }
            break;
        }
        case APPMSG_VIEW_RELOAD: Reload(); break;
        default: return 0;
    }
    SetHandled(1);
    return 0;
}

void CView_Month::OnCommand(int id, HWND control, int code) {
    if (RunSharedCommand(id, control, code)) return;
    if (OnViewCommand(static_cast<UINT>(id))) SetHandled(0);
}

// Tries the category commands first, then the display modes, then the two toggles. FALSE tells
// OnCommand that the command was not one of these.
BOOL CView_Month::OnViewCommand(UINT id) {
    CAppOptions& options = *ViewServices().options;
    if (OnCategoryCommand(id, NoCategories(), FALSE)) return TRUE;
    const int display = DisplayOfCommand(id);
    if (display >= 0) {
        SetDisplay(display);
        return TRUE;
    }
    switch (id) {
        case kCmdTogglePreview: TogglePreview(); return TRUE;
        case CMD_TOGGLE_SHOW_TASKS:
            options.month.tasks.SetCurrent(options.month.tasks.IsOn() ? 0 : 1);
            // Showing or hiding tasks needs the same steps as a changed filter: a new menu and all
            // days filled again.
            OnCategoryFilterChanged();
            return TRUE;
        default: return FALSE;
    }
}
