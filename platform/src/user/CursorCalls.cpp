// The device's cursors: the arrow and the wait cursor, and which one is set.
// A Pocket PC has no pointer to move; its wait cursor is the busy indicator
// shown while the program works.
#include <atomic>

#include "gdi/Icon.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

// The two system cursors as icons, made once: an arrow, and a ring of
// segments (the busy indicator), both 16 pixels with transparent
// surroundings.
struct SystemCursors {
    HCURSOR arrow;
    HCURSOR wait;
};

pal::gdi::ImagePixels CursorPixels(bool wait) {
    pal::gdi::ImagePixels p;
    p.width = p.height = 16;
    p.color.assign(16 * 16, 0);
    p.mask.assign(16 * 16, 1);
    auto put = [&](int x, int y, uint32_t rgb) {
        p.color[static_cast<size_t>(y) * 16 + x] = rgb;
        p.mask[static_cast<size_t>(y) * 16 + x] = 0;
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (wait) {
                // A ring from 4.5 to 7.5 pixels round the centre, in two blues.
                const int dx = 2 * x - 15, dy = 2 * y - 15, r = dx * dx + dy * dy;
                if (r >= 9 * 9 && r <= 15 * 15) put(x, y, (dx < 0) == (dy < 0) ? 0x2F6DB5 : 0x9FC3EE);
            } else if (x <= y && x < 10 && y < 14) {
                put(x, y, x == 0 || x == y || y == 13 ? 0x000000 : 0xFFFFFF);
            }
        }
    return p;
}

const SystemCursors& Cursors() {
    static const SystemCursors cursors{static_cast<HCURSOR>(pal::gdi::InsertIcon(CursorPixels(false))),
                                       static_cast<HCURSOR>(pal::gdi::InsertIcon(CursorPixels(true)))};
    return cursors;
}

std::atomic<HCURSOR> current{nullptr};

}  // namespace

HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name) {
    if (!module && name == IDC_ARROW) return Cursors().arrow;
    if (!module && name == IDC_WAIT) return Cursors().wait;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) { return current.exchange(cursor); }

HCURSOR GetCursor() { return current.load(); }
