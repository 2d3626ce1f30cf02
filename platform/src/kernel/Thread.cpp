/*
 * Joins host threads to thread objects through a thread-local slot, filled by HostMain for created
 * threads and by CurrentShared for adopted ones. Create passes a reference to HostMain, whose Run
 * waits at the gate, calls the routine, then calls End and reports to the registry. Two locks
 * divide the state: control_ covers suspension, priority and host id, while the wait lock covers
 * the ended flag, exit code and owned mutexes.
 */
#include "kernel/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "kernel/Mutex.h"
#include "kernel/PseudoHandles.h"
#include "kernel/ThreadPriority.h"
#include "kernel/ThreadRegistry.h"
#include "kernel/WaitHub.h"

namespace pal {

namespace {

// Thread ids are the layer's own, never reused while the process runs.
DWORD NextThreadId() {
    static std::atomic<DWORD> next{1};
    return next.fetch_add(1);
}

pid_t HostThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// The calling thread's object. An adopted thread ends when its host thread
// does, which is when this slot is destroyed.
struct CurrentSlot {
    std::shared_ptr<Thread> thread;
    // Stays false for created threads, whose Run calls End with the real exit code.
    bool adopted = false;
    ~CurrentSlot() {
        if (thread && adopted) thread->End(0);
    }
};
thread_local CurrentSlot t_current;

// A pthread attribute object that is always destroyed.
class ThreadAttributes {
public:
    ThreadAttributes() { ok_ = ::pthread_attr_init(&attr_) == 0; }
    ~ThreadAttributes() {
        if (ok_) ::pthread_attr_destroy(&attr_);
    }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;
    bool Ok() const { return ok_; }
    pthread_attr_t* Get() { return &attr_; }

private:
    pthread_attr_t attr_{};
    bool ok_ = false;
};

}  // namespace

Thread::Thread(DWORD id, Origin origin) : id_(id), origin_(origin) {}

Thread& Thread::Current() { return *CurrentShared(); }

std::shared_ptr<Thread> Thread::CurrentShared() {
    if (!t_current.thread) {
        auto thread = std::make_shared<Thread>(NextThreadId(), Origin::Adopted);
        {
            std::lock_guard<std::mutex> guard(thread->control_);
            // Set under control_ because HostId and SetPriority read it under that lock.
            thread->hostId_ = HostThreadId();
        }
        t_current.thread = std::move(thread);
        t_current.adopted = true;
    }
    return t_current.thread;
}

std::shared_ptr<Thread> Thread::FromHandle(HANDLE handle) {
    if (handle == kCurrentThreadPseudoHandle) return CurrentShared();
    return HandleTable::Get<Thread>(handle);
}

Result<std::shared_ptr<Thread>> Thread::Create(LPTHREAD_START_ROUTINE start, LPVOID parameter, SIZE_T stackSize,
                                               bool suspended) {
    auto thread = std::make_shared<Thread>(NextThreadId(), Origin::Created);
    thread->start_ = start;
    thread->parameter_ = parameter;
    thread->suspendCount_ = suspended ? 1 : 0;

    ThreadAttributes attributes;
    if (!attributes.Ok()) return Status::Error(ERROR_NOT_ENOUGH_MEMORY);
    const SIZE_T page = static_cast<SIZE_T>(::sysconf(_SC_PAGESIZE));
    SIZE_T stack = std::max(stackSize, kMinimumStack);
    // Rounds up to whole pages, since a host may refuse other sizes: with 4096-byte pages, 8388609
    // becomes 8392704, which is 2049 pages.
    stack = (stack + page - 1) / page * page;
    if (::pthread_attr_setstacksize(attributes.Get(), stack) != 0) return Status::Error(ERROR_INVALID_PARAMETER);
    // The new thread takes over this reference in HostMain.
    auto* handOver = new std::shared_ptr<Thread>(thread);
    int result = ThreadRegistry::Instance().Start(
        thread, [&](pthread_t* host) { return ::pthread_create(host, attributes.Get(), &Thread::HostMain, handOver); });
    if (result != 0) {
        // HostMain never ran, so the reference is still this function's to free; after a
        // successful start it belongs to the new thread.
        delete handOver;
        return Status::Error(ERROR_NOT_ENOUGH_MEMORY);
    }
    return thread;
}

void* Thread::HostMain(void* handOver) {
    auto* reference = static_cast<std::shared_ptr<Thread>*>(handOver);
    std::shared_ptr<Thread> self = std::move(*reference);
    delete reference;
    // Must precede Run: otherwise the first Current() call in the start routine would adopt the
    // thread as a second object with another id.
    t_current.thread = self;
    self->Run();
    return nullptr;
}

void Thread::Run() {
    {
        std::unique_lock<std::mutex> guard(control_);
        hostId_ = HostThreadId();
        // A priority set before this point was only recorded, because hostId_ was still 0, so it
        // is applied now.
        if (priority_ != THREAD_PRIORITY_NORMAL) ApplyHostPriority(hostId_, priority_);
        // The wait lets go of control_, so Resume and SetPriority can work meanwhile. The
        // predicate covers a Resume that came before the wait as well as spurious wakeups.
        resumed_.wait(guard, [this] { return suspendCount_ == 0; });
    }
    DWORD exitCode = start_(parameter_);
    {
        // The host id may be given to another thread once this one is gone.
        std::lock_guard<std::mutex> guard(control_);
        // From here SetPriority only records the value, so it can't alter an unrelated host thread
        // that received the same id.
        hostId_ = 0;
    }
    End(exitCode);
    ThreadRegistry::Instance().Finished(this);
}

void Thread::End(DWORD exitCode) {
    WaitHub::Guard held = WaitHub::Lock();
    // A repeated call leaves the first exit code in place.
    if (ended_) return;
    ended_ = true;
    exitCode_ = exitCode;
    // Ending while owning a mutex abandons it: its next owner is told so.
    std::vector<std::shared_ptr<Mutex>> owned = std::move(owned_);
    owned_.clear();
    for (const auto& mutex : owned) mutex->Abandon(held);
    // Comes after the flag, the code and the mutexes are settled, all under one hold of the lock,
    // so a woken waiter sees the finished state.
    WaitHub::Wake(held);
}

DWORD Thread::ExitCode() const {
    WaitHub::Guard held = WaitHub::Lock();
    return exitCode_;
}

// A start routine may itself return the value of STILL_ACTIVE, so the flag, not the exit code,
// tells whether the thread has ended.
bool Thread::HasEnded() const {
    WaitHub::Guard held = WaitHub::Lock();
    return ended_;
}

DWORD Thread::Resume() {
    std::lock_guard<std::mutex> guard(control_);
    DWORD previous = suspendCount_;
    // From a count of 2 the first call returns 2 and leaves the gate shut, and the second returns
    // 1 and opens it. At 0 nothing is counted down, so the unsigned count can't wrap.
    if (suspendCount_ > 0 && --suspendCount_ == 0) resumed_.notify_all();
    return previous;
}

void Thread::SetPriority(int priority) {
    std::lock_guard<std::mutex> guard(control_);
    priority_ = priority;
    if (hostId_ != 0) ApplyHostPriority(hostId_, priority);
}

int Thread::Priority() const {
    std::lock_guard<std::mutex> guard(control_);
    return priority_;
}

pid_t Thread::HostId() const {
    std::lock_guard<std::mutex> guard(control_);
    return hostId_;
}

void Thread::AddOwnedMutex(std::shared_ptr<Mutex> mutex) { owned_.push_back(std::move(mutex)); }

void Thread::RemoveOwnedMutex(const Mutex* mutex) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& m) { return m.get() == mutex; });
    if (it != owned_.end()) owned_.erase(it);
}

bool Thread::CanAcquire(Thread& waiter) {
    (void)waiter;
    // Reads the flag directly, with the wait lock already held by the caller; HasEnded would try
    // to take that lock again.
    return ended_;
}

DWORD Thread::Acquire(Thread& waiter) {
    (void)waiter;
    // Changes nothing, so an ended thread satisfies any number of waits.
    return WAIT_OBJECT_0;
}

void Thread::OnLastHandleClosed() { ThreadRegistry::Instance().ReapFinished(); }

}  // namespace pal
