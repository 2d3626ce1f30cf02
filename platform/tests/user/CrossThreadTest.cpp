// Messages between threads, and calls made on another thread's window.
#include <atomic>
#include <condition_variable>

#include "UserTestSupport.h"

namespace pal::testing {
namespace {

using CrossThreadTest = UserTest;

// A thread running a message loop until WM_QUIT, with a window of its own
// made by `make` on that thread.
class LoopThread {
public:
    // Returns once the window exists, so Window and Id can be read without the lock from then on.
    // `make` must return a window: on null the wait below would not end.
    explicit LoopThread(std::function<HWND()> make) {
        thread_ = std::thread([this, make] {
            {
                // The id and the window are set under one lock, so whoever sees the window sees
                // the id too. The lock is released before the loop starts.
                std::lock_guard<std::mutex> guard(lock_);
                id_ = GetCurrentThreadId();
                window_ = make();
            }
            ready_.notify_all();
            MSG message;
            // Greater than 0 and not just nonzero: WM_QUIT gives 0 and an error gives -1, and both
            // must end the loop.
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        });
        std::unique_lock<std::mutex> guard(lock_);
        // The condition is checked before sleeping, so a notification sent before this wait began
        // is not lost.
        ready_.wait(guard, [this] { return window_ != nullptr; });
    }
    ~LoopThread() {
        // The loop has to be told to end before the join, which would otherwise wait forever.
        PostThreadMessageW(id_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND Window() const { return window_; }
    DWORD Id() const { return id_; }

private:
    std::mutex lock_;
    std::condition_variable ready_;
    HWND window_ = nullptr;
    DWORD id_ = 0;
    std::thread thread_;
};

// The window procedures are plain functions and cannot capture, so the window they send back to is
// kept here. It is set before the other thread starts.
HWND g_uiWindow = nullptr;

LRESULT CALLBACK AskBackProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Sends back to the thread that is waiting for this very answer. It returns 41, and the 1
    // added here makes the 42 the test expects.
    if (message == WM_APP) return SendMessageW(g_uiWindow, WM_APP + 1, 0, 0) + 1;
    if (message == WM_APP + 2) {
        EXPECT_TRUE(InSendMessage());
        // The sender is released with 5 at this point, while this procedure is still running.
        ReplyMessage(5);
        return 6;  // too late: the sender has its answer
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK AnswerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 1) {
        EXPECT_TRUE(InSendMessage()) << "sent by the other thread, handled in this thread's own wait";
        return 41;
    }
    return RecordingProc(window, message, wParam, lParam);
}

TEST_F(CrossThreadTest, ASenderWaitingForAnotherThreadHandlesWhatThatThreadSendsBack) {
    RegisterTestClass(u"Test.AskBack", AskBackProc);
    RegisterTestClass(u"Test.Answer", AnswerProc);
    g_uiWindow = MakeWindow(u"Test.Answer", WS_POPUP, {0, 0, 10, 10});
    LoopThread other([] { return MakeWindow(u"Test.AskBack", WS_POPUP, {0, 0, 10, 10}); });
    // This thread waits inside SendMessageW, yet must run AnswerProc for the message coming back.
    // If a waiting sender took no sent messages, both threads would wait for each other.
    EXPECT_EQ(SendMessageW(other.Window(), WM_APP, 0, 0), 42);
    EXPECT_EQ(SendMessageW(other.Window(), WM_APP + 2, 0, 0), 5) << "ReplyMessage answers early";
    EXPECT_FALSE(InSendMessage());
}

TEST_F(CrossThreadTest, SendingToAThreadThatEndsWithoutTakingItReturnsZero) {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> release{false};
    std::thread owner([&] {
        window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Ends without ever taking its messages.
    });
    // The window is made on the owner thread, so its handle is awaited before anything is sent to
    // it.
    ASSERT_TRUE(Eventually([&] { return window != nullptr && IsWindow(window); }));
    std::thread ender([&] {
        // The pause lets the send below start waiting first, so that the owner ends with the
        // message still untaken.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    // The owner's end must release the waiting sender with 0 and not leave it hanging.
    EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 0);
    owner.join();
    ender.join();
    // A window does not outlive the thread that made it.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(CrossThreadTest, AWorkerNeverWaitsForTheUiThreadThatWaitsForTheWorker) {
    HWND view = MakePainted(kWhite, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    HWND child = MakeWindow(kRecordingClass, WS_CHILD, {0, 100, 50, 150}, view);
    Pump();
    SetFocus(child);
    Pump();
    // The messages of making the windows and setting the focus are drained and forgotten, so what
    // the log holds later comes from the worker's calls.
    Log().Clear();
    const DWORD ui = GetCurrentThreadId();

    CRITICAL_SECTION viewLock;
    InitializeCriticalSection(&viewLock);
    // Orders the two threads: 1 means the worker holds the lock, 2 that the UI thread is about to
    // ask for it.
    std::atomic<int> stage{0};
    RECT seen{};
    COLORREF drawn = 0;
    std::thread worker([&] {
        EnterCriticalSection(&viewLock);
        stage = 1;
        while (stage != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the UI thread is now blocked on the lock
        // From here to the release of the lock the worker works on windows whose owner is blocked.
        // A call that sent a message to that owner and waited for the answer would never return.
        InvalidateRect(view, nullptr, FALSE);
        GetClientRect(view, &seen);
        MoveWindow(view, 0, 26, 240, 200, TRUE);
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ShowWindow(child, SW_HIDE);
        SetFocus(view);
        HDC dc = GetDC(view);
        RECT corner{0, 0, 10, 10};
        FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(view, dc);
        // Screen point (5, 31) is client point (5, 5), as the window starts at y 26, and so lies
        // inside the black corner of 10 by 10.
        drawn = Pixel(5, 31);
        LeaveCriticalSection(&viewLock);
    });
    while (stage != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stage = 2;
    EnterCriticalSection(&viewLock);  // blocks, taking no messages, until the worker is done
    LeaveCriticalSection(&viewLock);
    worker.join();
    DeleteCriticalSection(&viewLock);

    EXPECT_EQ(seen.right, 240);
    // 294 - 26 = 268: the worker read the client area before it moved the window to a height of
    // 200.
    EXPECT_EQ(seen.bottom, 268);
    EXPECT_EQ(drawn, kBlack) << "the worker drew through its DC at once";
    EXPECT_TRUE(Log().All().empty()) << "nothing reached the UI thread's windows while it was blocked";

    // The UI thread now takes what was left for it; the state had changed at once, while the
    // messages waited.
    Pump();
    auto sizes = Log().Of(view, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(240, 200));
    EXPECT_EQ(sizes[0].thread, ui) << "handled on the owner's thread";
    EXPECT_EQ(Log().Of(view, WM_WINDOWPOSCHANGED).size(), 1u);
    EXPECT_EQ(Log().Of(child, WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(Log().Of(view, WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(GetFocus(), view);
    EXPECT_FALSE(Log().Of(view, WM_PAINT).empty());
    EXPECT_EQ(Pixel(5, 31), kWhite) << "repainted by its owner";
    // Whichever thread made the change, the window procedures ran on the owner's thread alone.
    for (const Received& r : Log().All()) EXPECT_EQ(r.thread, ui);
}

TEST_F(CrossThreadTest, AWorkersOwnWindowNeedsNoMessageLoop) {
    HWND view = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    Pump();
    Log().Clear();
    DWORD workerId = 0;
    // Starts at a value no text length can have, so that a send that never happened would show.
    LRESULT length = -1;
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        // A hidden child of the UI thread's window, as the line breaker makes it.
        HWND edit = MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 10, 10}, view);
        SetWindowTextW(edit, u"hello");
        length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
        SetWindowPos(edit, nullptr, 0, 0, 100, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        // Destroyed on the thread that made it, as a window must be.
        DestroyWindow(edit);
    });
    worker.join();  // the UI thread takes no messages meanwhile
    EXPECT_EQ(length, 5);
    for (const Received& r : Log().All()) {
        EXPECT_NE(r.window, view) << "nothing reaches the parent: " << r.message;
        // What was logged belongs to the worker's own window and ran on the worker, without any
        // loop there.
        EXPECT_EQ(r.thread, workerId);
    }
    EXPECT_EQ(Pump(), 0);
}

// The message number tells the posting thread and wParam the place in its sequence. Order between
// threads is left open; within one thread the numbers must come as 0, 1, 2 up to 199.
TEST_F(CrossThreadTest, PostingFromManyThreadsKeepsEachThreadsOrder) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value, because the loop changes it while the threads already run.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) PostMessageW(window, WM_APP + t, static_cast<WPARAM>(i), 0);
        });
    }
    int taken = 0;
    int next[kThreads] = {};
    MSG message;
    // The count is checked first: after the 800th message another GetMessageW would block with
    // nothing left to take.
    while (taken < kThreads * kEach && GetMessageW(&message, nullptr, 0, 0) > 0) {
        const int t = static_cast<int>(message.message - WM_APP);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        // `next[t]` is the number due from thread `t`, so a lost, doubled or overtaken message
        // shows at once.
        EXPECT_EQ(message.wParam, static_cast<WPARAM>(next[t]));
        ++next[t];
        ++taken;
    }
    for (auto& p : posters) p.join();
    EXPECT_EQ(taken, kThreads * kEach);
}

}  // namespace
}  // namespace pal::testing

namespace pal::testing {
namespace {

TEST_F(CrossThreadTest, AScrollBarShownFromAWorkerResizesTheClientAreaOnTheOwnersThread) {
    // What showing a vertical scroll bar does: the style, then the frame.
    HWND view = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    Pump();
    Log().Clear();
    std::thread loader([&] {
        SetWindowLongW(view, GWL_STYLE, GetWindowLongW(view, GWL_STYLE) | WS_VSCROLL);
        RECT before;
        GetClientRect(view, &before);
        EXPECT_EQ(before.right, 240) << "the style alone moves nothing";
        // The rectangle is ignored, as size and position are kept; SWP_FRAMECHANGED alone makes
        // the window work out its client area again with the new style.
        SetWindowPos(view, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    });
    loader.join();
    // The worker's calls did not run the window procedure; the new client width can be read right
    // away, and WM_SIZE follows when the owner pumps.
    EXPECT_TRUE(Log().All().empty());
    RECT client;
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, 240 - GetSystemMetrics(SM_CXVSCROLL));
    Pump();
    auto sizes = Log().Of(view, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(240 - GetSystemMetrics(SM_CXVSCROLL), 268));
    EXPECT_TRUE(Log().Of(view, WM_MOVE).empty()) << "the client area did not move";
}

TEST_F(CrossThreadTest, MsgWaitReturnsForAHandleOrForMessagesOfTheKindsAsked) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    // A manual-reset event that starts unset: once set it stays so, which is why it is reset
    // before the wait for a message.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_ALLINPUT, 0), WAIT_TIMEOUT);
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SetEvent(event);
    });
    // The one handle has index 0, so the event gives WAIT_OBJECT_0; messages are reported as the
    // index after the last handle, here WAIT_OBJECT_0 + 1.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 5000, QS_ALLINPUT, 0), WAIT_OBJECT_0);
    setter.join();
    ResetEvent(event);
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PostMessageW(window, WM_APP, 0, 0);
    });
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 5000, QS_POSTMESSAGE, 0), WAIT_OBJECT_0 + 1);
    poster.join();
    // The posted message is still in the queue, since the wait above reported it without taking
    // it. Asking for keys alone must pass it over.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_KEY, 0), WAIT_TIMEOUT) << "a posted message is no key";
    Pump();
    CloseHandle(event);
}

}  // namespace
}  // namespace pal::testing
