// The platform's thread calls.
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "kernel/PseudoHandles.h"
#include "kernel/Thread.h"
#include "kernel/ThreadPriority.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

// Implements the thread and process calls on top of pal::Thread and the host. Calls that take a
// thread handle resolve it with Thread::FromHandle first, and a null object ends them with their
// own failure value before other arguments are checked. CreateThread hands the new thread to the
// handle table and returns the handle, while the current-thread and current-process handles are
// fixed pseudo handles.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD threadId) {
    (void)security;
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = pal::Thread::Create(start, parameter, stackSize, (flags & CREATE_SUSPENDED) != 0);
    if (!thread) return pal::FailWith(thread.status(), nullptr);
    // The id must be read before the next line moves the thread out of the result.
    if (threadId) *threadId = (*thread)->Id();
    return pal::HandleTable::Insert(std::move(thread).value());
}

DWORD ResumeThread(HANDLE thread) {
    auto object = pal::Thread::FromHandle(thread);
    if (!object) return static_cast<DWORD>(-1);
    return object->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = pal::Thread::FromHandle(thread);
    if (!object) return FALSE;
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = object->ExitCode();
    return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    auto object = pal::Thread::FromHandle(thread);
    if (!object) return FALSE;
    if (!pal::IsValidThreadPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    object->SetPriority(priority);
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    auto object = pal::Thread::FromHandle(thread);
    if (!object) return THREAD_PRIORITY_ERROR_RETURN;
    return object->Priority();
}

HANDLE GetCurrentThread() { return pal::kCurrentThreadPseudoHandle; }

DWORD GetCurrentThreadId() { return pal::Thread::Current().Id(); }

HANDLE GetCurrentProcess() { return pal::kCurrentProcessPseudoHandle; }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        // The platform gives the rest of the time slice to another ready thread.
        ::sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        // pause returns after each handled signal, so only the loop makes the wait endless.
        for (;;) ::pause();
    }
    // 1500 ms becomes 1 s and 500000000 ns, as nanosleep wants the nanoseconds below one second.
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupting signal leaves the unslept time in remaining, so the next turn sleeps only
    // the rest.
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}
