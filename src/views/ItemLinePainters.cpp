/*
 * Paints an appointment, a task or a contact's event as one run of icons and text on the caller's
 * DC. The painters take the icon size from the line's height and move a pen position x from left
 * to right. The icons that trail the text are collected and measured before it, so a long text
 * gives way to them. State icons are chosen here, while marks and categories of appointments and
 * tasks come from GetAppointmentIcons and GetTaskIcons with state switched off, which keeps an
 * icon from showing twice. Options, colours and image caches are reached through ViewServices(),
 * and nothing is kept between calls.
 */
#include "views/ItemLinePainters.h"

#include <algorithm>
#include <vector>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "platform/crt.h"
#include "ui/ImageCache.h"
#include "utilities/DateText.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"
#include "views/ItemColors.h"
#include "views/ItemIcons.h"
#include "views/ViewServices.h"

namespace {

// DT_VCENTER takes effect just with DT_SINGLELINE, so the two belong together. DT_NOPREFIX keeps
// an ampersand in a subject as typed instead of underlining the letter after it.
constexpr UINT kLineFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
// Size of the marks arrays. An appointment takes its state icons, two at most, off this number, so
// 14 places or more remain for marks and categories.
constexpr int kMaxLineIcons = 16;

// Draws icons from `x` on, centred in the line's height, each followed by
// the icon gap; the new x.
int DrawIconRun(HDC dc, const HICON* icons, int count, int iconSize, int x, const RECT& rect) {
    // IconRunWidth has to count the same gap, or the room set aside for trailing icons no longer
    // matches what is drawn.
    const int gap = ScaledX(1) + 1;
    for (int i = 0; i < count; ++i) {
        // A line from 10 to 30 with 18-pixel icons gives y = 10 + (20 - 18) / 2 = 11. An icon
        // taller than the line starts at the line's top instead of above it.
        int y = rect.top + (rect.bottom - rect.top - iconSize) / 2;
        if (y < rect.top) y = rect.top;
        // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size; iconSize
        // sets the position and the step, not the drawn size.
        DrawIconEx(dc, x, y, icons[i], 0, 0, 0, nullptr, DI_NORMAL);
        x += iconSize + gap;
    }
    return x;
}

// Counts the gap after the last icon too, as DrawIconRun does: with ScaledX(1) at 1, three icons
// of 16 take 3 * 18 = 54 pixels.
int IconRunWidth(int count, int iconSize) { return count * (iconSize + ScaledX(1) + 1); }

// Null without an image cache. Callers test the handle before they store or draw it, so a missing
// icon leaves no hole in the run.
HICON NamedIcon(int icon, int size) {
    CImageCache* images = ViewServices().images;
    int actual = 0;
    return images != nullptr ? images->GetIcon(icon, size, &actual) : nullptr;
}

// The zeroed size makes a failed measurement count as width 0, which DrawLineText then treats as
// nothing to draw.
int TextWidth(HDC dc, const WCHAR* text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text, static_cast<int>(wcslen(text)), &size);
    return size.cx;
}

// An empty or reversed span draws nothing, so callers may pass a text width already cut to 0. The
// colour stays set on the DC afterwards.
void DrawLineText(HDC dc, const WCHAR* text, int left, int right, const RECT& rect, COLORREF color, UINT extra = 0) {
    if (right <= left) return;
    RECT box = {left, rect.top, right, rect.bottom};
    SetTextColor(dc, color);
    DrawText(dc, text, -1, &box, kLineFormat | extra);
}

}  // namespace

// Works on day numbers with the time as fraction: 100.5 to 102.0 gives 101, 100.5 to 102.25 gives
// 102. With start and end both 102.0 the first test fails and the result stays 102, so it does not
// fall before the start.
DWORD LastCoveredDay(DATE start, DATE end) {
    const DWORD endDay = DayNumber(end);
    if (end > start && static_cast<DATE>(endDay) == end && endDay > DayNumber(start)) return endDay - 1;
    return endDay;
}

// From 100.5 to 103.0 the last covered day is 102, so 100 is first, 101 middle and 102 last. A day
// outside the span is taken as the nearer end, and an end before the start counts as single.
SpanDay GetSpanDay(const COutlookMobileAppointment& appointment, DATE day) {
    const DWORD first = DayNumber(appointment.start);
    const DWORD last = LastCoveredDay(appointment.start, appointment.end);
    if (first >= last) return SpanDay::single;
    const DWORD shown = DayNumber(day);
    if (shown <= first) return SpanDay::first;
    if (shown >= last) return SpanDay::last;
    return SpanDay::middle;
}

// Draws the indicator bar, time part, state icons, subject with location, then marks, each step
// starting at the x the one before it left. All-day appointments have no time part and centre
// their text.
void PaintAppointmentLine(const COutlookMobileAppointment& appointment, const CLinePaint& paint, HDC dc,
                          const RECT& rect) {
    const CAppOptions& options = *ViewServices().options;
    const int iconSize = rect.bottom - rect.top - 2;
    const int partGap = ScaledX(2);
    const DATE now = paint.now != DATE_NONE ? paint.now : Now();
    // Compares with the start of today, not the current moment: at 200.6 an end of 200.0 has
    // ended, while 200.4 has not and still shows its reminder.
    const BOOL ended = appointment.end <= static_cast<DATE>(DayNumber(now));
    SetBkMode(dc, TRANSPARENT);

    // The pen starts at the left edge of this copy as it stands after the bar; rect itself stays
    // whole for the vertical centring and the right edge.
    RECT row = rect;
    DrawIndicatorBar(appointment, dc, row);
    int x = row.left;

    // The state icons come right after the time part; they decide whether
    // the start time needs a blank after it.
    std::vector<HICON> state;
    if (!paint.noIndicators) {
        if (appointment.HasFlag(ITEMFLAG_REMINDER) && !ended && options.icon.reminder.IsOn())
            if (HICON icon = NamedIcon(NAMEDICON_REMINDER, iconSize)) state.push_back(icon);
        if (appointment.HasFlag(ITEMFLAG_RECURRING) && options.icon.recurring.IsOn()) {
            const int which = appointment.HasFlag(ITEMFLAG_ALTRECURRENCE) ? NAMEDICON_RECUREND : NAMEDICON_RECUR;
            if (HICON icon = NamedIcon(which, iconSize)) state.push_back(icon);
        }
    }

    const COLORREF secondary = GetAppointmentSecondaryColor(appointment, now);
    if (!appointment.IsAllDay()) {
        WCHAR time[64] = {};
        HICON spanIcon = nullptr;
        BOOL timeFirst = TRUE;
        // A middle day has no time, just its icon. The last day shows the end time and puts its
        // icon in front, the first day shows the start time with the icon behind it.
        switch (GetSpanDay(appointment, paint.day)) {
            case SpanDay::single:
                FormatTimeShortAmPm(appointment.start, time, 64);
                if (state.empty()) wcscat(time, u" ");
                break;
            case SpanDay::first:
                FormatTimeShortAmPm(appointment.start, time, 64);
                spanIcon = NamedIcon(NAMEDICON_MDAY1, iconSize);
                break;
            case SpanDay::middle: spanIcon = NamedIcon(NAMEDICON_MDAY2, iconSize); break;
            case SpanDay::last:
                FormatTimeShortAmPm(appointment.end, time, 64);
                spanIcon = NamedIcon(NAMEDICON_MDAY3, iconSize);
                timeFirst = FALSE;
                break;
        }
        if (!timeFirst && spanIcon != nullptr) x = DrawIconRun(dc, &spanIcon, 1, iconSize, x, rect);
        if (time[0] != 0) {
            const int width = TextWidth(dc, time);
            DrawLineText(dc, time, x, x + width, rect, secondary);
            x += width + partGap;
        }
        if (timeFirst && spanIcon != nullptr) x = DrawIconRun(dc, &spanIcon, 1, iconSize, x, rect);
    }
    if (!state.empty()) x = DrawIconRun(dc, state.data(), static_cast<int>(state.size()), iconSize, x, rect);

    // Marks and categories after the text, which gives up room to them.
    CItemIconRequest request;
    request.withState = FALSE;
    request.maxCategoryIcons = paint.maxCategoryIcons;
    // Passes on the resolved time rather than paint.now, so the marks and the text colours judge
    // the appointment by one moment.
    request.now = now;
    request.linkKinds = paint.linkKinds;
    request.noIndicators = paint.noIndicators;
    HICON marks[kMaxLineIcons];
    const int markCount = GetAppointmentIcons(appointment, request, iconSize, marks,
                                              kMaxLineIcons - static_cast<int>(state.size()), nullptr);

    CeString text = appointment.subject.IsEmpty() ? CeString(ViewText(IDS_NO_SUBJECT)) : appointment.subject;
    if (!appointment.location.IsEmpty()) {
        text.Append(u" (");
        text.Append(appointment.location);
        text.Append(u")");
    }
    const int marksWidth = markCount > 0 ? partGap + IconRunWidth(markCount, iconSize) : 0;
    const int room = rect.right - x - marksWidth;
    int textWidth = TextWidth(dc, text);
    // With 100 pixels left, a text of 140 is cut to 100. When icons have used up the line, room is
    // negative and the width becomes 0.
    if (textWidth > room) textWidth = room > 0 ? room : 0;
    const COLORREF color = GetAppointmentTextColor(appointment, now);
    if (appointment.IsAllDay()) {
        // Centred in the room the line has left.
        DrawLineText(dc, text, x, x + (room > 0 ? room : 0), rect, color, DT_CENTER);
        // DrawText centres the text without telling where it ended, so that is worked out again
        // for the marks. With x 20, room 100 and text 60, the text runs from 40 to 100 and x
        // becomes 100.
        const int centred = x + ((room > 0 ? room : 0) - textWidth) / 2;
        x = centred + textWidth;
    } else {
        DrawLineText(dc, text, x, x + textWidth, rect, color);
        x += textWidth;
    }
    if (markCount > 0) DrawIconRun(dc, marks, markCount, iconSize, x + partGap, rect);
}

// Check box, state icons, subject, then marks. The box and the reminder follow `complete` rather
// than the task's own state, so both change as soon as the caller shows a toggle.
void PaintTaskLine(const COutlookMobileTask& task, BOOL complete, const CLinePaint& paint, HDC dc, const RECT& rect,
                   RECT* checkBox) {
    const CAppOptions& options = *ViewServices().options;
    const int iconSize = rect.bottom - rect.top - 2;
    const int partGap = ScaledX(2);
    const DATE now = paint.now != DATE_NONE ? paint.now : Now();
    SetBkMode(dc, TRANSPARENT);
    int x = rect.left;
    // Cleared first, so a caller that reuses its rectangle does not keep an old box when the icon
    // cannot be had.
    if (checkBox != nullptr) *checkBox = RECT{};

    if (HICON box = NamedIcon(complete ? NAMEDICON_TASK1 : NAMEDICON_TASK0, iconSize)) {
        // As tall as the line but without the gap after the icon, so a hit test can use it as it
        // is.
        if (checkBox != nullptr) *checkBox = RECT{x, rect.top, x + iconSize, rect.bottom};
        x = DrawIconRun(dc, &box, 1, iconSize, x, rect);
    }
    std::vector<HICON> state;
    auto add = [&](int which) {
        if (HICON icon = NamedIcon(which, iconSize)) state.push_back(icon);
    };
    if (options.icon.priority.IsOn()) {
        if (task.importance == IMPORTANCE_HIGH) {
            add(NAMEDICON_TASKHI);
        } else if (task.importance == IMPORTANCE_LOW) {
            add(NAMEDICON_TASKLOW);
        } else if (paint.showNormalImportance) {
            add(NAMEDICON_NORMALPRIORITY);
        }
    }
    // A task whose start and due date fall on one day gets no span icon. With start 100 and due
    // 103, day 100 shows the first icon, 103 the last and any other day the middle one.
    if (task.startDate != DATE_NONE && DayNumber(task.startDate) != DayNumber(task.dueDate)) {
        const DWORD day = DayNumber(paint.day != DATE_NONE ? paint.day : now);
        if (day == DayNumber(task.startDate)) {
            add(NAMEDICON_MDAY1);
        } else if (day == DayNumber(task.dueDate)) {
            add(NAMEDICON_MDAY3);
        } else {
            add(NAMEDICON_MDAY2);
        }
    }
    if (task.HasFlag(ITEMFLAG_REMINDER) && !complete && options.icon.reminder.IsOn()) add(NAMEDICON_REMINDER);
    if (task.HasFlag(ITEMFLAG_RECURRING) && options.icon.recurring.IsOn()) add(NAMEDICON_RECUR);
    if (!state.empty()) x = DrawIconRun(dc, state.data(), static_cast<int>(state.size()), iconSize, x, rect);

    CItemIconRequest request;
    request.withState = FALSE;
    request.maxCategoryIcons = paint.maxCategoryIcons;
    request.now = now;
    request.linkKinds = paint.linkKinds;
    HICON marks[kMaxLineIcons];
    const int markCount = GetTaskIcons(task, request, iconSize, marks, kMaxLineIcons, nullptr);

    const CeString text = task.subject.IsEmpty() ? CeString(ViewText(IDS_NO_SUBJECT)) : task.subject;
    const int marksWidth = markCount > 0 ? partGap + IconRunWidth(markCount, iconSize) : 0;
    // Marks are taken off before the text is measured against the rest; since a task's text is
    // left-aligned, they follow directly where it ends.
    const int room = rect.right - x - marksWidth;
    int textWidth = TextWidth(dc, text);
    if (textWidth > room) textWidth = room > 0 ? room : 0;
    DrawLineText(dc, text, x, x + textWidth, rect, GetTaskTextColor(task, paint.day));
    if (markCount > 0) DrawIconRun(dc, marks, markCount, iconSize, x + textWidth + partGap, rect);
}

void PaintContactEventLine(const COutlookMobileContact& contact, const CLinePaint& paint, HDC dc, const RECT& rect) {
    const CViewServices& services = ViewServices();
    const int iconSize = rect.bottom - rect.top - 2;
    const int partGap = ScaledX(2);
    SetBkMode(dc, TRANSPARENT);

    SYSTEMTIME day{};
    DateToSystemTime(paint.day != DATE_NONE ? paint.day : Now(), day);
    CeString caption;
    contact.FormatEventCaption(TRUE, day, caption, 4, ViewText(IDS_BIRTHDAY_YEARS), ViewText(IDS_ANNIVERSARY_YEARS));

    COLORREF color = services.colors->contactEvent.GetCurrent();
    HICON eventIcon = nullptr;
    // The special event entry of the category table overrides the scheme's colour if it has one,
    // and supplies the icon. Without a table or such an icon, the scheme's colour and the named
    // event icon remain.
    if (services.categories != nullptr) {
        BOOL has = FALSE;
        const COLORREF eventColor = services.categories->GetSpecialColor(CCategoryTable::kSpecialEvent, 0, &has);
        if (has) color = eventColor;
        int actual = 0;
        eventIcon = services.categories->GetSpecialIcon(CCategoryTable::kSpecialEvent, iconSize, &actual);
    }
    if (eventIcon == nullptr) eventIcon = NamedIcon(NAMEDICON_EVENT, iconSize);

    // The request is capped at the array's size: a setting of 20 asks for 12 icons.
    HICON categories[kMaxCategoryIcons];
    const int categoryCount = paint.maxCategoryIcons > 0
                                  ? GetCategoryIcons(contact, iconSize, categories,
                                                     std::min(paint.maxCategoryIcons, kMaxCategoryIcons), nullptr)
                                  : 0;

    // Icon, text and category icons as one group, centred when it is
    // narrower than the line.
    const int iconWidth = eventIcon != nullptr ? IconRunWidth(1, iconSize) : 0;
    const int categoriesWidth = categoryCount > 0 ? partGap + IconRunWidth(categoryCount, iconSize) : 0;
    const int width = rect.right - rect.left;
    int textWidth = TextWidth(dc, caption);
    const int room = width - iconWidth - categoriesWidth;
    if (textWidth > room) textWidth = room > 0 ? room : 0;
    // In a line of 200, an icon of 18, text of 60 and categories of 22 make a group of 100 that
    // starts 50 from the left. A text that had to be cut fills the line, so the group then starts
    // at its left edge.
    const int group = iconWidth + textWidth + categoriesWidth;
    int x = rect.left + (group < width ? (width - group) / 2 : 0);
    if (eventIcon != nullptr) x = DrawIconRun(dc, &eventIcon, 1, iconSize, x, rect);
    DrawLineText(dc, caption, x, x + textWidth, rect, color);
    x += textWidth;
    if (categoryCount > 0) DrawIconRun(dc, categories, categoryCount, iconSize, x + partGap, rect);
}
