/*
 * Builds the stock pens, brushes, fonts, palette and bitmap in one go on first use, and the system
 * colour brushes one by one as they are asked for. Both kinds are entered in ObjectTable and also
 * held here by pointers that are never freed, so they stay valid while the process exits. Get and
 * the named accessors read the same Stock, whose array order must match the platform's index
 * constants. SysColor is a plain table lookup, and SysColorBrush relies on it to validate the
 * index.
 */
#include "gdi/StockObjects.h"

#include <array>
#include <cstring>
#include <mutex>

#include "device/Device.h"
#include "gdi/ObjectTable.h"

namespace pal::gdi {

namespace {

// The device's system colours (Windows Mobile's default scheme).
constexpr COLORREF kSysColors[] = {
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_SCROLLBAR
    RGB(0x00, 0x80, 0x80),  // COLOR_BACKGROUND
    RGB(0x31, 0x6A, 0xC5),  // COLOR_ACTIVECAPTION
    RGB(0x80, 0x80, 0x80),  // COLOR_INACTIVECAPTION
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_MENU
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_WINDOW
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWFRAME
    RGB(0x00, 0x00, 0x00),  // COLOR_MENUTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_CAPTIONTEXT
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_ACTIVEBORDER
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_INACTIVEBORDER
    RGB(0x80, 0x80, 0x80),  // COLOR_APPWORKSPACE
    RGB(0x31, 0x6A, 0xC5),  // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_HIGHLIGHTTEXT
    RGB(0xD6, 0xD3, 0xCE),  // COLOR_BTNFACE
    RGB(0x80, 0x80, 0x80),  // COLOR_BTNSHADOW
    RGB(0x80, 0x80, 0x80),  // COLOR_GRAYTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_BTNTEXT
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNHIGHLIGHT
    RGB(0x00, 0x00, 0x00),  // COLOR_3DDKSHADOW
    RGB(0xD6, 0xD3, 0xCE),  // COLOR_3DLIGHT
    RGB(0x00, 0x00, 0x00),  // COLOR_INFOTEXT
    RGB(0xFF, 0xFF, 0xE1),  // COLOR_INFOBK
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_STATIC
    RGB(0x00, 0x00, 0x00),  // COLOR_STATICTEXT
    RGB(0x6B, 0x9B, 0xE6),  // COLOR_GRADIENTACTIVECAPTION
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_GRADIENTINACTIVECAPTION
};
// Derived from the table, so a colour added at its end is picked up by the range check and by the
// brush cache. Entries are found by position and must stay in COLOR_* order.
constexpr int kSysColorCount = static_cast<int>(sizeof(kSysColors) / sizeof(kSysColors[0]));

// The twenty static colours of the platform's default palette.
constexpr COLORREF kDefaultPalette[] = {
    RGB(0, 0, 0),          RGB(0x80, 0, 0),       RGB(0, 0x80, 0),       RGB(0x80, 0x80, 0),    RGB(0, 0, 0x80),
    RGB(0x80, 0, 0x80),    RGB(0, 0x80, 0x80),    RGB(0xC0, 0xC0, 0xC0), RGB(0xC0, 0xDC, 0xC0), RGB(0xA6, 0xCA, 0xF0),
    RGB(0xFF, 0xFB, 0xF0), RGB(0xA0, 0xA0, 0xA4), RGB(0x80, 0x80, 0x80), RGB(0xFF, 0, 0),       RGB(0, 0xFF, 0),
    RGB(0xFF, 0xFF, 0),    RGB(0, 0, 0xFF),       RGB(0xFF, 0, 0xFF),    RGB(0, 0xFF, 0xFF),    RGB(0xFF, 0xFF, 0xFF),
};

LOGFONTW DeviceFont(int points) {
    LOGFONTW lf{};
    int dpi = Device::Current().GetProfile().dpi;
    // A negative height asks for a character height without internal leading. Adding 36, half of
    // 72, rounds to the nearest pixel: at 96 dpi, 9 points give 900 / 72 = 12 and 8 points give
    // 804 / 72 = 11.
    lf.lfHeight = -((points * dpi + 36) / 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const char16_t face[] = u"Tahoma";
    // sizeof(face) counts bytes and includes the terminator.
    std::memcpy(lf.lfFaceName, face, sizeof(face));
    return lf;
}

// Enters the object in the handle table and returns the same pointer, so that creating and storing
// it fit in one expression.
template <typename T>
std::shared_ptr<T> Register(std::shared_ptr<T> object) {
    ObjectTable::Insert(object, true);
    return object;
}

// Brushes run from white to black with the null brush last; pens are white, black, null. Get and
// the accessors index by these positions.
struct Stock {
    std::shared_ptr<Brush> brushes[6];
    std::shared_ptr<Pen> pens[3];
    std::shared_ptr<Font> systemFont;
    std::shared_ptr<Font> guiFont;
    std::shared_ptr<Palette> palette;
    std::shared_ptr<Bitmap> bitmap;
};

const Stock& TheStock() {
    // A function-local static is initialised once even when several threads arrive together, and
    // it works before main, whatever the order of other static objects.
    static const Stock* stock = [] {
        auto* s = new Stock;  // lives until the process ends
        const COLORREF brushColors[5] = {RGB(255, 255, 255), RGB(0xC0, 0xC0, 0xC0), RGB(0x80, 0x80, 0x80),
                                         RGB(0x40, 0x40, 0x40), RGB(0, 0, 0)};
        // The loop index equals the stock index here, WHITE_BRUSH being 0 and BLACK_BRUSH 4.
        for (int i = 0; i < 5; ++i) s->brushes[i] = Register(std::make_shared<Brush>(BS_SOLID, brushColors[i]));
        s->brushes[5] = Register(std::make_shared<Brush>(BS_NULL, 0));
        s->pens[0] = Register(std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255)));
        s->pens[1] = Register(std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0)));
        s->pens[2] = Register(std::make_shared<Pen>(PS_NULL, 1, 0));
        // The system font is 9 points, the GUI font 8, in the device's face.
        s->systemFont = Register(std::make_shared<Font>(DeviceFont(9)));
        s->guiFont = Register(std::make_shared<Font>(DeviceFont(8)));
        std::vector<PALETTEENTRY> entries;
        for (COLORREF c : kDefaultPalette) entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
        s->palette = Register(std::make_shared<Palette>(std::move(entries)));
        s->bitmap = Register(Bitmap::CreateDevice(1, 1, true, 1));
        return s;
    }();
    return *stock;
}

}  // namespace

std::shared_ptr<GdiObject> StockObjects::Get(int index) {
    const Stock& s = TheStock();
    switch (index) {
        case WHITE_BRUSH:
        case LTGRAY_BRUSH:
        case GRAY_BRUSH:
        case DKGRAY_BRUSH:
        case BLACK_BRUSH:
        // The brush constants are 0 to 5 and serve directly as array positions.
        case NULL_BRUSH: return s.brushes[index];
        case WHITE_PEN:
        case BLACK_PEN:
        // The pen constants follow one another from WHITE_PEN, so BLACK_PEN becomes 1 and NULL_PEN
        // 2.
        case NULL_PEN: return s.pens[index - WHITE_PEN];
        case SYSTEM_FONT: return s.systemFont;
        case DEFAULT_GUI_FONT: return s.guiFont;
        case DEFAULT_PALETTE: return s.palette;
        default: return nullptr;
    }
}

std::shared_ptr<Pen> StockObjects::BlackPen() { return TheStock().pens[1]; }
std::shared_ptr<Brush> StockObjects::WhiteBrush() { return TheStock().brushes[0]; }
std::shared_ptr<Font> StockObjects::SystemFont() { return TheStock().systemFont; }
std::shared_ptr<Palette> StockObjects::DefaultPalette() { return TheStock().palette; }
std::shared_ptr<Bitmap> StockObjects::DefaultBitmap() { return TheStock().bitmap; }

bool SysColor(int index, COLORREF* color) {
    // The flag has to go before the range check, which would otherwise reject a flagged index. On
    // failure *color is left unwritten.
    index &= ~SYS_COLOR_INDEX_FLAG;
    if (index < 0 || index >= kSysColorCount) return false;
    *color = kSysColors[index];
    return true;
}

std::shared_ptr<Brush> StockObjects::SysColorBrush(int index) {
    COLORREF color;
    if (!SysColor(index, &color)) return nullptr;
    // SysColor cleared the flag in its own copy, so it is cleared again before the index is used
    // on the array.
    index &= ~SYS_COLOR_INDEX_FLAG;
    static std::mutex lock;
    static std::array<std::shared_ptr<Brush>, kSysColorCount>* brushes =
        new std::array<std::shared_ptr<Brush>, kSysColorCount>;
    // Guards the check and the creation together, so two threads asking for the same index get one
    // brush. Indices that share a colour still have separate brushes.
    std::lock_guard<std::mutex> guard(lock);
    auto& brush = (*brushes)[index];
    if (!brush) brush = Register(std::make_shared<Brush>(BS_SOLID, color));
    return brush;
}

}  // namespace pal::gdi
