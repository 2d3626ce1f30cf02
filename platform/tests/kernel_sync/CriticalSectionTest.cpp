/*
 * Checks that a critical section admits one thread at a time, can be entered repeatedly by its
 * owner and is freed only by the matching number of leaves. The fixture creates the section and
 * deletes it after each test. Its helper probes the section from a second thread, since a probe by
 * the owner would succeed and prove nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "SyncTestSupport.h"

namespace {

using pal::testing::Handle;
using pal::testing::StartThread;

class CriticalSectionTest : public ::testing::Test {
protected:
    CriticalSectionTest() { InitializeCriticalSection(&cs_); }
    ~CriticalSectionTest() override { DeleteCriticalSection(&cs_); }

    // TryEnterCriticalSection from a thread of its own.
    BOOL TryEnterElsewhere() {
        std::atomic<BOOL> entered{FALSE};
        Handle thread(StartThread([&] {
            BOOL got = TryEnterCriticalSection(&cs_);
            // Ownership belongs to this thread, so it must leave before it ends or the section
            // would stay taken.
            if (got) LeaveCriticalSection(&cs_);
            entered = got;
            return DWORD{0};
        }));
        // The thread writes to a local variable through a reference, so it has to finish before
        // the function returns.
        EXPECT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
        return entered.load();
    }

    CRITICAL_SECTION cs_;
};

TEST_F(CriticalSectionTest, IsRecursiveAndHeldUntilTheLastLeave) {
    EnterCriticalSection(&cs_);
    EnterCriticalSection(&cs_);
    // A successful try adds a level like a normal enter, so three leaves are needed below.
    EXPECT_TRUE(TryEnterCriticalSection(&cs_)) << "the owner may always enter again";
    LeaveCriticalSection(&cs_);
    EXPECT_FALSE(TryEnterElsewhere());
    LeaveCriticalSection(&cs_);
    EXPECT_FALSE(TryEnterElsewhere()) << "one level of ownership is left";
    LeaveCriticalSection(&cs_);
    EXPECT_TRUE(TryEnterElsewhere());
}

TEST_F(CriticalSectionTest, EnterWaitsForTheOwner) {
    EnterCriticalSection(&cs_);
    std::atomic<bool> inside{false};
    Handle thread(StartThread([&] {
        EnterCriticalSection(&cs_);
        inside = true;
        LeaveCriticalSection(&cs_);
        return DWORD{0};
    }));
    // The timeout is the expected result: the thread cannot end while the section is held here.
    EXPECT_EQ(WaitForSingleObject(thread.get(), 30), WAIT_TIMEOUT);
    EXPECT_FALSE(inside);
    LeaveCriticalSection(&cs_);
    EXPECT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(inside);
}

TEST_F(CriticalSectionTest, GuardsSharedDataUnderContention) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    long counter = 0;  // plain data: only the critical section protects it
    std::vector<Handle> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(StartThread([&] {
            for (int i = 0; i < kRounds; ++i) {
                // Odd rounds block and even rounds spin on the try call, so both ways of entering
                // compete for the same section.
                if (i % 2) {
                    EnterCriticalSection(&cs_);
                } else {
                    while (!TryEnterCriticalSection(&cs_)) {
                    }
                }
                ++counter;
                LeaveCriticalSection(&cs_);
            }
            return DWORD{0};
        }));
    }
    for (auto& thread : threads) ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    // 4 * 20000 = 80000. An increment lost to two threads inside at once would leave the total
    // lower.
    EXPECT_EQ(counter, long{kThreads} * kRounds);
}

}  // namespace
