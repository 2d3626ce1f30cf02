// A painter's DC: its state is put back before the DC is given back, so the
// objects a paint selected never stay in a DC that serves someone else.
#include "views/ViewPainting.h"

#include <gtest/gtest.h>

#include "TempDevice.h"
#include "platform/user.h"
#include "utilities/DCState.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// What the DC held when it was given back.
struct Released {
    int calls = 0;
    HGDIOBJ font = nullptr;
    int bkMode = 0;
};
Released released;
HGDIOBJ originalFont = nullptr;

int RecordingRelease(HWND window, HDC dc) {
    ++released.calls;
    released.font = GetCurrentObject(dc, OBJ_FONT);
    released.bkMode = GetBkMode(dc);
    return ReleaseDC(window, dc);
}

class ViewPaintingTest : public pal::testing::DeviceTest {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = u"Test.View";
        RegisterClass(&wc);
        window = CreateWindowEx(0, u"Test.View", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 200, nullptr, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(window, nullptr);
        released = Released();
    }
    void TearDown() override { DestroyWindow(window); }
    HWND window = nullptr;
};

TEST_F(ViewPaintingTest, StateIsRestoredBeforeTheDcIsReleased) {
    LOGFONT spec{};
    spec.lfHeight = -20;
    HFONT font = CreateFontIndirect(&spec);
    ASSERT_NE(font, nullptr);
    int originalMode = 0;
    const BOOL painted = PaintWithWindowDC(
        window,
        [&](CDCState& dc) {
            originalFont = GetCurrentObject(dc, OBJ_FONT);
            originalMode = GetBkMode(dc);
            // A painter selects what it likes and leaves it selected.
            SelectObject(dc, font);
            SetBkMode(dc, originalMode == TRANSPARENT ? OPAQUE : TRANSPARENT);
        },
        &RecordingRelease);
    EXPECT_TRUE(painted);
    ASSERT_EQ(released.calls, 1);
    EXPECT_EQ(released.font, originalFont) << "the paint's font was still selected when the DC went back";
    EXPECT_EQ(released.bkMode, originalMode);
    DeleteObject(font);
}

TEST_F(ViewPaintingTest, NoWindowNoPaint) {
    DestroyWindow(window);
    bool ran = false;
    EXPECT_FALSE(PaintWithWindowDC(
        window, [&](CDCState&) { ran = true; }, &RecordingRelease));
    EXPECT_FALSE(ran);
    EXPECT_EQ(released.calls, 0);
    window = CreateWindowEx(0, u"Test.View", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
