// The Week view's arithmetic, apart from any window so that it can be
// checked pixel by pixel: where the seven day boxes and the busy-bar strip
// go in the client area, the band, date, busy-bar and content rectangles
// inside one box, and how far an arrow key moves the selected day.
//
// Rectangles here hold their right and bottom edges (a box of x 0 to 119 is
// 120 pixels wide), as the painter fills them grown by one pixel.
#pragma once

#include "platform/types.h"

// "Week.Timeline": where the busy bars go.
constexpr int WEEKTIMELINE_NONE = 0;
constexpr int WEEKTIMELINE_TOP = 1;     // one strip for the selected day, above the boxes
constexpr int WEEKTIMELINE_BOTTOM = 2;  // one strip below the boxes
constexpr int WEEKTIMELINE_BOXES = 3;   // a bar in each day's band

// "Week.DatePos": where the band with the date runs.
constexpr int WEEKDATEPOS_TOP_LEFT = 0;
constexpr int WEEKDATEPOS_BOTTOM_RIGHT = 1;

struct CWeekLayoutInput {
    int width = 0;  // the client area
    int height = 0;
    int top = 0;             // where the boxes may begin (below a navigation bar)
    int dateLineHeight = 0;  // the date font's line height
    int stripPadding = 2;    // 2 pixels scaled vertically
    int timeline = WEEKTIMELINE_NONE;
    BOOL todayAtTop = FALSE;
    BOOL topDown = FALSE;
    int firstWeekday = 1;  // 0 Sunday .. 6 Saturday, the weekday of box 0
};

struct CWeekLayout {
    static constexpr int kDays = 7;
    RECT boxes[kDays]{};
    RECT strip{};  // empty without a strip
    BOOL hasStrip = FALSE;
};

// FALSE (and `out` untouched) when the client area is narrower than 50
// pixels: a view that narrow keeps its previous layout.
BOOL LayoutWeekBoxes(const CWeekLayoutInput& in, CWeekLayout& out);

// The box of the seven that holds the point; -1 outside every box.
int HitTestWeekBoxes(const CWeekLayout& layout, int x, int y);

struct CWeekBandMetrics {
    int dateLineHeight = 0;  // h
    int onePixelY = 1;       // one pixel scaled vertically
    int twoPixelsX = 2;      // two pixels scaled horizontally
    int insetX = 2;          // one pixel scaled horizontally, plus 1
    int dateWidth = 0;       // the widest date label, plus 1
    int leftWidth = 0;       // the band's date side and other side
    int rightWidth = 0;
    int screenWidth = 0;  // a box touching the screen's right edge widens its busy bar by a pixel
    int datePos = WEEKDATEPOS_TOP_LEFT;
};

// The band's two side widths from the date width and the small margin.
void SetWeekBandSides(CWeekBandMetrics& metrics, int smallMargin);

struct CWeekBoxParts {
    RECT band{};
    RECT date{};
    RECT busy{};
    RECT content{};
};

// The inner rectangles of box `index` (0 is the first day of the week).
CWeekBoxParts LayoutWeekBox(const RECT& box, int index, const CWeekBandMetrics& metrics);

struct CWeekNavigation {
    BOOL topDown = FALSE;
    BOOL navByWeek = FALSE;
    BOOL todayAtTop = FALSE;
};

// The days an arrow key (VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN) moves the
// selection from `current` in the week that starts on `first` (whole day
// numbers); 0 for any other key. The steps follow the weekday of the
// selected day, not its box: the boxes are laid out so that they agree.
int GetWeekStep(UINT virtualKey, DWORD current, DWORD first, const CWeekNavigation& navigation);
