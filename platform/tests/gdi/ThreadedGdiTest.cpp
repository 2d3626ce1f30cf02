// Painter threads: several threads draw at once with shared fonts, icons and
// image lists, while another thread deletes or replaces the objects they use.
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "LogFont.h"
#include "TempDevice.h"
#include "gdi/WindowSurface.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"

namespace {

using pal::testing::Canvas;
using pal::testing::LogFontOf;

constexpr int kThreads = 4;

class ThreadedGdi : public pal::testing::DeviceTest {};

HICON SmallIcon() {
    const uint8_t andBits[] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    uint8_t colorBits[4 * 4 * 4] = {};
    for (int i = 1; i < 16; ++i) colorBits[4 * i] = 0xFF, colorBits[4 * i + 2] = 0x80;
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, andBits);
    HBITMAP color = CreateBitmap(4, 4, 1, 32, colorBits);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

HIMAGELIST SmallList(HICON icon) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 0);
    ImageList_AddIcon(list, icon);
    return list;
}

// What a painter draws: wrapped text in the shared font, the icon, an image.
std::vector<COLORREF> Paint(HFONT font, HICON icon, HIMAGELIST list) {
    Canvas c(90, 40);
    HGDIOBJ old = SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    RECT r{0, 0, 70, 40};
    DrawTextW(c.dc(), u"Team lunch at noon in the garden", -1, &r, DT_WORDBREAK | DT_NOPREFIX);
    DrawIconEx(c.dc(), 72, 2, icon, 0, 0, 0, nullptr, DI_NORMAL);
    ImageList_Draw(list, 0, c.dc(), 80, 10, ILD_TRANSPARENT);
    SelectObject(c.dc(), old);
    std::vector<COLORREF> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) out.push_back(c.At(x, y));
    return out;
}

TEST_F(ThreadedGdi, PaintersDrawTheSameAsOneThreadDoes) {
    LOGFONTW lf = LogFontOf(u"Tahoma", -12, FW_BOLD, CLEARTYPE_COMPAT_QUALITY);
    HFONT font = CreateFontIndirectW(&lf);
    HICON icon = SmallIcon();
    HIMAGELIST list = SmallList(icon);
    const std::vector<COLORREF> expected = Paint(font, icon, list);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> painters;
    for (int t = 0; t < kThreads; ++t)
        painters.emplace_back([&] {
            for (int i = 0; i < 10; ++i)
                if (Paint(font, icon, list) != expected) ++mismatches;
        });
    for (auto& p : painters) p.join();
    EXPECT_EQ(mismatches.load(), 0);
    DeleteObject(font);
    DestroyIcon(icon);
    ImageList_Destroy(list);
}

// What the layer does on every thread at once: a context of its own on a
// surface of its own, clipped to a window's visible rectangle or rectangles,
// with saves and restores around each shape. The host library hands the
// freed clip records of one thread's contexts to another's through a
// lock-free pool: the drawing must not change, and ThreadSanitizer, which
// cannot see the library's atomics, must not take the hand-off for a race.
std::vector<uint32_t> DrawClippedOnOwnSurface(int round) {
    constexpr int kWidth = 48, kHeight = 24;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 0, 0, 30 + round % 3, 20);
    if (round % 2) cairo_rectangle(cr, 36, 4, 10, 10);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int shape = 0; shape < 3; ++shape) {
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0.25 * shape, 0.5);
        cairo_arc(cr, 8 + 14 * shape, 12, 6, 0, 6.3);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    cairo_surface_destroy(surface);
    return pixels;
}

TEST_F(ThreadedGdi, ClippedContextsOnSeveralThreadsDrawAsOneThreadDoes) {
    constexpr int kRounds = 6;
    std::vector<std::vector<uint32_t>> expected;
    for (int round = 0; round < kRounds; ++round) expected.push_back(DrawClippedOnOwnSurface(round));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> painters;
    for (int t = 0; t < kThreads; ++t)
        painters.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                if (DrawClippedOnOwnSurface(i + t) != expected[(i + t) % kRounds]) ++mismatches;
        });
    for (auto& p : painters) p.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(ThreadedGdi, ObjectsDeletedWhileSelectedStayUsableUntilDeselected) {
    // A font cache of one slot: the UI thread replaces and deletes the font
    // while painters select whatever the slot holds.
    std::atomic<HFONT> slot{nullptr};
    auto makeFont = [](LONG height) {
        LOGFONTW lf = LogFontOf(u"Tahoma", -height);
        return CreateFontIndirectW(&lf);
    };
    slot = makeFont(10);
    std::atomic<bool> stop{false};
    std::atomic<int> drawn{0}, bad{0};
    std::vector<std::thread> painters;
    for (int t = 0; t < kThreads; ++t)
        painters.emplace_back([&] {
            Canvas c(60, 20);
            while (!stop) {
                HFONT font = slot.load();
                HGDIOBJ old = SelectObject(c.dc(), font);
                if (!old) continue;  // deleted before it could be selected: fine
                TEXTMETRICW tm;
                // Selected, so alive: its metrics are a font's, whatever the UI thread did.
                if (!GetTextMetricsW(c.dc(), &tm) || tm.tmHeight < 10) ++bad;
                RECT r{0, 0, 60, 20};
                if (!DrawTextW(c.dc(), u"Busy", -1, &r, DT_SINGLELINE)) ++bad;
                SelectObject(c.dc(), old);
                ++drawn;
            }
        });
    // On a busy machine the painters may not have run at all after 40
    // replacements: go on replacing until they have drawn (within a limit),
    // so the race this test is about really happens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 40 || (drawn.load() < kThreads && std::chrono::steady_clock::now() < deadline); ++i) {
        HFONT next = makeFont(10 + i % 5);
        HFONT previous = slot.exchange(next);
        EXPECT_TRUE(DeleteObject(previous));
        std::this_thread::yield();
    }
    stop = true;
    for (auto& p : painters) p.join();
    DeleteObject(slot.load());
    EXPECT_EQ(bad.load(), 0);
    EXPECT_GT(drawn.load(), 0);
}

TEST_F(ThreadedGdi, IconsAndImageListsDestroyedWhileBeingDrawn) {
    std::atomic<HICON> icon{SmallIcon()};
    std::atomic<HIMAGELIST> list{SmallList(icon.load())};
    std::atomic<bool> stop{false};
    std::vector<std::thread> painters;
    for (int t = 0; t < kThreads; ++t)
        painters.emplace_back([&] {
            Canvas c(8, 8);
            while (!stop) {
                DrawIconEx(c.dc(), 0, 0, icon.load(), 8, 8, 0, nullptr, DI_NORMAL);
                ImageList_Draw(list.load(), 0, c.dc(), 2, 2, ILD_NORMAL);
            }
        });
    for (int i = 0; i < 40; ++i) {
        HICON next = SmallIcon();
        HIMAGELIST nextList = SmallList(next);
        EXPECT_TRUE(DestroyIcon(icon.exchange(next)));
        EXPECT_TRUE(ImageList_Destroy(list.exchange(nextList)));
        std::this_thread::yield();
    }
    stop = true;
    for (auto& p : painters) p.join();
    DestroyIcon(icon.load());
    ImageList_Destroy(list.load());
}

TEST_F(ThreadedGdi, FontsAreMadeAndMeasuredOnManyThreadsAlike) {
    const char16_t* faces[] = {u"Tahoma", u"Courier New", u"Segoe UI", u"DejaVu Serif"};
    auto measure = [&](int i) {
        LOGFONTW lf = LogFontOf(faces[i % 4], -(9 + i % 7), i % 2 ? FW_BOLD : FW_NORMAL);
        HFONT font = CreateFontIndirectW(&lf);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, u"Wednesday 14:30", 15, &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        return size.cx * 1000 + size.cy;
    };
    std::vector<long> expected;
    for (int i = 0; i < 16; ++i) expected.push_back(measure(i));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            HDC screen = GetDC(nullptr);
            LOGFONTW query{};
            query.lfCharSet = DEFAULT_CHARSET;
            EnumFontFamiliesExW(
                screen, &query, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 1; }, 0, 0);
            ReleaseDC(nullptr, screen);
            for (int i = 0; i < 16; ++i)
                if (measure((i + t) % 16) != expected[(i + t) % 16]) ++mismatches;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// A screen shared by window DCs of several threads under one screen lock.
class SharedScreen : public pal::gdi::WindowSurface {
public:
    SharedScreen(cairo_surface_t* screen, std::recursive_mutex& lock, POINT origin)
        : screen_(screen), lock_(lock), origin_(origin) {
        cairo_rectangle_int_t r{origin.x, origin.y, 20, 20};
        visible_ = cairo_region_create_rectangle(&r);
    }
    ~SharedScreen() override { cairo_region_destroy(visible_); }
    void LockScreen() override { lock_.lock(); }
    void UnlockScreen() override { lock_.unlock(); }
    bool Describe(View& view) override {
        view.screen = screen_;
        view.origin = origin_;
        view.visible = visible_;
        return true;
    }
    void Damaged(const cairo_rectangle_int_t&) override {}

private:
    cairo_surface_t* screen_;
    std::recursive_mutex& lock_;
    POINT origin_;
    cairo_region_t* visible_;
};

TEST_F(ThreadedGdi, WindowDcsOfSeveralThreadsShareOneScreen) {
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20 * kThreads, 20);
    std::recursive_mutex screenLock;
    std::vector<std::thread> painters;
    for (int t = 0; t < kThreads; ++t)
        painters.emplace_back([&, t] {
            HDC window = pal::gdi::CreateWindowDc(std::make_shared<SharedScreen>(screen, screenLock, POINT{20 * t, 0}));
            Canvas buffer(20, 20, RGB(10 * t, 0, 0));
            for (int i = 0; i < 20; ++i) {
                BitBlt(window, 0, 0, 20, 20, buffer.dc(), 0, 0, SRCCOPY);
                RECT r{i, i, i + 1, i + 1};
                FillRect(window, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            }
            Canvas back(20, 20);
            BitBlt(back.dc(), 0, 0, 20, 20, window, 0, 0, SRCCOPY);
            EXPECT_EQ(back.At(19, 19), RGB(255, 255, 255));
            EXPECT_EQ(back.At(18, 19), RGB(10 * t, 0, 0));
            pal::gdi::DestroyWindowDc(window);
        });
    for (auto& p : painters) p.join();
    cairo_surface_destroy(screen);
}

}  // namespace
