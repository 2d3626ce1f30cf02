/*
 * Checks mutex ownership: repeated taking by the owner, release by the owner only, handing over to
 * a waiter, and what the next taker learns when a thread ends while holding the mutex. Ownership
 * belongs to a thread, so most tests act from a second thread and carry its result back as the
 * thread's exit code. A thread that takes the mutex and ends without releasing it is the way
 * abandonment is produced.
 */
#include <gtest/gtest.h>

#include "SyncTestSupport.h"

namespace {

using pal::testing::Handle;
using pal::testing::StartThread;
using pal::testing::WaitersAsleep;

// Runs `body` on a thread of its own and returns its result.
DWORD OnOtherThread(std::function<DWORD()> body) {
    // The callers' lambdas refer to their local variables, which is why the thread is waited for
    // before returning.
    Handle thread(StartThread(std::move(body)));
    EXPECT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread.get(), &code);
    return code;
}

TEST(MutexTest, OwnershipIsRecursiveAndEndsWithTheLastRelease) {
    Handle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    ASSERT_TRUE(mutex);
    // Created as owned and then taken once more, the mutex is held twice, so the third release
    // below must fail.
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0) << "the owner takes it again";
    // Probes with a timeout of 0 from another thread, since the owner itself would succeed.
    auto tryElsewhere = [&] { return OnOtherThread([&] { return WaitForSingleObject(mutex.get(), 0); }); };
    EXPECT_EQ(tryElsewhere(), WAIT_TIMEOUT);
    ASSERT_TRUE(ReleaseMutex(mutex.get()));
    EXPECT_EQ(tryElsewhere(), WAIT_TIMEOUT) << "one level is still held";
    ASSERT_TRUE(ReleaseMutex(mutex.get()));
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(mutex.get())) << "released more often than taken";
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
}

TEST(MutexTest, OnlyTheOwnerReleases) {
    Handle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    DWORD error = OnOtherThread([&] {
        SetLastError(0);
        // The last error is kept per thread, so it has to be read on the thread whose release
        // failed.
        return ReleaseMutex(mutex.get()) ? DWORD{0} : GetLastError();
    });
    EXPECT_EQ(error, ERROR_NOT_OWNER);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
}

TEST(MutexTest, ReleaseHandsItToAWaiter) {
    Handle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    Handle waiter(StartThread([&] {
        DWORD result = WaitForSingleObject(mutex.get(), INFINITE);
        // Without this release the mutex would be abandoned when the thread ends.
        ReleaseMutex(mutex.get());
        return result;
    }));
    // Makes sure the release below meets a thread already asleep on the mutex rather than one that
    // arrives later.
    ASSERT_TRUE(WaitersAsleep(1));
    ASSERT_TRUE(ReleaseMutex(mutex.get()));
    ASSERT_EQ(WaitForSingleObject(waiter.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(waiter.get(), &code);
    EXPECT_EQ(code, WAIT_OBJECT_0);
}

TEST(MutexTest, AThreadEndingWhileOwningAbandonsItOnce) {
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    // The thread takes the mutex and ends without releasing it.
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(mutex.get(), 0); }), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_ABANDONED);
    ASSERT_TRUE(ReleaseMutex(mutex.get())) << "the new owner owns it normally";
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0) << "abandonment is reported once";
    ASSERT_TRUE(ReleaseMutex(mutex.get()));
}

TEST(MutexTest, AWaiterLearnsOfTheAbandonmentWhileWaiting) {
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    Handle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Handle owner(StartThread([&] {
        WaitForSingleObject(mutex.get(), INFINITE);
        return WaitForSingleObject(release.get(), INFINITE);
    }));
    // The sleeping thread is the owner, now waiting for the event. It therefore holds the mutex
    // before the second thread starts to wait.
    ASSERT_TRUE(WaitersAsleep(1));
    Handle waiter(StartThread([&] { return WaitForSingleObject(mutex.get(), INFINITE); }));
    ASSERT_TRUE(WaitersAsleep(2));
    SetEvent(release.get());  // the owner ends without releasing
    ASSERT_EQ(WaitForSingleObject(waiter.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(waiter.get(), &code);
    // The waiter was already asleep when the owner ended, and still has to get the abandoned
    // result rather than a normal one.
    EXPECT_EQ(code, WAIT_ABANDONED);
}

TEST(MutexTest, WaitAllReportsTheAbandonedIndexAndTakesEverything) {
    Handle event(CreateEventW(nullptr, FALSE, TRUE, nullptr));
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    // Leaves the mutex abandoned before the combined wait begins.
    OnOtherThread([&] { return WaitForSingleObject(mutex.get(), 0); });
    HANDLE both[] = {event.get(), mutex.get()};
    // The mutex is at index 1 of the array, hence the + 1. An abandoned mutex still counts as
    // available, so the wait succeeds at once.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_ABANDONED_0 + 1);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT) << "the event was taken too";
    // The release succeeds only for an owner, which proves that the combined wait took the mutex.
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
}

TEST(MutexTest, ClosingTheHandleOfAnOwnedMutexKeepsItConsistent) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(mutex));
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(mutex));
    // This thread owned the mutex, yet the error concerns the handle and not the ownership,
    // because the handle is no longer valid.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
