// Device contexts: creation, saved states, selection, colours and modes,
// origin, device facts, window DCs.
#include <atomic>

#include "device/Device.h"
#include "gdi/DcAccess.h"
#include "gdi/Region.h"
#include "gdi/StockObjects.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

using namespace pal::gdi;

namespace {

// Creates, finds and releases DCs, and reads or changes the state they carry. The state functions
// hold a LockedDc until they return and give their failure value when the handle is not a live DC.
// Selection goes through Swap, which exchanges one slot and returns the previous handle so that
// the caller can restore it. GetDC and ReleaseDC ask the provider functions installed by
// SetWindowDcProvider; a window DC without a surface stands in for the screen when none supplies
// one.
std::atomic<GetDcFunction> gGetDc{nullptr};
std::atomic<ReleaseDcFunction> gReleaseDc{nullptr};

HDC Insert(std::shared_ptr<DeviceContext> dc) { return static_cast<HDC>(ObjectTable::Insert(std::move(dc))); }

// Recognises the DCs GetDC makes itself: window type, but no target to draw on. The lock ends with
// this function, so ReleaseDC doesn't hold it while removing the DC.
bool IsPixelLessScreenDc(HDC handle) {
    auto dc = ObjectTable::Get<DeviceContext>(handle);
    if (!dc || dc->GetType() != DeviceContext::Type::Window) return false;
    std::lock_guard<std::mutex> guard(dc->Lock());
    return dc->Target() == nullptr;
}

template <typename T>
HGDIOBJ Swap(Selected<T>& slot, const std::shared_ptr<GdiObject>& object, DeviceContext& dc) {
    // The cast is unchecked, so callers must have verified the object's kind. The new object is
    // taken before the slot is touched: if that fails, the old selection stays and null is
    // returned.
    auto chosen = Selected<T>::Take(std::static_pointer_cast<T>(object), &dc);
    if (!chosen) return nullptr;
    HGDIOBJ previous = slot.Handle();
    slot = std::move(chosen);
    return previous;
}

}  // namespace

namespace pal::gdi {

HDC CreateWindowDc(std::shared_ptr<WindowSurface> surface) {
    // A window DC with a null surface is what GetDC uses for the bare screen, and ReleaseDC tells
    // those apart by the missing surface, so none may be created here.
    if (!surface) return nullptr;
    return Insert(DeviceContext::CreateWindow(std::move(surface)));
}

bool DestroyWindowDc(HDC dc) {
    auto object = ObjectTable::Get<DeviceContext>(dc);
    // The type is checked before removal, so a memory DC handed in by mistake survives.
    if (!object || object->GetType() != DeviceContext::Type::Window) return false;
    if (Status removed = ObjectTable::Remove(dc, ObjectKind::Dc); !removed) return FailWith(removed, false);
    return true;
}

bool IsWindowDc(HDC dc) {
    auto object = ObjectTable::Get<DeviceContext>(dc);
    return object && object->GetType() == DeviceContext::Type::Window;
}

// Null pointers are accepted and bring back the behaviour without a provider: GetDC then refuses
// real windows, and ReleaseDC returns 0 for their DCs.
void SetWindowDcProvider(GetDcFunction getDc, ReleaseDcFunction releaseDc) {
    gGetDc.store(getDc);
    gReleaseDc.store(releaseDc);
}

}  // namespace pal::gdi

HDC CreateCompatibleDC(HDC dc) {
    // A null handle is allowed. Any other is only checked for being a live DC; the new memory DC
    // takes no settings from it.
    if (dc && !ObjectTable::Get<DeviceContext>(dc)) return nullptr;
    return Insert(DeviceContext::CreateMemory());
}

BOOL DeleteDC(HDC dc) {
    // Removes the table's entry. A call already holding the DC through LockedDc shares ownership,
    // so the object stays alive until that call ends.
    if (pal::Status removed = ObjectTable::Remove(dc, ObjectKind::Dc); !removed) return pal::FailWith(removed, FALSE);
    return TRUE;
}

HDC GetDC(HWND window) {
    if (GetDcFunction provider = gGetDc.load()) {
        if (HDC dc = provider(window)) return dc;
        // A provider's failure is final for a real window, but a null window falls through to a DC
        // without pixels.
        if (window) return nullptr;
    } else if (window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return Insert(DeviceContext::CreateWindow(nullptr));
}

int ReleaseDC(HWND window, HDC dc) {
    // Tested before the provider is asked, because these DCs were made by GetDC itself and the
    // provider may know nothing of them.
    if (IsPixelLessScreenDc(dc)) {
        if (pal::Status removed = ObjectTable::Remove(dc, ObjectKind::Dc); !removed) return pal::FailWith(removed, 0);
        return 1;
    }
    if (ReleaseDcFunction provider = gReleaseDc.load()) return provider(window, dc);
    return 0;
}

int SaveDC(HDC handle) {
    LockedDc dc(handle);
    if (!dc) return 0;
    // Pushes a copy, so the current state stays in use. The returned number is the new depth,
    // starting at 1, and is the level RestoreDC accepts.
    dc->SavedStates().push_back(dc.State());
    return static_cast<int>(dc->SavedStates().size());
}

BOOL RestoreDC(HDC handle, int savedState) {
    LockedDc dc(handle);
    if (!dc) return FALSE;
    auto& saved = dc->SavedStates();
    int count = static_cast<int>(saved.size());
    // Positive values name a level, negative ones count back from the latest. With 3 saved states,
    // -1 gives 3 + 1 - 1 = 3 and -3 gives 1, while -4 gives 0 and is refused.
    int level = savedState > 0 ? savedState : count + 1 + savedState;
    if (savedState == 0 || level < 1 || level > count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    dc->State() = std::move(saved[level - 1]);
    // Drops the restored level and those above it: restoring level 2 of 3 leaves one saved state,
    // so a level can be restored only once.
    saved.resize(level - 1);
    return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
    LockedDc dc(handle);
    if (!dc) return nullptr;
    auto object = ObjectTable::Lookup(objectHandle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DcState& s = dc.State();
    switch (object->Kind()) {
        case ObjectKind::Pen: return Swap(s.pen, object, *dc);
        case ObjectKind::Brush: return Swap(s.brush, object, *dc);
        case ObjectKind::Font: return Swap(s.font, object, *dc);
        case ObjectKind::Palette: return Swap(s.palette, object, *dc);
        case ObjectKind::Bitmap:
            if (dc->GetType() == DeviceContext::Type::Window) {
                // A window DC draws on the screen; putting its default bitmap
                // back (as a saved selection is restored) changes nothing.
                if (object == StockObjects::DefaultBitmap()) return objectHandle;
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            return Swap(s.bitmap, object, *dc);
        case ObjectKind::Region: {
            // The clip is a copy, so changing or deleting the region object later doesn't affect
            // the DC.
            CairoRegion region = std::static_pointer_cast<Region>(object)->Copy();
            int complexity = RegionComplexity(region);
            s.clip = std::move(region);
            // Unlike the other kinds, a region returns its complexity code in the handle's place,
            // so the result must not be selected back. The code is worked out before the move
            // empties the local region.
            return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(complexity));
        }
        default: SetLastError(ERROR_INVALID_HANDLE); return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    LockedDc dc(handle);
    if (!dc) return nullptr;
    const DcState& s = dc.State();
    switch (type) {
        case OBJ_PEN: return s.pen.Handle();
        case OBJ_BRUSH: return s.brush.Handle();
        case OBJ_FONT: return s.font.Handle();
        case OBJ_PAL: return s.palette.Handle();
        case OBJ_BITMAP: return s.bitmap.Handle();
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
    // The typed lookup proves that the handle is a palette, which Swap's unchecked cast relies on.
    auto object = ObjectTable::Get<Palette>(palette);
    LockedDc dc(handle);
    if (!dc || !object) return nullptr;
    return static_cast<HPALETTE>(Swap(dc.State().palette, object, *dc));
}

UINT RealizePalette(HDC handle) {
    LockedDc dc(handle);
    // Without a hardware palette no entry is mapped.
    return dc ? 0 : GDI_ERROR;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    LockedDc dc(handle);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc.State().textColor;
    // Only 24 bits are stored, so a valid earlier colour can't be mistaken for CLR_INVALID, which
    // has all 32 bits set. Blit gives this colour to the black pixels of a monochrome source.
    dc.State().textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC handle) {
    LockedDc dc(handle);
    return dc ? dc.State().textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    LockedDc dc(handle);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc.State().bkColor;
    // Blit uses this colour in both directions: as the destination's, for white pixels of a
    // monochrome source; as the source's, to decide which pixels turn white in a monochrome
    // destination.
    dc.State().bkColor = color & 0xFFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC handle) {
    LockedDc dc(handle);
    return dc ? dc.State().bkColor : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
    LockedDc dc(handle);
    if (!dc) return 0;
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = dc.State().bkMode;
    dc.State().bkMode = mode;
    return previous;
}

int GetBkMode(HDC handle) {
    LockedDc dc(handle);
    return dc ? dc.State().bkMode : 0;
}

int SetStretchBltMode(HDC handle, int mode) {
    LockedDc dc(handle);
    if (!dc) return 0;
    // Relies on the mode constants being consecutive from BLACKONWHITE to HALFTONE. Blit asks only
    // whether the mode is HALFTONE, which turns on smoothing.
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = dc.State().stretchMode;
    dc.State().stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC handle) {
    LockedDc dc(handle);
    return dc ? dc.State().stretchMode : 0;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, LPPOINT previous) {
    LockedDc dc(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc.State().viewportOrigin;
    // Replaces the origin rather than adding to it. Blit and ToDevice add it to logical
    // coordinates: with origin (10, 20), point (1, 2) becomes (11, 22).
    dc.State().viewportOrigin = {x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, LPPOINT origin) {
    LockedDc dc(handle);
    if (!dc || !origin) return FALSE;
    *origin = dc.State().viewportOrigin;
    return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
    // A null DC asks about the screen.
    if (handle && !ObjectTable::Get<DeviceContext>(handle)) return 0;
    const pal::Profile& p = pal::Device::Current().GetProfile();
    bool palette = p.colorBits <= 8;
    // A profile without a usable dpi counts as 96, which also keeps zero out of the divisions
    // below.
    int dpi = p.dpi > 0 ? p.dpi : 96;
    switch (index) {
        case DRIVERVERSION: return 0x0500;
        case TECHNOLOGY: return DT_RASDISPLAY;
        // Millimetres are pixels * 25.4 / dpi, scaled by ten to stay in integers and rounded by
        // adding half the divisor. For 320 pixels at 96 dpi: (81280 + 480) / 960 = 85, where the
        // exact value is 84.67.
        case HORZSIZE: return (p.screenWidth * 254 + dpi * 5) / (dpi * 10);
        case VERTSIZE: return (p.screenHeight * 254 + dpi * 5) / (dpi * 10);
        case HORZRES: return p.screenWidth;
        case VERTRES: return p.screenHeight;
        case BITSPIXEL: return p.colorBits;
        case PLANES: return 1;
        // At 8 bits this gives 1 << 8 = 256; above 8 bits it gives -1, as there is no colour table
        // to count.
        case NUMCOLORS: return palette ? 1 << p.colorBits : -1;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
                   (palette ? RC_PALETTE : 0);
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi;
        case SIZEPALETTE: return palette ? 1 << p.colorBits : 0;
        case NUMRESERVED: return palette ? 20 : 0;
        case COLORRES: return palette ? 18 : 24;
        default: return 0;
    }
}
