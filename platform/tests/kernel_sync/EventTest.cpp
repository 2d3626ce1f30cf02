/*
 * Checks events: how setting, resetting and pulsing them releases waiting threads, and how names
 * connect handles to one object. Tests with waiters first let a group of threads fall asleep on
 * the event, then signal it and count who was released. Waiting for the threads to be asleep is
 * essential, because a signal sent earlier would be met by threads that have yet to wait. Calls
 * with a timeout of 0 serve as probes of the state, and on an automatic event such a probe also
 * consumes the signal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "SyncTestSupport.h"
#include "TempDevice.h"

namespace {

using pal::testing::Handle;
using pal::testing::StartThread;
using pal::testing::WaitersAsleep;

// `count` threads each waiting for `event` without a limit; counts releases.
class Waiters {
public:
    // The threads keep a pointer to this object, so it must stay alive until they have ended. Call
    // AllEnded() before it goes out of scope.
    Waiters(HANDLE event, int count) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back(StartThread([this, event] {
                DWORD result = WaitForSingleObject(event, INFINITE);
                if (result == WAIT_OBJECT_0) ++released_;
                return result;
            }));
        }
    }
    int Released() const { return released_; }
    // Released() is final only after this has returned true. Each thread gets up to ten seconds,
    // so a lost wake-up fails the test instead of hanging here.
    bool AllEnded() {
        for (auto& t : threads_) {
            if (WaitForSingleObject(t.get(), 10000) != WAIT_OBJECT_0) return false;
        }
        return true;
    }

private:
    // Atomic because several released threads may add to it at the same moment.
    std::atomic<int> released_{0};
    std::vector<Handle> threads_;
};

TEST(EventTest, InitialStateAndResetKind) {
    struct Row {
        const char* edge;
        BOOL manual;
        BOOL initial;
        DWORD first;
        DWORD second;
    };
    const Row rows[] = {
        {"manual, set: stays set", TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {"automatic, set: one wait takes it", FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
        {"manual, reset", TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {"automatic, reset", FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Row& row : rows) {
        Handle event(CreateEventW(nullptr, row.manual, row.initial, nullptr));
        ASSERT_TRUE(event) << row.edge;
        EXPECT_EQ(WaitForSingleObject(event.get(), 0), row.first) << row.edge;
        // The second probe shows whether the first one used up the signal: a manual event answers
        // both alike, an automatic one that was set only the first.
        EXPECT_EQ(WaitForSingleObject(event.get(), 0), row.second) << row.edge;
    }
}

TEST(EventTest, AutoResetSetReleasesExactlyOneWaiter) {
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Waiters waiters(event.get(), 4);
    // With fewer threads asleep, the count of 3 checked after SetEvent would prove nothing.
    ASSERT_TRUE(WaitersAsleep(4));
    ASSERT_TRUE(SetEvent(event.get()));
    // The wait is handed over inside SetEvent: exactly one is released at once.
    EXPECT_EQ(pal::WaitHub::SleepingWaiters(), 3u);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT) << "the release reset the event";
    // Sets in quick succession do not merge into one, because each hands its release to a sleeping
    // thread before it returns. Three sets therefore free the three threads that are left.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(SetEvent(event.get()));
    EXPECT_TRUE(waiters.AllEnded());
    EXPECT_EQ(waiters.Released(), 4);
}

TEST(EventTest, ManualResetSetReleasesEveryWaiterAndStaysSet) {
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Waiters waiters(event.get(), 4);
    ASSERT_TRUE(WaitersAsleep(4));
    ASSERT_TRUE(SetEvent(event.get()));
    // One SetEvent is enough for all four, since a wait does not reset a manual event.
    EXPECT_TRUE(waiters.AllEnded());
    EXPECT_EQ(waiters.Released(), 4);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(EventTest, PulseReleasesTheWaitersOfThatMomentAndLeavesTheEventReset) {
    struct Row {
        const char* edge;
        BOOL manual;
        // How many of the three waiters are still asleep after the pulse.
        std::size_t stillWaiting;
    };
    const Row rows[] = {{"manual: every waiter", TRUE, 0}, {"automatic: one waiter", FALSE, 2}};
    for (const Row& row : rows) {
        Handle event(CreateEventW(nullptr, row.manual, FALSE, nullptr));
        {
            // The inner scope destroys the waiters before the event's handle is closed.
            Waiters waiters(event.get(), 3);
            ASSERT_TRUE(WaitersAsleep(3)) << row.edge;
            ASSERT_TRUE(PulseEvent(event.get()));
            // The count can be read straight after the call because the pulse releases the waiters
            // before returning.
            EXPECT_EQ(pal::WaitHub::SleepingWaiters(), row.stillWaiting) << row.edge;
            EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT) << row.edge;
            // Release the rest so the waiters end.
            ASSERT_TRUE(SetEvent(event.get()));
            // For the automatic event two threads remain after the pulse. The set above frees one,
            // and the second may follow only once the count is down to 1, so that each set meets a
            // sleeping thread.
            if (!row.manual) {
                ASSERT_TRUE(WaitersAsleep(row.stillWaiting - 1));
                ASSERT_TRUE(SetEvent(event.get()));
            }
            EXPECT_TRUE(waiters.AllEnded()) << row.edge;
        }
    }
}

TEST(EventTest, PulseWithoutWaitersOnlyResets) {
    // Starts out set, so the timeout below can only come from the pulse having reset it.
    Handle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    ASSERT_TRUE(PulseEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(EventTest, CallsOnBadHandlesFail) {
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    // Held as a raw handle because the test closes it by hand and then goes on using the stale
    // value.
    HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(closed));
    // Covers a null handle, a closed one, and an open one that belongs to a different kind of
    // object.
    for (HANDLE bad : {HANDLE{nullptr}, closed, mutex.get()}) {
        SetLastError(0);
        EXPECT_FALSE(SetEvent(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(ResetEvent(bad));
        EXPECT_FALSE(PulseEvent(bad));
    }
    EXPECT_FALSE(CloseHandle(closed)) << "a handle closes once";
}

class NamedEventTest : public pal::testing::DeviceTest {};

TEST_F(NamedEventTest, SameNameGivesANewHandleToTheSameEvent) {
    Handle first(CreateEventW(nullptr, TRUE, FALSE, u"evStart"));
    ASSERT_TRUE(first);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Plants the error beforehand, so the check shows that a successful creation overwrites it
    // rather than leaving it alone.
    SetLastError(ERROR_ALREADY_EXISTS);
    Handle other(CreateEventW(nullptr, TRUE, FALSE, u"evAbort"));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "a new name clears the error";

    // The second call's reset kind and state are ignored: it opens the first.
    Handle second(CreateEventW(nullptr, FALSE, TRUE, u"evStart"));
    ASSERT_TRUE(second);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The handles differ but the object is shared: a set through the second is seen through the
    // first.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(second.get()));
    EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_OBJECT_0) << "still manual reset";
    EXPECT_EQ(WaitForSingleObject(other.get(), 0), WAIT_TIMEOUT);

    // Once every handle is closed the name is free again.
    first = Handle();
    // Both handles have to go, as either one alone would keep the event and its name in use.
    second = Handle();
    Handle fresh(CreateEventW(nullptr, TRUE, FALSE, u"evStart"));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The old event was left set, so a timeout here proves that this is a new object and not the
    // old one reopened.
    EXPECT_EQ(WaitForSingleObject(fresh.get(), 0), WAIT_TIMEOUT);
}

TEST_F(NamedEventTest, ANameBelongsToOneKindOfObject) {
    Handle event(CreateEventW(nullptr, TRUE, FALSE, u"shared name"));
    ASSERT_TRUE(event);
    // A name held by an event cannot be used for a mutex or a semaphore: creation returns null
    // instead of a handle to the existing object.
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"shared name"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CreateSemaphoreW(nullptr, 0, 1, u"shared name"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
