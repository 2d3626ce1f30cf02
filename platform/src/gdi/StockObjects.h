// The stock objects: created once, on first use (also before `main`), never
// deleted. Fonts are sized for the device's dpi at the time they are made.
#pragma once

#include <memory>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/GdiObject.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"

namespace pal::gdi {

class StockObjects {
public:
    // GetStockObject's object, or null for an index it does not have.
    static std::shared_ptr<GdiObject> Get(int index);
    static std::shared_ptr<Pen> BlackPen();
    static std::shared_ptr<Brush> WhiteBrush();
    static std::shared_ptr<Font> SystemFont();
    static std::shared_ptr<Palette> DefaultPalette();
    // The 1x1 monochrome bitmap a new memory DC holds.
    static std::shared_ptr<Bitmap> DefaultBitmap();
    // GetSysColorBrush's brush, or null for an index the table lacks.
    static std::shared_ptr<Brush> SysColorBrush(int index);
};

// The device's colour table: the colour of a COLOR_* index (with or without
// SYS_COLOR_INDEX_FLAG), or nothing for an index it lacks.
bool SysColor(int index, COLORREF* color);

}  // namespace pal::gdi
