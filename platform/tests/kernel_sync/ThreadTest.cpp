/*
 * Checks the life of threads made through CreateThread: exit codes, suspended starts, stack size,
 * priorities, pseudo handles and the report at process exit. StartThread passes a lambda's result
 * on as the exit code, and ExitCodeOf reads it back. Values written inside a thread are mostly
 * atomics or interlocked counters, read once the thread's handle is signalled. RunAt carries the
 * priority tests: it sets a priority on a suspended thread, lets it run and returns what both the
 * API and the host say.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "SyncTestSupport.h"
#include "kernel/ThreadPriority.h"

namespace {

using pal::testing::Handle;
using pal::testing::StartThread;

// Gives STILL_ACTIVE while the thread hasn't ended. If the query fails, the test is marked as
// failed and goes on.
DWORD ExitCodeOf(HANDLE thread) {
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    return code;
}

TEST(ThreadTest, HandleIsSignalledWhenTheThreadEndsWithItsExitCode) {
    // The unset event holds the thread inside its body, so the checks for a running thread can't
    // race with its end.
    Handle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    DWORD id = 0;
    std::atomic<DWORD> idInside{0};
    Handle thread(StartThread(
        [&] {
            idInside = GetCurrentThreadId();
            WaitForSingleObject(go.get(), INFINITE);
            return DWORD{42};
        },
        0, &id));
    ASSERT_TRUE(thread);
    EXPECT_EQ(ExitCodeOf(thread.get()), STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_TIMEOUT);
    SetEvent(go.get());
    ASSERT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    // A wait on a thread consumes nothing, unlike one on an auto-reset event, so a second wait
    // succeeds too.
    EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_OBJECT_0) << "stays signalled";
    EXPECT_EQ(ExitCodeOf(thread.get()), 42u);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(idInside, id);
    EXPECT_NE(GetCurrentThreadId(), id);
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
}

TEST(ThreadTest, ASuspendedThreadStartsAtResume) {
    std::atomic<bool> ran{false};
    Handle thread(StartThread(
        [&] {
            ran = true;
            return DWORD{7};
        },
        CREATE_SUSPENDED));
    ASSERT_TRUE(thread);
    // The 30 ms give a thread that started too early the time to set `ran` and be noticed.
    EXPECT_EQ(WaitForSingleObject(thread.get(), 30), WAIT_TIMEOUT);
    EXPECT_FALSE(ran);
    EXPECT_EQ(ExitCodeOf(thread.get()), STILL_ACTIVE);
    EXPECT_EQ(ResumeThread(thread.get()), 1u) << "the suspend count before";
    ASSERT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ExitCodeOf(thread.get()), 7u);
    // The thread has ended, yet its handle is still valid, so the call reports a count of 0 and
    // not the error value.
    EXPECT_EQ(ResumeThread(thread.get()), 0u);
}

TEST(ThreadTest, StackHoldsLargeBuffers) {
    std::atomic<size_t> stackSize{0};
    Handle thread(StartThread([&] {
        pthread_attr_t attributes;
        size_t size = 0;
        // Asks for the stack the running thread really has. If the query fails, the size stays 0
        // and the final check fails.
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &size);
            pthread_attr_destroy(&attributes);
        }
        stackSize = size;
        // The buffer is volatile so that the writes aren't optimised away. One write every 4096
        // bytes makes 64 in all, spread over the whole 256 KiB.
        volatile char buffer[256 * 1024];
        for (size_t i = 0; i < sizeof buffer; i += 4096) buffer[i] = static_cast<char>(i);
        return static_cast<DWORD>(buffer[4096]);
    }));
    ASSERT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    // The running thread must have at least 1 MiB of stack.
    EXPECT_GE(stackSize, size_t{1} << 20);
}

// The host niceness of a thread while it runs at a priority set before it starts.
struct PriorityRun {
    // What GetThreadPriority gave while the thread was still suspended.
    int reported;
    // What the thread read about itself once it ran.
    int niceness;
};

PriorityRun RunAt(int priority) {
    // 100 is outside the niceness range of -20 to 19, so a body that never ran can't pass for a
    // real reading.
    std::atomic<int> niceness{100};
    Handle thread(StartThread(
        [&] {
            errno = 0;
            niceness = getpriority(PRIO_PROCESS, 0);  // on Linux: the calling thread
            return DWORD{0};
        },
        CREATE_SUSPENDED));
    // The thread is still suspended, so the priority is in place before its body reads the
    // niceness.
    EXPECT_TRUE(SetThreadPriority(thread.get(), priority));
    int reported = GetThreadPriority(thread.get());
    ResumeThread(thread.get());
    EXPECT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    return {reported, niceness};
}

TEST(ThreadTest, PrioritiesAreKeptAndMappedToNicenessWherePermitted) {
    // New threads inherit the niceness of the thread that creates them, so this is what a refused
    // change leaves behind.
    const int base = getpriority(PRIO_PROCESS, 0);
    const bool mayRaise = geteuid() == 0;
    // The loop counts up from time critical to idle: a greater number means a less urgent thread.
    for (int priority = THREAD_PRIORITY_TIME_CRITICAL; priority <= THREAD_PRIORITY_IDLE; ++priority) {
        PriorityRun run = RunAt(priority);
        EXPECT_EQ(run.reported, priority) << "GetThreadPriority returns what was set";
        const int wanted = pal::HostNicenessFor(priority);
        // Raising niceness needs no rights, but lowering it does. With a base of 0 and no root
        // rights, a wanted -5 would leave the thread at 0.
        if (wanted >= base || mayRaise) {
            EXPECT_EQ(run.niceness, wanted) << "priority " << priority;
        } else {
            EXPECT_EQ(run.niceness, base) << "priority " << priority << " needs rights: left as it was";
        }
    }
    EXPECT_GT(pal::HostNicenessFor(THREAD_PRIORITY_BELOW_NORMAL), pal::HostNicenessFor(THREAD_PRIORITY_NORMAL));
    EXPECT_LT(pal::HostNicenessFor(THREAD_PRIORITY_ABOVE_NORMAL), pal::HostNicenessFor(THREAD_PRIORITY_NORMAL));
}

TEST(ThreadTest, PriorityCallsOnTheCurrentThreadAndBadArguments) {
    // This holds only if nothing has set a priority on this thread before, as the lines below do.
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    // A lower priority is always allowed; a raise never fails for lack of rights.
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);

    SetLastError(0);
    EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 8));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), -1));
    EXPECT_FALSE(SetThreadPriority(nullptr, THREAD_PRIORITY_NORMAL));
    // The null handle call just above must have replaced the ERROR_INVALID_PARAMETER left from
    // before.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(nullptr, &code));
    // 0 is a valid suspend count, so failure is told by -1, which is 0xFFFFFFFF as a DWORD.
    EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(ThreadTest, PseudoHandlesStandForTheCaller) {
    EXPECT_EQ(ExitCodeOf(GetCurrentThread()), STILL_ACTIVE);
    // The caller is still running, so a wait on itself can only time out; the limit of 0 keeps it
    // from blocking.
    EXPECT_EQ(WaitForSingleObject(GetCurrentThread(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), WAIT_TIMEOUT);
    // Closing a pseudo handle succeeds without ending what it stands for: the process id is still
    // queried afterwards.
    EXPECT_TRUE(CloseHandle(GetCurrentThread()));
    EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST(ThreadTest, ManyShortThreadsEndAndAreJoinedWhetherOrNotTheirHandlesAreOpen) {
    LONG volatile ran = 0;
    std::vector<Handle> kept;
    for (int i = 0; i < 40; ++i) {
        HANDLE thread = StartThread([&] {
            InterlockedIncrement(&ran);
            return DWORD{0};
        });
        ASSERT_TRUE(thread);
        // Closing at once must not detach the thread from the layer.
        if (i % 2) {
            CloseHandle(thread);
        } else {
            kept.emplace_back(thread);
        }
    }
    // Only the 20 threads with even numbers can be waited for by handle.
    for (auto& thread : kept) ASSERT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    // The other 20 have no handle left, so the counter is polled. Adding 0 is an atomic read. The
    // test must not return earlier, as the threads hold a reference to `ran`.
    ASSERT_TRUE(pal::testing::Eventually([&] { return InterlockedExchangeAdd(&ran, 0) == 40; }));
}

TEST(ThreadTest, SleepZeroYieldsAndSleepWaits) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    Sleep(0);
    Sleep(15);
    // Only the lower bound is checked, because a busy machine may make the sleep longer.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(15));
}

TEST(ThreadDeathTest, ThreadsStillRunningAtExitAreReported) {
    // This style runs the death test in a freshly started copy of the program instead of going on
    // after a bare fork, which matters in a program with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit with code 0 although a thread sleeps forever, and the text must appear
    // on its standard error.
    EXPECT_EXIT(
        {
            StartThread([] {
                Sleep(INFINITE);
                return DWORD{0};
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "still running at process exit");
}

}  // namespace
