/*
 * Turns 96-dpi design sizes into device pixels. The two DPI values are read from the screen at
 * first use and cached; InitScaledSizeTable scales the small sizes from them, and ScaledX and
 * ScaledY look there first, working a size out with ScaleMulDiv when the table is unfilled or
 * lacks the value.
 */
#include "utilities/ScreenScale.h"

#include <atomic>
#include <climits>
#include <cstdint>

#include "platform/gdi.h"
#include "utilities/ScopedWindowDc.h"

namespace {

// A DPI value read once. The flag is stored with release order after the
// value, and read with acquire order, so a reader never sees the flag
// without the value.
class CCachedDeviceCaps {
public:
    explicit constexpr CCachedDeviceCaps(int index) : index_(index) {}
    int Get() {
        if (read_.load(std::memory_order_acquire)) return value_.load(std::memory_order_relaxed);
        // Threads arriving together may each query the screen; each then stores and returns what
        // it read.
        const int value = GetScreenDeviceCaps(index_);
        value_.store(value, std::memory_order_relaxed);
        read_.store(true, std::memory_order_release);
        return value;
    }

private:
    const int index_;
    std::atomic<int> value_{0};
    std::atomic<bool> read_{false};
};

CCachedDeviceCaps g_dpiX(LOGPIXELSX);
CCachedDeviceCaps g_dpiY(LOGPIXELSY);
CScaledSizeTable g_scaledSizes{};

}  // namespace

int ScaleMulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) return 0;
    // Widened before negating, because -INT_MIN does not fit in an int.
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    // Adding half the denominator rounds to nearest: -5 at 131 dpi gives (655 + 48) / 96 = 7, then
    // -7.
    int64_t scaled = (magnitude * numerator + denominator / 2) / denominator;
    if (value < 0) scaled = -scaled;
    if (scaled > INT_MAX) return INT_MAX;
    if (scaled < INT_MIN) return INT_MIN;
    return static_cast<int>(scaled);
}

int GetScreenDeviceCaps(int index) {
    const ScopedWindowDc screen(nullptr);
    if (!screen) return -1;
    return GetDeviceCaps(screen.Get(), index);
}

int GetScreenDpiX() { return g_dpiX.Get(); }
int GetScreenDpiY() { return g_dpiY.Get(); }

void InitScaledSizeTable() {
    if (g_scaledSizes.dpiX != 0) return;
    const int dpiX = GetScreenDpiX();
    const int dpiY = GetScreenDpiY();
    for (int n = 0; n <= 12; ++n) {
        // Slot 0 holds the scaled -1, since 0 needs no entry.
        const int value = n == 0 ? -1 : n;
        g_scaledSizes.x[n] = ScaleMulDiv(value, dpiX, 96);
        g_scaledSizes.y[n] = ScaleMulDiv(value, dpiY, 96);
    }
    g_scaledSizes.dpiY = dpiY;
    // Set last: a nonzero dpiX is what marks the table as filled.
    g_scaledSizes.dpiX = dpiX;
}

const CScaledSizeTable& GetScaledSizeTable() { return g_scaledSizes; }

int ScaledX(int value) {
    // 0 is not in the table and must not reach slot 0, which would return the scaled -1.
    if (g_scaledSizes.dpiX != 0 && (value == -1 || (value >= 1 && value <= 12)))
        return g_scaledSizes.x[value < 0 ? 0 : value];
    return ScaleMulDiv(value, GetScreenDpiX(), 96);
}

int ScaledY(int value) {
    if (g_scaledSizes.dpiX != 0 && (value == -1 || (value >= 1 && value <= 12)))
        return g_scaledSizes.y[value < 0 ? 0 : value];
    return ScaleMulDiv(value, GetScreenDpiY(), 96);
}

int Scaled2Pixels() { return ScaleMulDiv(2, GetScreenDpiX(), 96); }

int GetScreenIconSize() {
    const int dpi = GetScreenDpiX();
    if (dpi > 131) return 32;
    return dpi == 128 || dpi == 131 ? 22 : 16;
}

void ZeroRect(RECT& rect) { rect.left = rect.top = rect.right = rect.bottom = 0; }
