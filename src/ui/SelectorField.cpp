/*
 * Draws a selector's fields: a centred text and, for the focused field, a rounded highlight with
 * an arrow above and one below. PaintSelectorField draws the highlight first, then the arrows,
 * then the text on top; the caller says whether the device is a Smartphone, which selects the
 * arrow size. The text colour and background mode stay set in the DC afterwards, and the font is
 * whatever the caller selected.
 */
#include "ui/SelectorField.h"

#include "platform/user.h"
#include "ui/UiServices.h"
#include "utilities/DeviceInfo.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

// An arrow's shape in 96-dpi pixels: its height from tip to base, the
// height of its head, and the half widths of head and stem.
struct ArrowShape {
    int height;
    int headHeight;
    int headHalfWidth;
    int stemHalfWidth;
};
constexpr ArrowShape kTouchArrow{7, 5, 5, 2};
constexpr ArrowShape kSmartphoneArrow{4, 3, 3, 1};
constexpr int kArrowGap = 2;  // between a field and its arrows

// The seven points of an arrow whose tip lies `direction` (-1 up, +1 down)
// away from its base at (x, base).
void DrawArrow(HDC dc, int x, int base, int direction, const ArrowShape& shape) {
    // At 96 dpi a touch arrow pointing up from base 100 has its tip at 93 and the bottom of its
    // head at 98, which leaves 2 pixels of stem.
    const int tip = base + direction * ScaledY(shape.height);
    const int headBase = tip - direction * ScaledY(shape.headHeight);
    const int head = ScaledX(shape.headHalfWidth);
    const int stem = ScaledX(shape.stemHalfWidth);
    const POINT points[] = {{x, tip},         {x + head, headBase}, {x + stem, headBase}, {x + stem, base},
                            {x - stem, base}, {x - stem, headBase}, {x - head, headBase}};
    Polygon(dc, points, 7);
}

}  // namespace

bool SelectorOnSmartphone() {
    if (const CDeviceInfo* device = UiServices().device) return device->IsSmartphone() != FALSE;
    static const bool smartphone = CDeviceInfo().IsSmartphone() != FALSE;
    return smartphone;
}

void DrawFieldArrows(HDC dc, const RECT& field, bool smartphone) {
    RECT centred = field;
    // A field from 0 to 20 is taken as 0 to 21, which puts x at 10.
    if ((centred.right - centred.left) % 2 == 0) ++centred.right;
    const int x = (centred.left + centred.right) / 2;
    const ArrowShape& shape = smartphone ? kSmartphoneArrow : kTouchArrow;
    CSelectGuard brush(dc, GetStockObject(BLACK_BRUSH));
    CSelectGuard pen(dc, GetStockObject(BLACK_PEN));
    DrawArrow(dc, x, centred.top - ScaledY(kArrowGap), -1, shape);
    DrawArrow(dc, x, centred.bottom + ScaledY(kArrowGap), 1, shape);
}

void PaintSelectorField(HDC dc, const RECT& field, const WCHAR* text, bool focused, bool smartphone) {
    SetBkMode(dc, TRANSPARENT);
    if (focused) {
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        const ScopedBrush fill(CreateSolidBrush(highlight));
        const ScopedPen outline(CreatePen(PS_SOLID, 1, highlight));
        {
            // This block ends before the brush and pen are deleted, since GDI does not delete one
            // that is still selected into a DC.
            CSelectGuard brush(dc, fill.Get());
            CSelectGuard pen(dc, outline.Get());
            const int corner = (field.bottom - field.top) / 3;
            RoundRect(dc, field.left, field.top, field.right, field.bottom, corner, corner);
        }
        DrawFieldArrows(dc, field, smartphone);
    }
    SetTextColor(dc, focused ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0));
    RECT textRect = field;
    DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
