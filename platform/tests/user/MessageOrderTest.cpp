// The order in which a thread takes its messages, filters, WM_QUIT,
// WM_CHAR and timers.
#include "UserTestSupport.h"
#include "user/Idle.h"
#include "user/InputRouter.h"
#include "user/TimerClock.h"

namespace pal::testing {
namespace {

using MessageOrderTest = UserTest;

// Empties the thread's queue without waiting and returns the message numbers in the order taken.
// Each one is dispatched, because a WM_PAINT whose window is not validated would be offered again
// on the next turn and the loop would not end. WM_QUIT is recorded but not dispatched, and it
// stops the loop, so whatever ranks behind it stays waiting. A min and max of 0 mean no range.
std::vector<UINT> TakeAll(HWND filter = nullptr, UINT min = 0, UINT max = 0) {
    std::vector<UINT> taken;
    MSG message;
    while (PeekMessageW(&message, filter, min, max, PM_REMOVE)) {
        taken.push_back(message.message);
        if (message.message == WM_QUIT) break;
        DispatchMessageW(&message);
    }
    return taken;
}

TEST_F(MessageOrderTest, PostedBeforeInputBeforeQuitBeforePaintBeforeTimer) {
    TimerClock::UseManual();
    HWND window = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    HWND other = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {100, 30, 200, 130});
    // This Pump and the one after SetFocus take the messages that showing and focusing cause, so
    // that the order recorded below holds only what the test itself sets off.
    Pump();
    SetFocus(window);
    Pump();
    SetTimer(window, 1, 100, nullptr);
    TimerClock::Advance(100);
    InvalidateRect(window, nullptr, FALSE);
    // Only the key-down is fed in and the loop below does not call TranslateMessage, so this input
    // accounts for exactly one entry, WM_KEYDOWN.
    InputRouter::Key(VK_LEFT, true);
    PostMessageW(window, WM_APP, 0, 0);
    PostQuitMessage(3);
    // Posted after PostQuitMessage, yet expected ahead of WM_QUIT: the quit request is held back
    // until the posted messages and the input are gone.
    PostMessageW(other, WM_APP + 1, 0, 0);

    MSG message;
    std::vector<UINT> order;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(message.message);
        if (message.message == WM_QUIT) {
            EXPECT_EQ(message.wParam, 3u);
            // The loop goes on past WM_QUIT, unlike TakeAll, since the paint and the timer are
            // expected after it.
            continue;
        }
        DispatchMessageW(&message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_APP + 1, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageOrderTest, PaintComesOnlyWhenNothingElseWaitsAndStopsOnceValidated) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    Pump();
    Log().Clear();
    InvalidateRect(window, nullptr, TRUE);
    PostMessageW(window, WM_APP, 0, 0);
    MSG message;
    // PM_NOREMOVE leaves WM_APP in the queue, which is why TakeAll finds it again before the
    // paint.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_APP);
    EXPECT_EQ(TakeAll(), (std::vector<UINT>{WM_APP, WM_PAINT}));
    // WM_ERASEBKGND is logged after WM_PAINT because it is sent while the paint is being handled;
    // the TRUE given to InvalidateRect asked for the erase.
    EXPECT_EQ(Log().Messages(window, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) << "DefWindowProc validated the window";
    // A hidden window is not painted; shown again it is, whole.
    ShowWindow(window, SW_HIDE);
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    ShowWindow(window, SW_SHOWNA);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_PAINT);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    // The update rectangle is in client coordinates: the window spans 0 to 100 across and 30 to
    // 130 down, so the whole of it ends at 100, 100.
    EXPECT_EQ(update.right, 100);
    EXPECT_EQ(update.bottom, 100);
}

TEST_F(MessageOrderTest, SentMessagesFromAnotherThreadAreHandledBeforeAnyPostedOne) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    Log().Clear();
    PostMessageW(window, WM_APP, 0, 0);
    std::thread sender([&] { SendMessageW(window, WM_APP + 1, 0, 0); });
    // The sender blocks inside SendMessageW until this thread takes messages. Waiting for
    // QS_SENDMESSAGE makes sure the send is pending; otherwise PeekMessageW could return WM_APP
    // before it had arrived, and the log would be empty.
    ASSERT_TRUE(Eventually([&] { return (GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE) != 0; }));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_APP);
    EXPECT_EQ(Log().Messages(window), std::vector<UINT>{WM_APP + 1}) << "handled inside the call, never returned";
    // The join has to follow PeekMessageW, which handles the sent message. Joined earlier, the
    // sender would wait for this thread and this thread for the sender.
    sender.join();
}

TEST_F(MessageOrderTest, FiltersChooseByWindowAndRange) {
    HWND a = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    HWND b = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    HWND child = MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 5, 5}, a);
    PostMessageW(b, WM_APP, 0, 0);
    PostMessageW(child, WM_APP + 2, 0, 0);
    PostMessageW(a, WM_APP + 1, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0);
    // The child's message was posted before its parent's and comes out first: the filter picks
    // messages but keeps their posting order. Those for b and for the thread stay queued for the
    // checks below.
    EXPECT_EQ(TakeAll(a), (std::vector<UINT>{WM_APP + 2, WM_APP + 1})) << "the window and its children";
    EXPECT_EQ(TakeAll(reinterpret_cast<HWND>(-1)), std::vector<UINT>{WM_APP + 3}) << "thread messages only";
    PostMessageW(b, WM_APP + 9, 0, 0);
    // The range includes both ends, so WM_APP + 9 passes while the WM_APP posted to b at the start
    // is left for the unfiltered call that follows.
    EXPECT_EQ(TakeAll(nullptr, WM_APP + 5, WM_APP + 9), std::vector<UINT>{WM_APP + 9});
    EXPECT_EQ(TakeAll(), std::vector<UINT>{WM_APP});
    MSG message;
    // The error result is -1, which is nonzero, so a message loop has to test for more than 0
    // rather than for true.
    EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(0x4444), 0, 0), -1) << "a filter naming no window";
}

TEST_F(MessageOrderTest, GetMessageWaitsForAPostFromAnotherThreadAndEndsWithQuit) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    // Taken here because inside the lambda GetCurrentThreadId would name the posting thread.
    const DWORD self = GetCurrentThreadId();
    std::thread poster([&] {
        // The pause lets GetMessageW start waiting on an empty queue first. The expected results
        // are the same if the post comes early.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageW(window, WM_APP, 7, 8);
        PostThreadMessageW(self, WM_QUIT, 5, 0);
    });
    MSG message;
    ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, WM_APP);
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 5u);
    poster.join();
}

TEST_F(MessageOrderTest, TranslateMessageMakesCharactersFromKeys) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    Pump();
    SetFocus(window);
    Pump();
    Log().Clear();
    struct Row {
        UINT key;
        // Character handed in with the key-down. With 0 the key alone decides: 'A' gives a small
        // a, while 'Q' with u'Q' stays a capital and VK_F8 with u'*' gives a star it would not
        // give by itself.
        WCHAR came;
        WCHAR expected;  // 0: no WM_CHAR
    };
    const Row rows[] = {{'A', 0, u'a'},       {'7', 0, u'7'},     {VK_RETURN, 0, u'\r'},
                        {VK_ESCAPE, 0, 0x1B}, {VK_BACK, 0, 0x08}, {VK_F8, u'*', u'*'},
                        {VK_LEFT, 0, 0},      {VK_F1, 0, 0},      {'Q', u'Q', u'Q'}};
    for (const Row& row : rows) {
        Log().Clear();
        InputRouter::Key(row.key, true, row.came);
        InputRouter::Key(row.key, false);
        Pump();
        // WM_CHAR is expected between the two key messages although both keys are fed in before
        // the Pump: it is posted when the key-down is translated, and posted messages come ahead
        // of the waiting key-up.
        std::vector<UINT> expected{WM_KEYDOWN};
        if (row.expected) expected.push_back(WM_CHAR);
        expected.push_back(WM_KEYUP);
        EXPECT_EQ(Log().Messages(window, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), expected) << row.key;
        auto chars = Log().Of(window, WM_CHAR);
        if (row.expected) {
            ASSERT_EQ(chars.size(), 1u);
            EXPECT_EQ(chars[0].wParam, row.expected) << row.key;
        }
    }
}

TEST_F(MessageOrderTest, TimersFireInOrderWhenDueAndOnceEachTimeTheyAreTaken) {
    TimerClock::UseManual();
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    EXPECT_EQ(SetTimer(window, 500, 500, nullptr), 500u);
    EXPECT_EQ(SetTimer(window, 1000, 1000, nullptr), 1000u);
    TimerClock::Advance(499);
    Pump();
    EXPECT_TRUE(Log().Of(window, WM_TIMER).empty());
    // The clock now stands at 1099. The 500 ms timer has passed two of its periods, at 500 and
    // 1000, but still yields a single message.
    TimerClock::Advance(600);  // both are due: the earlier first, each once
    Pump();
    auto fired = Log().Of(window, WM_TIMER);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].wParam, 500u);
    EXPECT_EQ(fired[1].wParam, 1000u);
    Log().Clear();
    // At 1599 the 500 ms timer is due again, while the other one, taken at 1099, has not yet run
    // another 1000 ms.
    TimerClock::Advance(500);
    Pump();
    fired = Log().Of(window, WM_TIMER);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].wParam, 500u);
    EXPECT_TRUE(KillTimer(window, 500));
    EXPECT_FALSE(KillTimer(window, 500));
    Log().Clear();
    // Five periods of the remaining timer go by unread and collapse into one WM_TIMER.
    TimerClock::Advance(5000);
    Pump();
    fired = Log().Of(window, WM_TIMER);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].wParam, 1000u);
    DestroyWindow(window);
    TimerClock::Advance(5000);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) << "a destroyed window's timers go with it";
}

// A one-shot deferred call as the window base class does it: the handler
// kills its timer, so it fires once.
int g_oneShot = 0;
LRESULT CALLBACK OneShotProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == 500) {
        KillTimer(window, 500);
        ++g_oneShot;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(MessageOrderTest, ATimerKilledInItsHandlerFiresOnceAndATimerWaitsForTheQueueToEmpty) {
    TimerClock::UseManual();
    RegisterTestClass(u"Test.OneShot", OneShotProc);
    HWND window = MakeWindow(u"Test.OneShot", WS_POPUP, {0, 0, 10, 10});
    SetTimer(window, 500, 500, nullptr);
    TimerClock::Advance(500);
    PostMessageW(window, WM_APP, 0, 0);
    MSG message;
    // WM_APP is removed and not dispatched; the due timer is left for the Pump after it.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_APP) << "the posted message first";
    Pump();
    // Ten more periods pass, so a timer that had survived its handler would raise the count above
    // 1.
    TimerClock::Advance(5000);
    Pump();
    EXPECT_EQ(g_oneShot, 1);
}

TEST_F(MessageOrderTest, ARealTimerWakesGetMessage) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    // The clock is not switched to manual here and nothing is posted, so only the timer coming due
    // in real time can end the wait in GetMessageW.
    SetTimer(window, 9, 20, nullptr);
    MSG message;
    ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.wParam, 9u);
}

std::vector<UINT_PTR> g_callbacks;
void CALLBACK TimerCallback(HWND, UINT message, UINT_PTR id, DWORD) {
    if (message == WM_TIMER) g_callbacks.push_back(id);
}

TEST_F(MessageOrderTest, ATimerWithACallbackCallsItAndAForgedOneCallsNothing) {
    TimerClock::UseManual();
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    SetTimer(window, 4, 100, &TimerCallback);
    // Without a window the id passed in is ignored and the system picks one, so the returned value
    // is the one to compare with what the callback receives.
    const UINT_PTR threadTimer = SetTimer(nullptr, 0, 100, &TimerCallback);
    EXPECT_NE(threadTimer, 0u);
    TimerClock::Advance(100);
    Pump();
    EXPECT_EQ(g_callbacks, (std::vector<UINT_PTR>{4, threadTimer}));
    // Dispatching a timer that has a callback calls it in place of the window procedure, so the
    // recording window sees no WM_TIMER.
    EXPECT_TRUE(Log().Of(window, WM_TIMER).empty());
    // A posted WM_TIMER naming a callback of no timer reaches the window
    // procedure instead of the named address.
    PostMessageW(window, WM_TIMER, 99, reinterpret_cast<LPARAM>(&TimerCallback));
    Pump();
    EXPECT_EQ(g_callbacks.size(), 2u);
    EXPECT_EQ(Log().Of(window, WM_TIMER).size(), 1u);
}

}  // namespace
}  // namespace pal::testing

namespace pal::testing {
namespace {

TEST_F(MessageOrderTest, TheProcessIsIdleOnceEveryMessagePaintAndDueTimerIsDone) {
    TimerClock::UseManual();
    HWND window = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    EXPECT_FALSE(IsProcessIdle()) << "its first paint is due";
    Pump();
    EXPECT_TRUE(IsProcessIdle());
    SetTimer(window, 1, 1000, nullptr);
    EXPECT_TRUE(IsProcessIdle()) << "a timer that is not due yet";
    TimerClock::Advance(1000);
    EXPECT_FALSE(IsProcessIdle());
    Pump();
    EXPECT_TRUE(IsProcessIdle());
    bool loading = true;
    // The check reads `loading` by reference, so it must be removed before that local goes out of
    // scope. While it returns true the process counts as busy, even with nothing queued.
    const int check = AddBusyCheck([&] { return loading; });
    EXPECT_FALSE(IsProcessIdle());
    loading = false;
    EXPECT_TRUE(IsProcessIdle());
    // With the check gone, the last expectation depends on the posted message alone.
    RemoveBusyCheck(check);
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_FALSE(IsProcessIdle());
}

}  // namespace
}  // namespace pal::testing
