// Scroll bars changed by threads other than the window's owner: they never
// wait for it, so an owner waiting on a lock the worker holds goes on.
#include <atomic>
#include <chrono>
#include <thread>

#include "Eventually.h"
#include "ScrollTestSupport.h"

namespace pal::testing {
namespace {

using ScrollThreadsTest = ScrollTest;

// Tries to enter `lock` until it gets it or `timeout` passes; never pumps
// messages meanwhile, as an owner blocked in EnterCriticalSection would not.
bool EnterWithin(CRITICAL_SECTION& lock, std::chrono::milliseconds timeout) {
    return Eventually([&] { return TryEnterCriticalSection(&lock) != FALSE; }, timeout);
}

TEST_F(ScrollThreadsTest, AWorkerHoldingTheOwnersLockShowsAndHidesTheBarWithoutWaitingForTheOwner) {
    HWND view = MakeList(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 26, 240, 294});
    SetBar(view, 0, 0, 0, 0);  // no bar to begin with
    Pump();
    Events().Clear();
    CRITICAL_SECTION viewLock;
    InitializeCriticalSection(&viewLock);
    HANDLE locked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> calls{0};

    // The loader: lays out under the view's lock, the bar appearing, moving
    // and going, while the owner waits for that lock.
    std::thread loader([&] {
        EnterCriticalSection(&viewLock);
        SetEvent(locked);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the owner is blocked by now
        for (int round = 0; round < 50; ++round) {
            SetBar(view, 0, 1000 + round, 268, round);
            calls.fetch_add(1);
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
            EXPECT_TRUE(GetScrollInfo(view, SB_VERT, &info));
            EXPECT_EQ(info.nPos, round);
            RECT client;
            GetClientRect(view, &client);
            EXPECT_EQ(client.right, 240 - GetSystemMetrics(SM_CXVSCROLL)) << "the frame changed at once";
            SetBar(view, 0, 0, 0, 0);
            calls.fetch_add(1);
        }
        SetBar(view, 0, 2000, 268, 0);
        LeaveCriticalSection(&viewLock);
    });

    // The owner: its WM_SIZE handler would take the view's lock.
    ASSERT_EQ(WaitForSingleObject(locked, 10000), WAIT_OBJECT_0);
    const bool entered = EnterWithin(viewLock, std::chrono::seconds(60));
    EXPECT_TRUE(entered) << "the worker waited for the owner: " << calls.load() << " calls done";
    if (entered) LeaveCriticalSection(&viewLock);
    loader.join();
    EXPECT_EQ(calls.load(), 100);
    EXPECT_TRUE(Events().Of(WM_SIZE).empty()) << "nothing ran on the owner's thread meanwhile";

    Pump();
    auto sizes = Events().Of(WM_SIZE);
    ASSERT_FALSE(sizes.empty()) << "the sizes were posted to the owner";
    for (const ScrollEvent& e : sizes) EXPECT_EQ(e.thread, GetCurrentThreadId());
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(240 - GetSystemMetrics(SM_CXVSCROLL), 268))
        << "the last one tells the size the window has now";
    DeleteCriticalSection(&viewLock);
    CloseHandle(locked);
}

TEST_F(ScrollThreadsTest, ManyThreadsSettingOneBarLeaveItConsistent) {
    HWND view = MakeList(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 26, 240, 294});
    constexpr int kThreads = 4;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([view, t] {
            for (int i = 0; i < 200; ++i) {
                SetBar(view, 0, (i % 3 == 0) ? 0 : 500 + t, 268, i * 7);
                SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
                GetScrollInfo(view, SB_VERT, &info);
                const long long last = std::max<long long>(
                    info.nMin, static_cast<long long>(info.nMax) - std::max<long long>(info.nPage, 1) + 1);
                EXPECT_GE(info.nPos, info.nMin);
                EXPECT_LE(info.nPos, last);
            }
        });
    }
    for (auto& w : workers) w.join();
    Pump();
    const SCROLLINFO info = Info(view);
    const bool shown = (GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL) != 0;
    EXPECT_EQ(shown, info.nMax - info.nMin + 1 > static_cast<int>(info.nPage)) << "shown exactly when it scrolls";
    RECT client;
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, shown ? 240 - GetSystemMetrics(SM_CXVSCROLL) : 240) << "the frame follows the style";
}

}  // namespace
}  // namespace pal::testing
