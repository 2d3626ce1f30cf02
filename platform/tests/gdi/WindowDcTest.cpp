// Window DCs through the window manager's interface: the screen surface, the
// origin, the visible region, the screen lock and damage reports.
#include <gtest/gtest.h>

#include <cairo.h>

#include <mutex>
#include <vector>

#include "Canvas.h"
#include "TempDevice.h"
#include "gdi/WindowSurface.h"
#include "platform/gdi.h"

namespace {

using pal::testing::Canvas;

// FakeScreen implements the window manager's side of a window DC over a cairo image in memory and
// records lock depth, number of locks and damage. A GDI call on the DC takes the screen lock,
// learns surface, origin and visible region from Describe, draws and reports Damaged, then
// releases the lock. The tests hold a shared_ptr to the screen, so they can read its pixels
// directly and change its state while the DC exists.
constexpr COLORREF kRed = RGB(255, 0, 0);

// A 12x8 screen; the window's client area is at (2, 1), 8x6, and a window
// above covers its pixels (6..9, 1..3) on the screen.
class FakeScreen : public pal::gdi::WindowSurface {
public:
    FakeScreen() : screen_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 12, 8)) {
        cairo_rectangle_int_t client{2, 1, 8, 6};
        visible_ = cairo_region_create_rectangle(&client);
        // In the DC's coordinates the covered part is x 4 to 7, y 0 to 2; what remains visible is
        // L-shaped.
        cairo_rectangle_int_t above{6, 1, 4, 3};
        cairo_region_subtract_rectangle(visible_, &above);
        Clear();
    }
    ~FakeScreen() override {
        cairo_region_destroy(visible_);
        cairo_surface_destroy(screen_);
    }
    void LockScreen() override {
        lock_.lock();
        // Changed only while the mutex is held, here after locking and in UnlockScreen before
        // unlocking. The mutex is recursive, so depth_ may exceed 1.
        ++depth_;
        ++locks_;
    }
    void UnlockScreen() override {
        --depth_;
        lock_.unlock();
    }
    bool Describe(View& view) override {
        EXPECT_GT(depth_, 0) << "described only under the screen lock";
        if (gone_) return false;
        view.screen = screen_;
        view.origin = {2, 1};
        view.visible = visible_;
        return true;
    }
    void Damaged(const cairo_rectangle_int_t& area) override {
        EXPECT_GT(depth_, 0);
        damage_.push_back(area);
    }

    void Clear() {
        // cairo requires a flush before its pixels are touched directly and mark_dirty after they
        // are written.
        cairo_surface_flush(screen_);
        // Treats the image as one run of 12 * 8 pixels, which works because a row of 12 four-byte
        // pixels needs no padding.
        std::fill_n(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(screen_)), 12 * 8, 0xFF000000u);
        cairo_surface_mark_dirty(screen_);
    }
    uint32_t At(int x, int y) {
        cairo_surface_flush(screen_);
        // The top byte of an RGB24 pixel is unused, so it is masked off before comparing.
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(screen_))[y * 12 + x] & 0xFFFFFF;
    }
    // One character per pixel and one line per row; only pure red shows as '#', so tests must draw
    // with kRed.
    std::string Picture() {
        std::string out;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x) out.push_back(At(x, y) == 0xFF0000 ? '#' : '.');
            out.push_back('\n');
        }
        return out;
    }

    cairo_surface_t* screen_;
    cairo_region_t* visible_;
    std::recursive_mutex lock_;
    int depth_ = 0;
    int locks_ = 0;
    bool gone_ = false;
    std::vector<cairo_rectangle_int_t> damage_;
};

class WindowDc : public pal::testing::DeviceTest {};

TEST_F(WindowDc, DrawsAtTheOriginInsideTheVisibleRegion) {
    auto screen = std::make_shared<FakeScreen>();
    HDC dc = pal::gdi::CreateWindowDc(screen);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(pal::gdi::IsWindowDc(dc));
    HBRUSH red = CreateSolidBrush(kRed);
    // Reaches beyond the client area on all sides, so the picture shows the clipping alone.
    RECT all{-5, -5, 50, 50};
    ASSERT_TRUE(FillRect(dc, &all, red));
    EXPECT_EQ(screen->Picture(),
              "............\n"
              "..####......\n"
              "..####......\n"
              "..####......\n"
              "..########..\n"
              "..########..\n"
              "..########..\n"
              "............\n");
    ASSERT_FALSE(screen->damage_.empty());
    cairo_rectangle_int_t d = screen->damage_.back();
    // Damage is in screen coordinates and is the box around the visible region, covered corner
    // included.
    EXPECT_EQ(d.x, 2);
    EXPECT_EQ(d.y, 1);
    EXPECT_EQ(d.width, 8);
    EXPECT_EQ(d.height, 6);
    EXPECT_EQ(screen->depth_, 0) << "the lock is released after each call";
    EXPECT_GT(screen->locks_, 0);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 6);
    // Pixels read back in the DC's coordinates; covered ones are not there.
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    // (5, 0) is (7, 1) on the screen, below the other window.
    EXPECT_EQ(GetPixel(dc, 5, 0), CLR_INVALID);
    DeleteObject(red);
    EXPECT_TRUE(pal::gdi::DestroyWindowDc(dc));
    // The handle is dead although the test still holds the screen.
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
}

TEST_F(WindowDc, BlitsToAndFromTheScreen) {
    auto screen = std::make_shared<FakeScreen>();
    HDC dc = pal::gdi::CreateWindowDc(screen);
    Canvas buffer(8, 6, kRed);
    ASSERT_TRUE(BitBlt(dc, 0, 0, 8, 6, buffer.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(screen->At(2, 1), 0xFF0000u);
    EXPECT_EQ(screen->At(7, 1), 0u) << "under the window above";
    Canvas copy(8, 6, RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(copy.dc(), 0, 0, 8, 6, dc, 0, 0, SRCCOPY));
    // The first pixel was copied; the covered one below keeps the blue that the canvas was filled
    // with.
    EXPECT_EQ(copy.At(0, 0), kRed);
    EXPECT_EQ(copy.At(5, 0), RGB(0, 0, 255)) << "covered pixels are not read";
    // A window DC takes any primitive, as the painters draw straight on it.
    screen->Clear();
    // Both corners have the same red, so the gradient is a plain 4x6 block.
    TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {4, 6, 0xFF00, 0, 0, 0}};
    GRADIENT_RECT g{0, 1};
    ASSERT_TRUE(GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    // The block covers x 2 to 5 and y 1 to 6 on the screen: (2, 6) is in its last row, (6, 6) just
    // right of it.
    EXPECT_EQ(screen->At(2, 6), 0xFF0000u);
    EXPECT_EQ(screen->At(6, 6), 0u);
    pal::gdi::DestroyWindowDc(dc);
}

TEST_F(WindowDc, AWindowThatIsGoneDrawsNothing) {
    auto screen = std::make_shared<FakeScreen>();
    HDC dc = pal::gdi::CreateWindowDc(screen);
    // Set after the DC was made, so the drawing call has to ask Describe again to notice.
    screen->gone_ = true;
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 8, 6};
    EXPECT_FALSE(FillRect(dc, &all, red));
    EXPECT_EQ(screen->At(3, 3), 0u);
    DeleteObject(red);
    pal::gdi::DestroyWindowDc(dc);
}

// Globals, because the provider is a pair of plain functions that cannot carry state.
HDC gProvided = nullptr;
HWND gReleasedWindow = nullptr;
HDC ProvideDc(HWND) { return gProvided; }
int TakeBackDc(HWND window, HDC dc) {
    gReleasedWindow = window;
    return pal::gdi::DestroyWindowDc(dc) ? 1 : 0;
}

TEST_F(WindowDc, GetDcAndReleaseDcReachTheWindowManager) {
    auto screen = std::make_shared<FakeScreen>();
    gProvided = pal::gdi::CreateWindowDc(screen);
    pal::gdi::SetWindowDcProvider(ProvideDc, TakeBackDc);
    // Only an arbitrary value to recognise in TakeBackDc; no window stands behind it.
    HWND window = reinterpret_cast<HWND>(0x40);
    HDC dc = GetDC(window);
    EXPECT_EQ(dc, gProvided);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(gReleasedWindow, window);
    EXPECT_FALSE(pal::gdi::IsWindowDc(dc));
    // Taken out again so that a later GetDC does not get the destroyed DC from ProvideDc.
    pal::gdi::SetWindowDcProvider(nullptr, nullptr);
}

}  // namespace
