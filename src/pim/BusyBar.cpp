/*
 * Paints a day's hours as a row of cells, each in the colour of its busy status. Draw first has
 * ComputeLayout turn the available width into whole pixels per hour and cells per hour, then asks
 * the day's items about each cell and paints from left to right. Marked cells use the status
 * brushes that SetStyle makes, so SetStyle has to run before they can show. All other areas are
 * filled with a brush made for that one fill.
 */
#include "pim/BusyBar.h"

#include "pim/DayItems.h"
#include "platform/kernel.h"

namespace {

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    if (right <= left || bottom <= top) return;
    const ScopedBrush brush(CreateSolidBrush(color));
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush.Get());
}

void FillWith(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    // Without a brush, as for an unknown status or before SetStyle, the area keeps what was
    // painted there before.
    if (right <= left || bottom <= top || !brush) return;
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

}  // namespace

void CBusyBar::SetStyle(const CBusyBarStyle& newStyle) {
    style = newStyle;
    // Each old brush goes as its new one takes its place.
    busyBrush.Reset(CreateSolidBrush(style.busyColor));
    freeBrush.Reset(CreateSolidBrush(style.freeColor));
    outOfOfficeBrush.Reset(CreateSolidBrush(style.outOfOfficeColor));
    tentativeBrush.Reset(CreateSolidBrush(style.tentativeColor));
}

HBRUSH CBusyBar::GetStatusBrush(int status) const {
    switch (status) {
        case 0: return freeBrush.Get();
        case 1: return tentativeBrush.Get();
        case 2: return busyBrush.Get();
        case 3: return outOfOfficeBrush.Get();
        default: return nullptr;
    }
}

BOOL CBusyBar::IsWorkHour(const CBusyBarStyle& s, int hour) {
    if (s.workBegin < s.workEnd) return s.workBegin <= hour && hour < s.workEnd;
    // A range over midnight is the two ends of the day: with 22 to 6, hours 23 and 5 are inside
    // and 6 is not. Equal limits mean no work hours at all.
    if (s.workBegin > s.workEnd) return hour < s.workEnd || hour >= s.workBegin;
    return FALSE;
}

CBusyBar::Layout CBusyBar::ComputeLayout(const CBusyBarStyle& s, int width, int onePixel) {
    Layout layout;
    // The width that hours cannot use: both frame sides, the noon line of onePixel + 1, and the
    // separators. 24 hours have 23 gaps, one of them taken by the noon line, which leaves 22
    // separators.
    layout.fixedWidth = onePixel + 2 * s.frameWidth + 1 + (s.separators && s.hourCount > 2 ? s.hourCount - 2 : 0);
    const int left = width - layout.fixedWidth;
    // Too narrow for a pixel per hour, or no hours at all: nothing fits.
    if (left < 1 || s.hourCount < 1) return layout;
    layout.hours = s.hourCount < left ? s.hourCount : left;
    int t = left / layout.hours;
    // An even width lets the hour split into half-hour or quarter cells. For 24 hours in 200
    // pixels with separators, frame 1 and onePixel 1, fixedWidth is 26, 174 / 24 gives 7, and this
    // makes it 6: two cells of 3 pixels, in a bar of 170.
    if (t > 4 && (t % 2) == 1) --t;
    layout.pixelsPerHour = t;
    if (t % 4 == 0) {
        layout.cellsPerHour = 4;
    } else if (t % 2 == 0) {
        layout.cellsPerHour = 2;
    } else {
        layout.cellsPerHour = 1;
    }
    layout.cellWidth = t / layout.cellsPerHour;
    layout.barWidth = layout.fixedWidth + layout.hours * t;
    return layout;
}

void CBusyBar::Draw(HDC dc, const RECT& rect, const CDayItems* items) const {
    if (!dc) return;
    // Null items pass this test, so the bar is then drawn with its work hours alone, whatever
    // drawWhenEmpty says.
    if (items && !items->IsBusy() && !style.drawWhenEmpty) return;
    const int onePixel = MulDiv(1, GetDeviceCaps(dc, LOGPIXELSX), 96);
    const Layout layout = ComputeLayout(style, rect.right - rect.left, onePixel);
    if (layout.pixelsPerHour < 1) return;

    const int left = rect.left + (rect.right - rect.left - layout.barWidth) / 2;
    const int right = left + layout.barWidth;
    const int frame = style.frameWidth;
    // The whole bar is filled in the frame colour and its inside painted over, which leaves the
    // border standing.
    Fill(dc, left, rect.top, right, rect.bottom, style.frameColor);
    const int insideTop = rect.top + frame, insideBottom = rect.bottom - frame;
    Fill(dc, left + frame, insideTop, right - frame, insideBottom, style.backgroundColor);

    int x = left + frame;
    for (int i = 0; i < layout.hours; ++i) {
        const int hour = style.firstHour + i;
        for (int c = 0; c < layout.cellsPerHour; ++c) {
            int status = 0;
            BOOL marked = FALSE;
            if (items) {
                if (layout.cellsPerHour == 4) {
                    marked = items->GetQuarterStatus(hour, c * 15, &status);
                } else if (layout.cellsPerHour == 2) {
                    marked = items->GetHalfHourStatus(hour, c * 30, &status);
                } else {
                    marked = items->GetHourStatus(hour, &status);
                }
            }
            const int cellLeft = x + c * layout.cellWidth;
            if (marked) {
                FillWith(dc, cellLeft, insideTop, cellLeft + layout.cellWidth, insideBottom, GetStatusBrush(status));
            } else if (IsWorkHour(style, hour % 24)) {
                Fill(dc, cellLeft, insideTop, cellLeft + layout.cellWidth, insideBottom, style.workHoursColor);
            }
        }
        x += layout.pixelsPerHour;
        // The noon line follows hour 11 and replaces the separator there; x must advance by just
        // the widths ComputeLayout reserved.
        if (hour == 11) {
            Fill(dc, x, insideTop, x + onePixel + 1, insideBottom, style.frameColor);
            x += onePixel + 1;
        } else if (style.separators && i < layout.hours - 1) {
            Fill(dc, x, insideTop, x + 1, insideBottom, style.separatorColor);
            x += 1;
        }
    }

    // Painted last, so that the all-day band covers the top third of the hour cells.
    if (items && items->allDay) {
        const int third = (insideBottom - insideTop) / 3;
        FillWith(dc, left + frame, insideTop, right - frame, insideTop + third, GetStatusBrush(items->allDayStatus));
        Fill(dc, left + frame, insideTop + third, right - frame, insideTop + third + frame, style.frameColor);
    }
}
