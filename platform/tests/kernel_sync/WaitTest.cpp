/*
 * Checks the wait functions on events, semaphores and threads: which object a wait takes, when it
 * takes nothing, how it ends and which arguments it refuses. Most tests read the state back with
 * waits of limit 0, which never block but do consume what they find, so the order of these checks
 * matters. Where a blocked thread is needed, WaitersAsleep first confirms that it sleeps; only
 * then is the object signalled, so the wake-up path is what gets tested. MakeEvents owns the
 * events of a test and Raw lends their handles to the API.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "SyncTestSupport.h"

namespace {

using pal::testing::Handle;
using pal::testing::StartThread;
using pal::testing::WaitersAsleep;

// The events start unsignalled. With `manual` FALSE a successful wait resets the event, which lets
// a test see what was consumed.
std::vector<Handle> MakeEvents(int count, BOOL manual) {
    std::vector<Handle> events;
    for (int i = 0; i < count; ++i) events.emplace_back(CreateEventW(nullptr, manual, FALSE, nullptr));
    return events;
}

// The result owns nothing: the handles are valid only while the vector they came from lives.
std::vector<HANDLE> Raw(const std::vector<Handle>& handles) {
    std::vector<HANDLE> raw;
    for (const auto& h : handles) raw.push_back(h.get());
    return raw;
}

TEST(WaitTest, WaitAnyTakesTheLowestSignalledIndexOnly) {
    auto events = MakeEvents(3, FALSE);
    auto raw = Raw(events);
    // The higher index is set first, so taking index 1 can't be explained by the order of the
    // signals.
    SetEvent(raw[2]);
    SetEvent(raw[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, raw.data(), FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForSingleObject(raw[2], 0), WAIT_OBJECT_0) << "the higher index was not consumed";
    EXPECT_EQ(WaitForMultipleObjects(3, raw.data(), FALSE, 0), WAIT_TIMEOUT);
}

TEST(WaitTest, WaitAllTakesNothingUntilEverythingIsSignalled) {
    auto events = MakeEvents(2, FALSE);
    auto raw = Raw(events);
    SetEvent(raw[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, raw.data(), TRUE, 0), WAIT_TIMEOUT);
    // The limit of 0 above tests the immediate check, this one a wait that really blocks. Neither
    // may take event 0.
    EXPECT_EQ(WaitForMultipleObjects(2, raw.data(), TRUE, 20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(raw[0], 0), WAIT_OBJECT_0) << "a failed wait-all consumed nothing";
    // The check above consumed event 0, so it must be set again to have both signalled.
    SetEvent(raw[0]);
    SetEvent(raw[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, raw.data(), TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, raw.data(), FALSE, 0), WAIT_TIMEOUT) << "both were consumed";
}

TEST(WaitTest, WaitAllIsAtomicAgainstAnotherWaiter) {
    auto events = MakeEvents(2, FALSE);
    auto raw = Raw(events);
    std::atomic<DWORD> allResult{WAIT_FAILED};
    Handle all(StartThread([&] {
        allResult = WaitForMultipleObjects(2, raw.data(), TRUE, INFINITE);
        return DWORD{0};
    }));
    // The wait-all must be asleep before the single waiter starts, or it wouldn't be the older of
    // the two.
    ASSERT_TRUE(WaitersAsleep(1));
    Handle single(StartThread([&] { return WaitForSingleObject(raw[0], INFINITE); }));
    ASSERT_TRUE(WaitersAsleep(2));

    // The older wait-all cannot use the first event alone; the single waiter gets it.
    SetEvent(raw[0]);
    ASSERT_EQ(WaitForSingleObject(single.get(), 10000), WAIT_OBJECT_0);
    // Event 0 went to the single waiter, so only event 1 is signalled now and the wait-all must
    // sleep on.
    SetEvent(raw[1]);
    EXPECT_EQ(WaitForSingleObject(all.get(), 20), WAIT_TIMEOUT) << "the first event is gone again";
    SetEvent(raw[0]);
    // Event 1 has stayed signalled since it was set, so event 0 completes the pair.
    ASSERT_EQ(WaitForSingleObject(all.get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(allResult, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, raw.data(), FALSE, 0), WAIT_TIMEOUT);
}

TEST(WaitTest, TimeoutsEndTheWait) {
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(event.get(), 40), WAIT_TIMEOUT);
    // The clock started before both waits. The first returns at once, so the 40 ms have to come
    // from the second.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_EQ(pal::WaitHub::SleepingWaiters(), 0u) << "a timed-out waiter leaves no record";
}

TEST(WaitTest, AWaiterIsReleasedWhenTheObjectIsSignalledLater) {
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // The result becomes the thread's exit code, and the limit keeps a lost wake-up from blocking
    // this thread forever.
    Handle waiter(StartThread([&] { return WaitForSingleObject(event.get(), 10000); }));
    ASSERT_TRUE(WaitersAsleep(1));
    SetEvent(event.get());
    ASSERT_EQ(WaitForSingleObject(waiter.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(waiter.get(), &code));
    EXPECT_EQ(code, WAIT_OBJECT_0);
}

TEST(WaitTest, AsManyObjectsAsThePlatformAllows) {
    auto events = MakeEvents(MAXIMUM_WAIT_OBJECTS, TRUE);
    auto raw = Raw(events);
    SetEvent(raw.back());
    // Only the last of the 64 events is set, so the answer is the highest index there is, 63.
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, raw.data(), FALSE, 0), WAIT_OBJECT_0 + 63);
    // Repeating an object is allowed in a wait for any, so the count of 65 is the only thing wrong
    // with the next call.
    raw.push_back(raw.front());
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, raw.data(), FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WaitTest, BadArgumentsFail) {
    Handle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    // The value is kept after the close to stand for a stale handle.
    CloseHandle(closed);
    HANDLE forged = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x12345678));

    struct Row {
        // Names the case in the failure messages.
        const char* edge;
        std::vector<HANDLE> handles;
        BOOL all;
        DWORD error;
    };
    const Row rows[] = {
        {"null handle", {nullptr}, FALSE, ERROR_INVALID_HANDLE},
        {"closed handle", {closed}, FALSE, ERROR_INVALID_HANDLE},
        {"forged handle", {forged}, FALSE, ERROR_INVALID_HANDLE},
        {"one bad among good ones", {event.get(), closed}, FALSE, ERROR_INVALID_HANDLE},
        {"no objects", {}, FALSE, ERROR_INVALID_PARAMETER},
        {"one object twice in a wait for all", {event.get(), event.get()}, TRUE, ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        // Clearing the last error keeps the code of one row from passing for that of the next.
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(row.handles.size()), row.handles.data(), row.all, 0),
                  WAIT_FAILED)
            << row.edge;
        EXPECT_EQ(GetLastError(), row.error) << row.edge;
    }
    SetLastError(0);
    // A wait that accepted the closed handle would hang here instead of failing the check.
    EXPECT_EQ(WaitForSingleObject(closed, INFINITE), WAIT_FAILED) << "fails at once, whatever the limit";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    HANDLE twice[] = {event.get(), event.get()};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0) << "a wait for any may repeat one";
}

TEST(WaitTest, SemaphoreCountsDownAndUpToItsMaximum) {
    // The count starts at 2 with a maximum of 3, so two waits succeed and the third finds 0.
    Handle semaphore(CreateSemaphoreW(nullptr, 2, 3, nullptr));
    ASSERT_TRUE(semaphore);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_TIMEOUT);

    LONG previous = -1;
    // From 0, adding 3 reaches the maximum exactly, which is still allowed.
    ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 3, &previous));
    EXPECT_EQ(previous, 0);
    SetLastError(0);
    // The preset -1 shows that a failed release doesn't write the previous count.
    previous = -1;
    EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 1, &previous)) << "past the maximum";
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(previous, -1);
    EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Exactly three waits succeed, so the refused releases added nothing, not even in part.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_TIMEOUT);
}

TEST(WaitTest, SemaphoreReleaseWakesAsManyWaitersAsItAdds) {
    Handle semaphore(CreateSemaphoreW(nullptr, 0, 10, nullptr));
    std::vector<Handle> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back(StartThread([&] { return WaitForSingleObject(semaphore.get(), INFINITE); }));
    }
    ASSERT_TRUE(WaitersAsleep(3));
    ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 2, nullptr));
    // There is no polling here: by the time ReleaseSemaphore returns, the two served waiters must
    // be off the sleeping list, which leaves 3 - 2 = 1.
    EXPECT_EQ(pal::WaitHub::SleepingWaiters(), 1u);
    // One of these two counts goes to the last waiter and the other stays in the semaphore.
    ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 2, nullptr));
    for (auto& w : waiters) EXPECT_EQ(WaitForSingleObject(w.get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0) << "one count left";
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_TIMEOUT);
}

TEST(WaitTest, ProducersAndConsumersLoseNoCountUnderContention) {
    constexpr int kPairs = 4;
    constexpr int kItems = 2000;
    // The maximum equals all items together, 4 * 2000 = 8000, so no release can fail for exceeding
    // it, even if no consumer has run yet.
    Handle items(CreateSemaphoreW(nullptr, 0, kPairs * kItems, nullptr));
    // Manual reset, so that a single SetEvent ends all four consumers.
    Handle quit(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    LONG volatile consumed = 0;
    std::vector<Handle> threads;
    for (int i = 0; i < kPairs; ++i) {
        threads.emplace_back(StartThread([&] {
            for (int n = 0; n < kItems; ++n) ReleaseSemaphore(items.get(), 1, nullptr);
            return DWORD{0};
        }));
        threads.emplace_back(StartThread([&] {
            // Waits for an item or the end, with short time limits mixed in.
            HANDLE both[] = {quit.get(), items.get()};
            for (unsigned round = 0;; ++round) {
                // Rounds 0, 3, 6 and so on wait without limit, the others for 1 ms. A timeout
                // matches neither result below and just starts the next round, which mixes
                // expiring waits with arriving counts.
                DWORD result = WaitForMultipleObjects(2, both, FALSE, (round % 3) ? 1 : INFINITE);
                // The quit event has the lower index and wins over items still left, so it may be
                // set only after everything has been consumed.
                if (result == WAIT_OBJECT_0) return DWORD{0};
                if (result == WAIT_OBJECT_0 + 1) InterlockedIncrement(&consumed);
            }
        }));
    }
    auto count = [&] { return InterlockedExchangeAdd(&consumed, 0); };
    ASSERT_TRUE(pal::testing::Eventually([&] { return count() == kPairs * kItems; }));
    SetEvent(quit.get());
    for (auto& t : threads) ASSERT_EQ(WaitForSingleObject(t.get(), 10000), WAIT_OBJECT_0);
    // Counting again after all threads have ended would show an item that was counted twice.
    EXPECT_EQ(count(), kPairs * kItems);
    EXPECT_EQ(WaitForSingleObject(items.get(), 0), WAIT_TIMEOUT) << "every count was taken exactly once";
}

TEST(WaitTest, SemaphoreRejectsImpossibleCounts) {
    struct Row {
        LONG initial;
        LONG maximum;
    };
    // In order: a negative start, a start above the maximum, a maximum of zero and a negative
    // maximum.
    for (Row row : {Row{-1, 1}, Row{2, 1}, Row{0, 0}, Row{0, -5}}) {
        SetLastError(0);
        EXPECT_EQ(CreateSemaphoreW(nullptr, row.initial, row.maximum, nullptr), nullptr)
            << row.initial << "/" << row.maximum;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

}  // namespace
