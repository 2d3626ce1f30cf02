/*
 * Draws the Month view into a device context from a finished layout and the facts of one paint.
 * Paint lays the backgrounds, then the header, week numbers and preview frame, and last the 42
 * cells, each of which passes its day's items to the code for the display mode. The layout
 * supplies the rectangles and icon places; colours come from the colour scheme and fonts from the
 * application's cache. Alongside the drawing, the cell methods can append a plain-text account of
 * a cell to a string, and a null string turns that off.
 */
#include "views/MonthPainter.h"

#include <algorithm>
#include <optional>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/CategoryTable.h"
#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "platform/crt.h"
#include "ui/ImageCache.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/DrawingHelpers.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"
#include "views/ViewServices.h"

namespace {

// The colour scheme must exist before a paint starts, as it is dereferenced unconditionally.
// Fonts, images and categories may be absent and are tested where they are used.
const CColorScheme& Colors() { return *ViewServices().colors; }

// Nothing here deletes the handle: it comes from the cache, and Paint keeps a painter scope open
// for as long as such handles are selected.
HFONT AppFont(int points, int style) {
    CFontCache* cache = ViewServices().appFonts;
    return cache != nullptr ? cache->GetFont(points, style) : nullptr;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
// An inverted rectangle counts as empty too, so the callers need no separate check for parts that
// got no room.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void Fill(HDC dc, const RECT& r, COLORREF color) {
    if (!IsEmptyRect(r)) FillSolidRect(dc, &r, color);
}

// Weekdays run from 0 for Sunday to 6 for Saturday, the same numbering as SYSTEMTIME's wDayOfWeek.
COLORREF WeekdayHeaderColor(int weekday) {
    if (weekday == 6) return Colors().monthHeaderSat.GetCurrent();
    if (weekday == 0) return Colors().monthHeaderSun.GetCurrent();
    return Colors().monthHeaderWeek.GetCurrent();
}

// Only the origin's top-left corner counts. It turns a rectangle relative to a cell's inner
// rectangle, such as the busy bar, into device coordinates.
RECT Offset(const RECT& r, const RECT& origin) {
    return RECT{r.left + origin.left, r.top + origin.top, r.right + origin.left, r.bottom + origin.top};
}

// The null test lives here so that drawing code can report its text without asking whether an
// account is wanted.
void AppendLine(CeString* line, const WCHAR* text) {
    if (line == nullptr) return;
    line->Append(u" ");
    line->Append(text);
}

}  // namespace

// An option from 1 to 3 is taken as it is; other values choose by room. A narrow screen with the
// pane beside the grid gives 1, either condition alone gives 2 and neither gives 3. PaintHeader
// draws the weekday's initial for 1, the short name for 2 and the abbreviation otherwise.
int CMonthPainter::ChooseWeekdayNames(int option, BOOL narrowScreen, BOOL previewBeside) {
    if (option >= 1 && option <= 3) return option;
    if (narrowScreen && previewBeside) return 1;
    if (narrowScreen || previewBeside) return 2;
    return 3;
}

// Three appointments and two tasks give "3/2", three appointments alone "3" and two tasks alone
// "-/2", where the dash keeps the number from being read as appointments. With neither the text is
// empty.
CeString CMonthPainter::CountText(int appointments, int tasks) {
    WCHAR text[32] = {};
    if (appointments > 0 && tasks > 0)
        swprintf(text, 32, u"%d/%d", appointments, tasks);
    else if (appointments > 0)
        swprintf(text, 32, u"%d", appointments);
    else if (tasks > 0)
        swprintf(text, 32, u"-/%d", tasks);
    return CeString(text);
}

// The box is taken by value because DrawText wants a writable rectangle. DT_NOPREFIX keeps an
// ampersand in a subject from turning into an underline.
void CMonthPainter::DrawTextIn(const WCHAR* text, RECT box, COLORREF color, UINT format) {
    if (text == nullptr || *text == 0 || IsEmptyRect(box)) return;
    SetTextColor(dc, color);
    DrawText(dc, text, -1, &box, format | DT_NOPREFIX);
}

void CMonthPainter::Paint(const CMonthPaintFacts& facts, CeString* cellsText) {
    const CMonthLayout& layout = *facts.layout;
    // Declared before the font guard below and therefore destroyed after it, so the scope is still
    // open when the guard ends.
    std::optional<CFontCache::CPainterScope> scope;
    if (ViewServices().appFonts != nullptr) scope.emplace(*ViewServices().appFonts);
    SetBkMode(dc, TRANSPARENT);
    // The whole grid gets the border colour and the cells are filled over it later; the gaps left
    // between them are the grid lines.
    Fill(dc, layout.grid, Colors().monthBorder.GetCurrent());
    Fill(dc, layout.header, Colors().monthHeaderBkgd.GetCurrent());
    PaintHeader(facts);
    PaintWeekNumbers(facts);
    PaintPreviewFrame(facts);
    if (cellsText != nullptr) cellsText->Release();
    // PaintCell draws the day numbers without selecting a font of its own, so it depends on this
    // one being selected throughout the loop.
    const CSelectGuard font(dc, AppFont(8, FONTSTYLE_BOLD_ALWAYS));
    for (int i = 0; i < CMonthLayout::kCells; ++i) {
        CeString line;
        PaintCell(facts, i, cellsText != nullptr ? &line : nullptr);
        // Each cell adds its line whether or not it has items, so the order of the lines follows
        // the order of the cells.
        if (cellsText != nullptr) {
            cellsText->Append(line);
            cellsText->Append(u"\n");
        }
    }
}

void CMonthPainter::PaintHeader(const CMonthPaintFacts& facts) {
    const CMonthLayout& layout = *facts.layout;
    if (IsEmptyRect(layout.header)) return;
    const CSelectGuard font(dc, AppFont(facts.dpiX > 191 ? 8 : 9, FONTSTYLE_BOLD));
    for (int column = 0; column < 7; ++column) {
        // With firstDayOfWeek 1 the columns give 1, 2, 3, 4, 5, 6, 0, which puts Sunday last.
        const int weekday = (facts.firstDayOfWeek + column) % 7;
        WCHAR name[32] = {};
        switch (facts.weekdayNames) {
            case 1: name[0] = GetWeekdayInitial(weekday); break;
            case 2: GetWeekdayShortName(weekday, name, 32); break;
            default: GetWeekdayAbbrev(weekday, name, 32); break;
        }
        // The box takes its sides from the first row of cells, because column widths can differ by
        // a pixel and an even split of the header would drift away from them.
        const RECT box = {layout.cells[column].left, layout.header.top, layout.cells[column].right,
                          layout.header.bottom};
        DrawTextIn(name, box, WeekdayHeaderColor(weekday), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The line under the names, doubled where a pixel is small.
    const int lines = ScaleMulDiv(1, facts.dpiX, 96) > 1 ? 2 : 1;
    const RECT line = {layout.header.left, layout.header.bottom - lines, layout.header.right, layout.header.bottom};
    Fill(dc, line, RGB(0, 0, 0));
}

void CMonthPainter::PaintWeekNumbers(const CMonthPaintFacts& facts) {
    const CMonthLayout& layout = *facts.layout;
    if (IsEmptyRect(layout.weekNumbers)) return;
    Fill(dc, layout.weekNumbers, Colors().monthHeaderBkgd.GetCurrent());
    const CSelectGuard font(dc, AppFont(8, FONTSTYLE_BOLD_ALWAYS));
    for (int row = 0; row < 6; ++row) {
        // A row is labelled with the week of its first day: row 2, for example, asks for the week
        // of firstDay + 14.
        const DATE first = static_cast<DATE>(facts.firstDay + static_cast<DWORD>(row * 7));
        WCHAR text[16] = {};
        swprintf(text, 16, u"%d", GetWeekNumber(facts.weekRule, facts.weekRuleFirstDay, first, 1, 1));
        const RECT box = {layout.weekNumbers.left, layout.cells[row * 7].top, layout.weekNumbers.right,
                          layout.cells[row * 7].bottom};
        DrawTextIn(text, box, Colors().monthHeaderWeek.GetCurrent(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CMonthPainter::PaintPreviewFrame(const CMonthPaintFacts& facts) {
    const CMonthLayout& layout = *facts.layout;
    if (!layout.previewShown) return;
    // Painted from back to front: what the list and title rows do not cover stays black and forms
    // the pane's dividing lines.
    Fill(dc, layout.preview, RGB(0, 0, 0));
    // The rows' own background, so that the room below the last whole row
    // is of a piece with them.
    Fill(dc, layout.list, Colors().monthBkgd.GetCurrent());
    Fill(dc, layout.title, Colors().monthHeaderBkgd.GetCurrent());
    // In portrait there is no second title row; the bar then shares the first one with the date.
    if (!layout.portrait) Fill(dc, layout.title2, Colors().monthHeaderBkgd.GetCurrent());

    const DATE current = static_cast<DATE>(facts.currentDay);
    WCHAR title[128] = {};
    // A pane beside the grid on a narrow screen has the least width for its title, so it gets the
    // short date.
    if (facts.narrowScreen && !layout.portrait)
        FormatShortDate(current, title, 128);
    else
        FormatLongDateAbbrev(current, title, 128);
    const int gap = ScaleMulDiv(2, facts.dpiX, 96);
    const COLORREF color = WeekdayHeaderColor(GetWeekday(current));
    const CSelectGuard font(dc, AppFont(8, FONTSTYLE_BOLD_ALWAYS));
    const CDayItems* day = nullptr;
    const CMonthPaintFacts& f = facts;
    // The current day may lie outside the 42 days on show. The range test guards the index, and
    // day stays null, which leaves the bar undrawn.
    if (f.currentDay >= f.firstDay && f.currentDay < f.firstDay + CMonthLayout::kCells)
        day = f.containers[f.currentDay - f.firstDay];
    RECT barBox{};
    // The date takes the left half of the title and the bar the right. With a title 240 wide and a
    // gap of 2, the text spans 2 to 120 and the bar 120 to 238.
    if (layout.portrait) {
        RECT left = layout.title;
        left.left += gap;
        left.right = layout.title.left + Width(layout.title) / 2;
        DrawTextIn(title, left, color, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        barBox = RECT{left.right, layout.title.top + gap, layout.title.right - gap, layout.title.bottom - gap};
    } else {
        DrawTextIn(title, layout.title, color, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        barBox = RECT{layout.title2.left + gap, layout.title2.top + gap, layout.title2.right - gap,
                      layout.title2.bottom - gap};
    }
    if (day != nullptr && !IsEmptyRect(barBox)) bar.Draw(dc, barBox, day);
}

void CMonthPainter::PaintCell(const CMonthPaintFacts& facts, int index, CeString* line) {
    const CMonthLayout& layout = *facts.layout;
    const DWORD dayNumber = facts.firstDay + static_cast<DWORD>(index);
    const DATE date = static_cast<DATE>(dayNumber);
    SYSTEMTIME when{};
    DateToSystemTime(date, when);
    SYSTEMTIME current{};
    DateToSystemTime(static_cast<DATE>(facts.currentDay), current);
    const BOOL selected = dayNumber == facts.currentDay;
    // The current day decides which month counts as the one shown; days of the neighbouring months
    // keep the alternate background.
    const BOOL inMonth = when.wMonth == current.wMonth && when.wYear == current.wYear;
    COLORREF background = Colors().monthBkgdAlt.GetCurrent();
    // The order of the tests is the precedence: selection hides the today colour, and today hides
    // the month colour.
    if (selected)
        background = Colors().monthBkgdSel.GetCurrent();
    else if (dayNumber == facts.today)
        background = Colors().monthBkgdToday.GetCurrent();
    else if (inMonth)
        background = Colors().monthBkgd.GetCurrent();
    Fill(dc, layout.cells[index], background);

    // Selection wins over the weekend colours here as well, but today has no date colour of its
    // own.
    COLORREF dateColor = Colors().monthDateWeek.GetCurrent();
    if (selected)
        dateColor = Colors().monthDateSel.GetCurrent();
    else if (when.wDayOfWeek == 6)
        dateColor = Colors().monthDateSat.GetCurrent();
    else if (when.wDayOfWeek == 0)
        dateColor = Colors().monthDateSun.GetCurrent();
    WCHAR number[8] = {};
    swprintf(number, 8, u"%d", when.wDay);
    DrawTextIn(number, layout.labels[index], dateColor, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // In the text account a selected 15th reads "15*".
    if (line != nullptr) {
        line->Append(number);
        if (selected) line->Append(u"*");
    }

    const CDayItems* day = facts.containers[index];
    // A day without a container still shows its background and number, so this test has to follow
    // the drawing of both.
    if (day == nullptr) return;
    const RECT& inner = layout.inner[index];
    switch (facts.display) {
        case MONTHDISPLAY_BUSYBAR:
            if (!IsEmptyRect(layout.busyBar)) bar.Draw(dc, Offset(layout.busyBar, inner), day);
            // An all-day entry is reported as busy even when IsBusy says no.
            if (day->IsBusy() || day->allDay) AppendLine(line, u"busy");
            break;
        case MONTHDISPLAY_COUNTS: {
            const CeString text = CountText(day->GetAppointmentCount(), day->GetTaskCount());
            // The guard ends with this case's block, so the small font is not left selected for
            // the next cell's number.
            const CSelectGuard font(dc, AppFont(6, FONTSTYLE_REGULAR));
            DrawTextIn(text, inner, RGB(0, 0, 0), DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
            if (!text.IsEmpty()) AppendLine(line, text);
            break;
        }
        case MONTHDISPLAY_CATEGORIES:
        case MONTHDISPLAY_ALLCATEGORIES: PaintCategories(facts, inner, *day, line); break;
        case MONTHDISPLAY_ITEMICONS: PaintItemIcons(facts, inner, *day, line); break;
        case MONTHDISPLAY_TEXT: PaintTextLines(facts, index, *day, line); break;
        default: break;
    }
}

// Fills the layout's places in a fixed order: the event mark for contacts, then the named
// categories, then the mark for items without one. When the places run out the rest is dropped, so
// the order decides what a crowded day still shows.
void CMonthPainter::PaintCategories(const CMonthPaintFacts& facts, const RECT& inner, const CDayItems& day,
                                    CeString* line) {
    const CMonthLayout& layout = *facts.layout;
    CCategoryTable* table = ViewServices().categories;
    const int size = layout.categoryIconSize;
    int drawn = 0;
    // An icon where the category has one, else a swatch of its colour.
    auto draw = [&](HICON icon, BOOL hasColor, COLORREF color, const WCHAR* name) {
        if (drawn >= layout.placeCount) return;
        const POINT place = layout.places[drawn];
        const int x = inner.left + place.x;
        const int y = inner.top + place.y;
        if (icon != nullptr) {
            DrawIconEx(dc, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
        } else if (hasColor) {
            // A black square with the colour one pixel inside it: a 9-pixel swatch has a 7-pixel
            // centre.
            Fill(dc, RECT{x, y, x + size, y + size}, RGB(0, 0, 0));
            Fill(dc, RECT{x + 1, y + 1, x + size - 1, y + size - 1}, color);
        } else {
            // A category with neither icon nor colour takes no place and adds no text, so the next
            // one moves up into its spot.
            return;
        }
        ++drawn;
        AppendLine(line, name);
    };
    int actual = 0;
    BOOL hasColor = FALSE;
    if (day.GetContactCount() > 0 && table != nullptr) {
        HICON icon = table->GetSpecialIcon(CCategoryTable::kSpecialEvent, size, &actual);
        const COLORREF color = table->GetSpecialColor(CCategoryTable::kSpecialEvent, 0, &hasColor);
        draw(icon, hasColor, color, u"_Event_");
    }
    CCategoryItemsVariable names;
    int uncategorised = 0;
    // Contacts are left out of this collection, since the event mark above already stands for
    // them.
    day.CollectCategories(names, FALSE, DAYKIND_APPOINTMENTS | DAYKIND_TASKS, &uncategorised);
    for (int i = 0; i < names.GetCount() && drawn < layout.placeCount && table != nullptr; ++i) {
        const WCHAR* name = names.GetItem(i);
        HICON icon = table->GetIconByName(name, size, &actual);
        const COLORREF color = table->GetColorByName(name, 0, &hasColor);
        draw(icon, hasColor, color, name);
    }
    if (uncategorised > 0 && table != nullptr) {
        HICON icon = table->GetSpecialIcon(CCategoryTable::kSpecialNoCategories, size, &actual);
        const COLORREF color = table->GetSpecialColor(CCategoryTable::kSpecialNoCategories, 0, &hasColor);
        draw(icon, hasColor, color, u"_NoCategories_");
    }
}

void CMonthPainter::PaintItemIcons(const CMonthPaintFacts& facts, const RECT& inner, const CDayItems& day,
                                   CeString* line) {
    const CMonthLayout& layout = *facts.layout;
    CImageCache* images = ViewServices().images;
    // The task icon may use place 1, so both places must exist before anything is drawn.
    if (layout.placeCount < 2) return;
    const int size = layout.itemIconSize;
    auto draw = [&](int icon, int place) {
        if (images == nullptr) return;
        int actual = 0;
        HICON handle = images->GetIcon(icon, size, &actual);
        if (handle == nullptr) return;
        DrawIconEx(dc, inner.left + layout.places[place].x, inner.top + layout.places[place].y, handle, size, size, 0,
                   nullptr, DI_NORMAL);
    };
    // The all-day, morning and afternoon icons are all drawn at place 0, one over the other. Tasks
    // go to place 1, or to place 0 if none of those applies. The flag follows the day's data, not
    // whether an icon was found.
    BOOL any = FALSE;
    if (day.allDay) {
        draw(NAMEDICON_ALLDAY, 0);
        AppendLine(line, u"all-day");
        any = TRUE;
    }
    if (day.IsBusyMorning()) {
        draw(NAMEDICON_MORNING, 0);
        AppendLine(line, u"morning");
        any = TRUE;
    }
    if (day.IsBusyAfternoon()) {
        draw(NAMEDICON_EVENING, 0);
        AppendLine(line, u"afternoon");
        any = TRUE;
    }
    if (day.GetTaskCount() > 0) {
        draw(NAMEDICON_TASK1, any ? 1 : 0);
        AppendLine(line, u"tasks");
    }
}

void CMonthPainter::PaintTextLines(const CMonthPaintFacts& facts, int index, const CDayItems& day, CeString* line) {
    const CMonthLayout& layout = *facts.layout;
    const RECT& inner = layout.inner[index];
    const RECT& label = layout.labels[index];
    const RECT right = {label.right, inner.top, inner.right, inner.bottom};
    const RECT below = {inner.left, label.bottom, inner.right, inner.bottom};
    // The larger of the two areas clear of the day number wins, and a tie goes to the right. For
    // an inner rectangle of 60 x 40 and a label of 14 x 12, right has 46 * 40 = 1840 and below 60
    // * 28 = 1680, so right is used.
    const RECT area = Width(right) * Height(right) >= Width(below) * Height(below) ? right : below;
    if (IsEmptyRect(area)) return;
    HFONT font = AppFont(4, FONTSTYLE_REGULAR);
    const CSelectGuard select(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The metrics start zeroed, so if they cannot be read the step is still 1 and y keeps
    // advancing.
    const int step = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
    int y = area.top;
    const WCHAR* noSubject = ViewText(IDS_NO_SUBJECT);
    bool first = true;
    auto put = [&](const WCHAR* text) {
        // Only whole lines are drawn. Once one does not fit, y stops moving and the later calls
        // return here too.
        if (y + step > area.bottom) return;
        DrawTextIn(text, RECT{area.left, y, area.right, y + step}, RGB(0, 0, 0),
                   DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
        y += step;
        if (line != nullptr) {
            // The bar goes only between entries, so the account of a 7th with two items reads "7
            // Lunch | Call".
            if (!first) line->Append(u" |");
            AppendLine(line, text);
            first = false;
        }
    };
    for (int i = 0; i < day.GetContactCount(); ++i) {
        if (const COutlookMobileContact* contact = day.GetContactAt(i)) put(contact->fileAs);
    }
    const DWORD dayNumber = facts.firstDay + static_cast<DWORD>(index);
    for (int i = 0; i < day.GetAppointmentCount(); ++i) {
        const COutlookMobileAppointment* appointment = day.GetAppointmentAt(i);
        if (appointment == nullptr) continue;
        const WCHAR* subject = appointment->subject.IsEmpty() ? noSubject : appointment->subject.c_str();
        // The time is given only on the day the appointment starts; its later days, like all-day
        // appointments, show the subject alone.
        if (!appointment->IsAllDay() && DayNumber(appointment->start) == dayNumber) {
            WCHAR time[32] = {};
            FormatCompactTime(appointment->start, time, 32, FALSE);
            WCHAR text[300] = {};
            swprintf(text, 300, u"%s:%s", time, subject);
            put(text);
        } else {
            put(subject);
        }
    }
    // Tasks come after contacts and appointments, so they are the first to be left out of a full
    // cell.
    for (int i = 0; i < day.GetTaskCount(); ++i) {
        const COutlookMobileTask* task = day.GetTaskAt(i);
        if (task != nullptr) put(task->subject.IsEmpty() ? noSubject : task->subject.c_str());
    }
}
