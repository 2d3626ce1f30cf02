// A thread of the process as a kernel object: the target of thread handles,
// the identity that owns mutexes, and a waitable signalled when it ends.
//
// Life of a thread the layer starts (CreateThread):
//   Suspended  created with CREATE_SUSPENDED: the host thread exists and waits
//              at its start gate until ResumeThread counts the suspension
//              down to 0.
//   Running    the start routine runs; ExitCode() is STILL_ACTIVE.
//   Ended      the routine has returned: the exit code is kept, the object is
//              signalled, every mutex the thread still owned is abandoned,
//              and the host thread is handed to the ThreadRegistry to be
//              joined. Closing handles never detaches it.
// A thread the layer did not start (the main thread, a library's thread) is
// adopted the first time it needs its object (a wait, a mutex, its id) and
// ends when the host thread ends.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "kernel/Waitable.h"
#include "runtime/Result.h"

namespace pal {

class Mutex;

class Thread : public Waitable {
public:
    enum class Origin { Created, Adopted };

    Thread(DWORD id, Origin origin);

    // The calling thread's object, adopting the thread on first use.
    static Thread& Current();
    static std::shared_ptr<Thread> CurrentShared();
    // The thread a handle names, the pseudo handle GetCurrentThread() included;
    // null with ERROR_INVALID_HANDLE otherwise.
    static std::shared_ptr<Thread> FromHandle(HANDLE handle);
    // Starts a host thread running start(parameter), with a stack of at least
    // kMinimumStack; the host's refusal as ERROR_NOT_ENOUGH_MEMORY (no
    // resources) or ERROR_INVALID_PARAMETER (a stack size it cannot give).
    static Result<std::shared_ptr<Thread>> Create(LPTHREAD_START_ROUTINE start, LPVOID parameter, SIZE_T stackSize,
                                                  bool suspended);

    // Callers keep buffers of tens of kilobytes on their stacks, and the
    // sanitizers enlarge frames: the host's usual main-thread size.
    static constexpr SIZE_T kMinimumStack = 8u << 20;

    DWORD Id() const { return id_; }
    // STILL_ACTIVE until the thread has ended.
    DWORD ExitCode() const;
    bool HasEnded() const;
    // Counts a suspension down; returns the count before (0: was running).
    DWORD Resume();
    // Records the priority (a valid THREAD_PRIORITY_* value) and applies the
    // matching host niceness when the host allows it.
    void SetPriority(int priority);
    int Priority() const;
    // The host's id of the thread (for niceness), 0 before it runs and after
    // it ends.
    pid_t HostId() const;

    // Mutexes the thread owns; wait lock held.
    void AddOwnedMutex(std::shared_ptr<Mutex> mutex);
    void RemoveOwnedMutex(const Mutex* mutex);

    // Waitable: signalled once the thread has ended.
    bool CanAcquire(Thread& waiter) override;
    DWORD Acquire(Thread& waiter) override;
    void OnLastHandleClosed() override;

    // Ends the thread's life as a kernel object (see above). Runs on the
    // thread itself as it finishes.
    void End(DWORD exitCode);

private:
    static void* HostMain(void* self);
    void Run();

    const DWORD id_;
    const Origin origin_;
    LPTHREAD_START_ROUTINE start_ = nullptr;  // set before the host thread starts
    LPVOID parameter_ = nullptr;

    // Guarded by control_.
    mutable std::mutex control_;
    std::condition_variable resumed_;
    DWORD suspendCount_ = 0;
    int priority_ = THREAD_PRIORITY_NORMAL;
    pid_t hostId_ = 0;

    // Guarded by the wait lock.
    bool ended_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
    std::vector<std::shared_ptr<Mutex>> owned_;
};

}  // namespace pal
