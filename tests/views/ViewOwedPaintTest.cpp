// A paint the painter gives up because the view lock is busy is done once
// the lock is let go, and shows the data its holder left: the UI thread's,
// through an inner and an outer level, or another thread's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ViewsTesting.h"
#include "utilities/DCState.h"
#include "views/View.h"

namespace {

using namespace std::chrono_literals;

// A view that paints one number (as a shade of grey) under the view lock,
// the way the list views try the lock on their painter thread.
class NumberView : public CView {
public:
    ~NumberView() override { StopWorkers(); }

    BOOL Open(HWND parent) {
        if (!Create(u"Test.NumberView", u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 240, 268, parent, nullptr, nullptr,
                    nullptr, nullptr))
            return FALSE;
        PublishWindow();
        return TRUE;
    }
    // UI thread, with the view lock held.
    void SetNumber(int value) { number = value; }

    int PaintInBackground(CDCState* dc) override {
        CViewWorker::CTryLockGuard guard(GetWorker());
        if (!guard.owns()) {
            givenUp.fetch_add(1);
            return 1;
        }
        const RECT all = {0, 0, 240, 268};
        const HBRUSH brush = CreateSolidBrush(Shade(number));
        FillRect(dc->GetDC(), &all, brush);
        DeleteObject(brush);
        painted.store(number);
        return 1;
    }

    static COLORREF Shade(int value) {
        const auto level = static_cast<BYTE>(value * 40);
        return RGB(level, level, level);
    }

    std::atomic<int> painted{-1};
    std::atomic<int> givenUp{0};

private:
    int number = 0;  // under the view lock
};

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

bool WaitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 10000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

class ViewOwedPaintTest : public viewstest::ViewsTest {
protected:
    void SetUp() override {
        main = viewstest::MakeMainWindow(&MainProc);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(view.Open(main));
        view.StartWorkers();
        ASSERT_TRUE(view.AreWorkersStarted());
    }
    void TearDown() override {
        view.StopWorkers();
        DestroyWindow(main);
    }
    // What the view's window shows now.
    COLORREF ShownColor() {
        const HDC dc = GetDC(view.GetHandle());
        const COLORREF color = GetPixel(dc, 120, 130);
        ReleaseDC(view.GetHandle(), dc);
        return color;
    }

    HWND main = nullptr;
    NumberView view;
};

TEST_F(ViewOwedPaintTest, APaintGivenUpForTheUiThreadsLockIsDoneAfterItsRelease) {
    {
        CViewWorker::CLockGuard guard(view.GetWorker());
        view.SetNumber(1);
        view.RequestRepaint();
        ASSERT_TRUE(WaitUntil([&] { return view.givenUp.load() == 1; }));
        view.SetNumber(2);
    }
    // Nothing but the release asks for the paint again.
    ASSERT_TRUE(WaitUntil([&] { return view.painted.load() == 2; }));
    EXPECT_EQ(view.givenUp.load(), 1);
    EXPECT_EQ(ShownColor(), NumberView::Shade(2));
}

TEST_F(ViewOwedPaintTest, AnInnerReleaseLeavesThePaintOwedToTheOuterOne) {
    {
        CViewWorker::CLockGuard outer(view.GetWorker());
        {
            CViewWorker::CLockGuard inner(view.GetWorker());
            view.SetNumber(1);
            view.RequestRepaint();
            ASSERT_TRUE(WaitUntil([&] { return view.givenUp.load() == 1; }));
            view.SetNumber(2);
        }
        // The inner release asked again, and the painter found the lock
        // still held.
        ASSERT_TRUE(WaitUntil([&] { return view.givenUp.load() == 2; }));
        view.SetNumber(3);
    }
    ASSERT_TRUE(WaitUntil([&] { return view.painted.load() == 3; }));
    EXPECT_EQ(ShownColor(), NumberView::Shade(3));
}

TEST_F(ViewOwedPaintTest, APaintGivenUpForAnotherThreadsLockIsDoneAfterItsRelease) {
    std::thread holder([&] {
        CViewWorker::CLockGuard guard(view.GetWorker());
        view.SetNumber(4);
        view.RequestRepaint();
        if (!WaitUntil([&] { return view.givenUp.load() == 1; })) return;
        view.SetNumber(5);
    });
    holder.join();
    ASSERT_EQ(view.givenUp.load(), 1);
    ASSERT_TRUE(WaitUntil([&] { return view.painted.load() == 5; }));
    EXPECT_EQ(ShownColor(), NumberView::Shade(5));
}

}  // namespace
