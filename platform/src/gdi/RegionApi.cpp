// Regions and the DC's clip region.
#include "gdi/DcAccess.h"
#include "gdi/Region.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

using namespace pal::gdi;

namespace pal::gdi {

// Depends only on how many rectangles cairo needs: an L shape takes two, so it is COMPLEXREGION.
int RegionComplexity(const CairoRegion& region) {
    int n = region.Count();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace pal::gdi

namespace {

// Cairo takes a corner with a width and height instead of two corners, so the edges pass through
// Normalized first.
cairo_rectangle_int_t RectOf(int left, int top, int right, int bottom) {
    return IntRect{left, top, right, bottom}.Normalized().ToCairo();
}

// The clip region of a DC, made explicit: without one, everything.
CairoRegion ExplicitClip(const DcState& s) {
    // Returns a copy, so callers can change it and store it back only when done.
    if (s.clip) return *s.clip;
    return CairoRegion(IntRect::Everything().ToCairo());
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // The table keeps the region alive until its handle is deleted; the local shared_ptr ends with
    // this statement.
    return static_cast<HRGN>(
        ObjectTable::Insert(std::make_shared<Region>(CairoRegion(RectOf(left, top, right, bottom)))));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
    auto region = ObjectTable::Get<Region>(handle);
    if (!region) return FALSE;
    // Replaces the contents within the same object, so the handle stays the same.
    region->Assign(CairoRegion(RectOf(left, top, right, bottom)));
    return TRUE;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    // Every handle and the mode are checked before `dest` is assigned, so a failed call leaves the
    // destination as it was.
    auto dest = ObjectTable::Get<Region>(destination);
    auto a = ObjectTable::Get<Region>(source1);
    if (!dest || !a) return RGN_ERROR;
    // Each source is copied under its own lock, so the destination may be
    // one of them.
    CairoRegion result = a->Copy();
    // RGN_COPY never looks at `source2`, which may then be null or invalid.
    if (mode != RGN_COPY) {
        auto b = ObjectTable::Get<Region>(source2);
        if (!b) return RGN_ERROR;
        CairoRegion other = b->Copy();
        cairo_status_t status;
        switch (mode) {
            case RGN_AND: status = cairo_region_intersect(result.get(), other.get()); break;
            case RGN_OR: status = cairo_region_union(result.get(), other.get()); break;
            case RGN_XOR: status = cairo_region_xor(result.get(), other.get()); break;
            // Order matters only here: source1 minus source2. Columns 0 to 10 less columns 5 to 10
            // leave 0 to 5, while the reverse leaves nothing.
            case RGN_DIFF: status = cairo_region_subtract(result.get(), other.get()); break;
            default: SetLastError(ERROR_INVALID_PARAMETER); return RGN_ERROR;
        }
        if (status != CAIRO_STATUS_SUCCESS) return RGN_ERROR;
    }
    // Must be read before the move below, which gives the result's contents away.
    int complexity = RegionComplexity(result);
    dest->Assign(std::move(result));
    return complexity;
}

int OffsetRgn(HRGN handle, int dx, int dy) {
    auto region = ObjectTable::Get<Region>(handle);
    if (!region) return RGN_ERROR;
    region->Translate(dx, dy);
    // Shifting keeps the number of rectangles, so the type is normally the one the region had
    // before.
    return RegionComplexity(region->Copy());
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    auto region = ObjectTable::Get<Region>(handle);
    return region && region->Copy().Contains(x, y);
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
    auto region = ObjectTable::Get<Region>(handle);
    if (!region || !rect) return FALSE;
    cairo_rectangle_int_t r = RectOf(rect->left, rect->top, rect->right, rect->bottom);
    // Partial overlap counts as inside: a region spanning 0 to 10 and a rectangle spanning 5 to 15
    // give TRUE. The temporary copy lives until the end of the full expression, so its raw pointer
    // is valid throughout the call.
    return cairo_region_contains_rectangle(region->Copy().get(), &r) != CAIRO_REGION_OVERLAP_OUT;
}

int GetRgnBox(HRGN handle, LPRECT box) {
    auto region = ObjectTable::Get<Region>(handle);
    if (!region || !box) return RGN_ERROR;
    // The box and the returned type both come from this one copy, so they agree even if another
    // thread changes the region meanwhile.
    CairoRegion copy = region->Copy();
    *box = copy.Empty() ? RECT{0, 0, 0, 0} : IntRect::FromCairo(copy.Extents()).ToRect();
    return RegionComplexity(copy);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto first = ObjectTable::Get<Region>(a);
    auto second = ObjectTable::Get<Region>(b);
    if (!first || !second) return FALSE;
    // Each Copy takes and releases its region's lock in turn, so passing the same handle twice
    // doesn't lock one mutex twice. The areas are compared, not the handles.
    return cairo_region_equal(first->Copy().get(), second->Copy().get());
}

int SelectClipRgn(HDC handle, HRGN regionHandle) {
    LockedDc dc(handle);
    if (!dc) return RGN_ERROR;
    // A null region removes the clip altogether, which differs from an empty region: that one is
    // stored and lets nothing through.
    if (!regionHandle) {
        dc.State().clip.reset();
        return SIMPLEREGION;
    }
    auto region = ObjectTable::Get<Region>(regionHandle);
    if (!region) return RGN_ERROR;
    // The DC keeps its own copy, so later changes to the region, or its deletion, don't affect the
    // clip.
    CairoRegion copy = region->Copy();
    int complexity = RegionComplexity(copy);
    dc.State().clip = std::move(copy);
    return complexity;
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    LockedDc dc(handle);
    if (!dc) return RGN_ERROR;
    DcState& s = dc.State();
    // The arguments are logical coordinates, while the clip is kept in device pixels, so both
    // corners are converted before the rectangle is built.
    POINT a = ToDevice(s, left, top), b = ToDevice(s, right, bottom);
    // A DC without a clip starts from everything, so the result is the given rectangle itself.
    CairoRegion clip = ExplicitClip(s);
    clip.Intersect(RectOf(a.x, a.y, b.x, b.y));
    int complexity = RegionComplexity(clip);
    s.clip = std::move(clip);
    return complexity;
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
    LockedDc dc(handle);
    if (!dc) return RGN_ERROR;
    DcState& s = dc.State();
    POINT a = ToDevice(s, left, top), b = ToDevice(s, right, bottom);
    CairoRegion clip = ExplicitClip(s);
    // Cutting a rectangle out of the middle of an unlimited clip leaves bands above, below, left
    // and right: four rectangles, so COMPLEXREGION.
    clip.Subtract(RectOf(a.x, a.y, b.x, b.y));
    int complexity = RegionComplexity(clip);
    s.clip = std::move(clip);
    return complexity;
}

int GetClipBox(HDC handle, LPRECT rect) {
    LockedDc dc(handle);
    if (!dc || !rect) return RGN_ERROR;
    DcState& s = dc.State();
    // What the DC may draw on: its surface's visible pixels within its clip.
    CairoRegion visible;
    // If Describe fails, `visible` stays empty and the call ends as NULLREGION with a zero box.
    if (auto target = dc->Target()) {
        TargetLocks lock(target.get(), nullptr);
        SurfaceView view;
        if (target->Describe(view)) {
            visible = view.visible;
            visible.Intersect(cairo_rectangle_int_t{0, 0, view.Width(), view.Height()});
            // Back from surface to device pixels, the space of the DC's clip: with originX 10,
            // surface x 10 becomes device x 0.
            visible.Translate(-view.originX, -view.originY);
        }
    } else {
        // The screen DC before there is a screen: the screen's size.
        visible =
            CairoRegion(cairo_rectangle_int_t{0, 0, GetDeviceCaps(handle, HORZRES), GetDeviceCaps(handle, VERTRES)});
    }
    if (s.clip) visible.Intersect(*s.clip);
    if (visible.Empty()) {
        *rect = {0, 0, 0, 0};
        return NULLREGION;
    }
    // Undoes the viewport origin so the caller gets logical coordinates: with an origin of 20, a
    // device left edge of 30 is reported as 10.
    IntRect box = IntRect::FromCairo(visible.Extents()).Offset(-s.viewportOrigin.x, -s.viewportOrigin.y);
    *rect = box.ToRect();
    // The type describes the whole visible area, not the box: two separate visible rectangles give
    // one box but COMPLEXREGION.
    return RegionComplexity(visible);
}

int GetClipRgn(HDC handle, HRGN regionHandle) {
    LockedDc dc(handle);
    auto region = ObjectTable::Get<Region>(regionHandle);
    // Three results: -1 for a bad DC or region handle, 0 when the DC has no clip, with the region
    // left unchanged, and 1 when the clip was copied into it.
    if (!dc || !region) return -1;
    if (!dc.State().clip) return 0;
    region->Assign(*dc.State().clip);
    return 1;
}
