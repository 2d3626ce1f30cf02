// CBusyBarStyle: how a busy bar looks, built by the views and a settings
// preview from the options and colours.
#pragma once

#include "platform/types.h"

struct CBusyBarStyle {
    BOOL drawWhenEmpty = FALSE;  // draw the bar for a day with nothing marked
    BOOL enabled = FALSE;        // set by the style loader, not read when drawing
    int firstHour = 0;           // 0..23
    int hourCount = 24;
    BOOL separators = FALSE;  // 1-pixel lines between hours
    int workBegin = 8;        // hours; a range may wrap past midnight
    int workEnd = 17;
    int frameWidth = 1;  // pixels
    COLORREF busyColor = 0;
    COLORREF freeColor = 0;
    COLORREF outOfOfficeColor = 0;
    COLORREF tentativeColor = 0;
    COLORREF frameColor = 0;
    COLORREF backgroundColor = 0;
    COLORREF separatorColor = 0;
    COLORREF workHoursColor = 0;
};
