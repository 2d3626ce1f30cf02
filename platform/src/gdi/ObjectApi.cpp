// Object creation, inspection and deletion; stock objects; palettes; the
// system colours.
#include <cstring>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/DeviceContext.h"
#include "gdi/Font.h"
#include "gdi/ObjectTable.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"
#include "gdi/Region.h"
#include "gdi/StockObjects.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

using namespace pal::gdi;

namespace {

// Gives GetObjectW its answer for each kind of object: a null buffer asks for the size needed, a
// buffer that is too small gets nothing and an error, and a larger one is filled just up to
// sizeof(T).
template <typename T>
int CopyOut(const T& value, int size, LPVOID buffer) {
    if (!buffer) return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

}  // namespace

// An index that StockObjects does not know gives null, and no error code is set here.
HGDIOBJ GetStockObject(int index) {
    auto object = StockObjects::Get(index);
    return object ? object->Handle() : nullptr;
}

// Takes a handle without naming an expected kind, so ObjectTable::Delete decides what may be
// deleted; a refusal is turned into FALSE.
BOOL DeleteObject(HGDIOBJ object) {
    if (pal::Status deleted = ObjectTable::Delete(object); !deleted) return pal::FailWith(deleted, FALSE);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
    auto object = ObjectTable::Lookup(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->Kind()) {
        case ObjectKind::Pen: return OBJ_PEN;
        case ObjectKind::Brush: return OBJ_BRUSH;
        case ObjectKind::Font: return OBJ_FONT;
        case ObjectKind::Bitmap: return OBJ_BITMAP;
        case ObjectKind::Region: return OBJ_REGION;
        case ObjectKind::Palette: return OBJ_PAL;
        case ObjectKind::Dc:
            // The cast relies on the Kind() check in the switch. Memory DCs are reported apart
            // from all other DCs.
            return std::static_pointer_cast<DeviceContext>(object)->GetType() == DeviceContext::Type::Memory ? OBJ_MEMDC
                                                                                                             : OBJ_DC;
        // Image lists share the table and end up here: the handle is valid, so the result is 0
        // without an error code.
        default: return 0;
    }
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    auto object = ObjectTable::Lookup(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->Kind()) {
        case ObjectKind::Pen: {
            auto& pen = static_cast<Pen&>(*object);
            // The pen's single width goes into x and y is 0, matching CreatePenIndirect, which
            // reads x alone.
            LOGPEN lp{static_cast<UINT>(pen.Style()), {pen.Width(), 0}, pen.Color()};
            return CopyOut(lp, size, buffer);
        }
        case ObjectKind::Brush: {
            auto& brush = static_cast<Brush&>(*object);
            LOGBRUSH lb{brush.Style(), brush.Color(), 0};
            return CopyOut(lb, size, buffer);
        }
        case ObjectKind::Font: return CopyOut(static_cast<Font&>(*object).LogFont(), size, buffer);
        case ObjectKind::Bitmap: {
            auto& bitmap = static_cast<Bitmap&>(*object);
            const DibFormat* format = bitmap.Format();
            // The size of the caller's buffer chooses the structure: a DIB section fills a
            // DIBSECTION when there is room for one, while a smaller buffer gets the plain bitmap
            // description, as for any other bitmap.
            if (format && (!buffer || size >= static_cast<int>(sizeof(DIBSECTION)))) {
                DIBSECTION ds{};
                ds.dsBm = bitmap.Describe();
                ds.dsBmih = format->Header();
                // For other compressions the fields stay at the zeros from the initialiser.
                if (format->Compression() == BI_BITFIELDS)
                    for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = format->Masks()[i];
                return CopyOut(ds, size, buffer);
            }
            return CopyOut(bitmap.Describe(), size, buffer);
        }
        case ObjectKind::Palette: {
            // A palette reports just its number of entries, as a two-byte WORD; the colours come
            // from GetPaletteEntries.
            WORD count = static_cast<WORD>(static_cast<Palette&>(*object).Entries().size());
            return CopyOut(count, size, buffer);
        }
        default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}

// Accepts four styles and refuses the rest, which keeps out styles that PenStyle::IsOn would draw
// as solid. The width is passed on unchecked.
HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(ObjectTable::Insert(std::make_shared<Pen>(style, width, color)));
}

// Goes through CreatePen so that both ways of making a pen obey the same style check.
HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(ObjectTable::Insert(std::make_shared<Brush>(BS_SOLID, color)));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The structure ends in a variable-length array, so the caller must supply palNumEntries
    // entries behind the header. They are copied, and the caller may free the structure
    // afterwards.
    std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return static_cast<HPALETTE>(ObjectTable::Insert(std::make_shared<Palette>(std::move(entries))));
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, LPPALETTEENTRY entries) {
    auto palette = ObjectTable::Get<Palette>(handle);
    if (!palette) return 0;
    const auto& all = palette->Entries();
    // A null buffer asks for the total number of entries, whatever start and count say.
    if (!entries) return static_cast<UINT>(all.size());
    // Must come before the subtraction below, which is unsigned and would wrap for a start beyond
    // the end.
    if (start >= all.size()) return 0;
    // Cuts the request at the end of the palette: with 256 entries, start 250 and count 10 copy 6.
    UINT n = std::min<UINT>(count, static_cast<UINT>(all.size()) - start);
    std::memcpy(entries, all.data() + start, n * sizeof(PALETTEENTRY));
    return n;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries) {
    if (!ObjectTable::Get<DeviceContext>(dc)) return 0;
    int size = GetDeviceCaps(dc, SIZEPALETTE);
    // A device that reports no palette size has no system palette to read, so the result is 0.
    if (size <= 0) return 0;
    // A palette screen holds the default palette's static colours at both
    // ends of its palette: ten at the start, ten at the end.
    const auto& statics = StockObjects::DefaultPalette()->Entries();
    auto entryAt = [&](int i) -> PALETTEENTRY {
        if (i < 10) return statics[i];
        // Maps the last ten places to entries 10 to 19 of the default palette: with size 256,
        // place 246 reads entry 10 and place 255 entry 19. Places between the two groups are
        // returned as zeros.
        if (i >= size - 10) return statics[i - size + 20];
        return {0, 0, 0, 0};
    };
    if (!entries) return static_cast<UINT>(size);
    UINT n = 0;
    // Stops at the end of the palette or at count, whichever comes first; a start beyond the end
    // writes nothing and returns 0.
    for (UINT i = start; i < static_cast<UINT>(size) && n < count; ++i) entries[n++] = entryAt(static_cast<int>(i));
    return n;
}

// An unknown index gives 0, which is also the value of black, so the result alone cannot tell the
// two apart. GetSysColorBrush returns null when it finds no brush.
DWORD GetSysColor(int index) {
    COLORREF color = 0;
    return SysColor(index, &color) ? color : 0;
}

HBRUSH GetSysColorBrush(int index) {
    auto brush = StockObjects::SysColorBrush(index);
    return brush ? static_cast<HBRUSH>(brush->Handle()) : nullptr;
}
