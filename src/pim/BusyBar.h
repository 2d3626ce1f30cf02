// CBusyBar: draws a day's busy map as a bar of hours in the colours of the
// busy statuses. Each view's painter thread draws with its own bar.
#pragma once

#include "pim/BusyBarStyle.h"
#include "platform/gdi.h"
#include "utilities/ScopedHandle.h"

class CDayItems;

class CBusyBar {
public:
    CBusyBar() = default;
    CBusyBar(const CBusyBar&) = delete;
    CBusyBar& operator=(const CBusyBar&) = delete;

    // Copies the style and makes the four status brushes anew.
    void SetStyle(const CBusyBarStyle& style);
    const CBusyBarStyle& GetStyle() const { return style; }
    // Draws the bar centred in `rect`, as high as it. Nothing for a day with
    // nothing marked (unless the style says to), and nothing when the
    // rectangle is too narrow for one pixel per hour or there are no hours.
    void Draw(HDC dc, const RECT& rect, const CDayItems* items) const;
    // The brush of status 0 free, 1 tentative, 2 busy, 3 out of office; null
    // for another.
    HBRUSH GetStatusBrush(int status) const;

    // How a bar of `hourCount` hours fits `width` pixels: the pixels per hour
    // (0: it does not fit), the cells per hour and their width.
    struct Layout {
        int hours = 0;
        int pixelsPerHour = 0;
        int cellsPerHour = 0;
        int cellWidth = 0;
        int fixedWidth = 0;
        int barWidth = 0;
    };
    static Layout ComputeLayout(const CBusyBarStyle& style, int width, int onePixel);
    // Whether the hour is within the work hours (which may wrap midnight).
    static BOOL IsWorkHour(const CBusyBarStyle& style, int hour);

private:
    CBusyBarStyle style;
    // Made by SetStyle; empty before.
    ScopedBrush busyBrush;
    ScopedBrush freeBrush;
    ScopedBrush outOfOfficeBrush;
    ScopedBrush tentativeBrush;
};
