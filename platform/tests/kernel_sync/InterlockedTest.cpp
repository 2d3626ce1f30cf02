/*
 * Checks that the interlocked functions are atomic under contention and return the right value,
 * old or new. Two tests let eight threads work on shared counters and look at the totals after all
 * threads have ended. The last one runs on a single thread and follows one variable through a
 * chain of calls, so each expectation depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SyncTestSupport.h"

namespace {

using pal::testing::Handle;
using pal::testing::StartThread;

TEST(InterlockedTest, IncrementsUnderContentionReturnEachNewValueOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 10000;
    LONG volatile counter = 0;
    LONG volatile balance = 0;
    std::vector<std::vector<LONG>> seen(kThreads);
    std::vector<Handle> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it. Each thread appends
        // only to its own list, so the lists need no lock.
        threads.emplace_back(StartThread([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                seen[t].push_back(InterlockedIncrement(&counter));
                InterlockedIncrement(&balance);
                InterlockedDecrement(&balance);
            }
            return DWORD{0};
        }));
    }
    for (auto& thread : threads) ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(counter, kThreads * kRounds);
    EXPECT_EQ(balance, 0);
    std::vector<LONG> all;
    for (const auto& s : seen) all.insert(all.end(), s.begin(), s.end());
    std::sort(all.begin(), all.end());
    // Sorted, the returned values must be exactly 1 to 80000. A value handed out twice or skipped
    // would break the match with the position.
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<LONG>(i + 1));
}

TEST(InterlockedTest, CompareExchangeLetsExactlyOneThreadWin) {
    constexpr int kThreads = 8;
    LONG volatile owner = 0;
    LONG volatile winners = 0;
    std::vector<Handle> threads;
    // Numbering starts at 1 because 0 stands for "no owner yet".
    for (int t = 1; t <= kThreads; ++t) {
        threads.emplace_back(StartThread([&, t] {
            // The call returns what it found, so only the thread that replaced the 0 sees 0. Later
            // ones find the winner's number and change nothing.
            if (InterlockedCompareExchange(&owner, t, 0) == 0) InterlockedIncrement(&winners);
            return DWORD{0};
        }));
    }
    for (auto& thread : threads) ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(winners, 1);
    EXPECT_NE(owner, 0);
}

TEST(InterlockedTest, ReturnValuesFollowThePlatform) {
    LONG volatile value = 5;
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedExchangeAdd(&value, -4), 9) << "returns the value before";
    EXPECT_EQ(value, 5);
    // The new value comes before the one to compare with: 7 would be stored only if the variable
    // held 6.
    EXPECT_EQ(InterlockedCompareExchange(&value, 7, 6), 5) << "no match: unchanged, returns what it found";
    EXPECT_EQ(value, 5);
    EXPECT_EQ(InterlockedCompareExchange(&value, 7, 5), 5);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(InterlockedDecrement(&value), 6) << "returns the new value";

    int a = 0;
    int b = 0;
    PVOID volatile pointer = &a;
    EXPECT_EQ(InterlockedExchangePointer(&pointer, &b), &a);
    // The variable holds &b, not null, so nothing is stored and the current pointer is returned.
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, nullptr), &b);
    EXPECT_EQ(pointer, &b);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &b), &b);
    EXPECT_EQ(pointer, &a);
}

}  // namespace
