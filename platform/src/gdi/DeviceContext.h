// A device context: the drawing state (selected objects, colours, modes,
// origin, clip region, pen position), the states saved by SaveDC, and what it
// draws on. A DC is meant for one thread at a time; its lock makes a misuse
// from two threads safe, not meaningful. Lock order: the DC's lock, then its
// targets' locks (TargetLocks), then the object table's.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/CairoPtr.h"
#include "gdi/DcTarget.h"
#include "gdi/Font.h"
#include "gdi/GdiObject.h"
#include "gdi/ObjectTable.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"
#include "gdi/WindowSurface.h"

namespace pal::gdi {

struct DcState {
    Selected<Pen> pen;
    Selected<Brush> brush;
    Selected<Font> font;
    Selected<Palette> palette;
    Selected<Bitmap> bitmap;  // the bitmap a memory DC draws on; the default bitmap for a window DC
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT viewportOrigin{0, 0};       // device point of logical (0, 0)
    POINT position{0, 0};             // the pen position (MoveToEx), logical
    std::optional<CairoRegion> clip;  // device coordinates; none: the whole surface
};

class DeviceContext : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Dc;
    enum class Type { Memory, Window };

    static std::shared_ptr<DeviceContext> CreateMemory();
    // `surface` null: a screen DC without pixels (for measuring).
    static std::shared_ptr<DeviceContext> CreateWindow(std::shared_ptr<WindowSurface> surface);

    Type GetType() const { return type_; }
    std::mutex& Lock() { return lock_; }
    // With the lock held.
    DcState& State() { return state_; }
    std::vector<DcState>& SavedStates() { return saved_; }
    // With the lock held: what the DC draws on now, or null when nothing.
    std::unique_ptr<DcTarget> Target() const;

private:
    DeviceContext(Type type, std::shared_ptr<WindowSurface> surface);

    const Type type_;
    std::mutex lock_;
    DcState state_;
    std::vector<DcState> saved_;
    std::shared_ptr<WindowSurface> window_;
};

}  // namespace pal::gdi
