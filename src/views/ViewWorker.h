// CViewWorker: a view's two worker threads and what they share with the UI
// thread: the view lock, the load, paint and quit events, and the flags.
//
// The loader (below normal priority) rebuilds the view's rows when the load
// event is set; the painter (above normal priority) draws the view when the
// paint event is set. Both events are manual-reset and each worker resets
// its event before it works, so a request made during a rebuild or a paint
// gives exactly one more after it.
//
// States and transitions:
//   unstarted --Start--> running --Stop--> stopped
//   running --Start--> running (Reset: taken flags cleared, events reset)
//   unstarted --Stop--> stopped
// unstarted: no thread and no event; requests do nothing.
// running:   both threads exist and wait on their event or the quit event.
// stopped:   the quit event was set and both threads have been joined; no
//            thread of this worker runs and none will again. Requests do
//            nothing; Start refuses.
// The lock exists in every state (from construction to destruction), so the
// UI thread may take it before the workers start.
//
// Threads: Start, Stop, Reset and the destructor run on the UI thread, never
// on one of the worker's own threads (a worker stopping itself would wait
// for itself for ever; checked); the requests and the flags are safe from
// any thread. The view lock is a
// recursive critical section: the loader holds it for a whole rebuild, the
// UI thread takes it around relayouts and row reads, the painter only tries
// it and gives the paint up when it is busy. A paint given up is owed: the
// holder's next Unlock asks for it again, so the last state a holder left
// behind is always painted, whichever thread held the lock.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/kernel.h"
#include "utilities/ScopedHandle.h"

class CViewWorkerClient {
public:
    // The rebuild, on the loader thread.
    virtual void RunLoad() = 0;
    // One paint, on the painter thread.
    virtual void RunPaint() = 0;

protected:
    ~CViewWorkerClient() = default;
};

class CViewWorker {
public:
    enum class State { unstarted, running, stopped };

    explicit CViewWorker(CViewWorkerClient& client);
    // Stops the threads (when running) before anything they use goes.
    ~CViewWorker();
    CViewWorker(const CViewWorker&) = delete;
    CViewWorker& operator=(const CViewWorker&) = delete;

    // Unstarted: creates the events and the loader and painter threads;
    // FALSE (and still unstarted) when one of them cannot be made. Running:
    // Reset. Stopped: FALSE.
    BOOL Start();
    // Clears the taken flags and resets the three events. The loading and
    // painting flags belong to the threads and keep telling the truth.
    void Reset();
    // Sets the quit event and joins both threads. A thread is joined without
    // a time limit: nothing a worker uses may be freed while it runs, and its
    // work is bounded (a rebuild that polls IsLoadTaken stops early, since
    // Stop clears it).
    void Stop();

    State GetState() const { return state.load(std::memory_order_acquire); }
    BOOL IsStarted() const { return GetState() == State::running; }

    // Running: clears the taken flag and sets the event; otherwise nothing.
    void RequestReload();
    void RequestRepaint();
    // When the view is hidden: a long rebuild or paint may stop early.
    void ClearTaken();

    BOOL IsLoadTaken() const { return loadTaken.load(std::memory_order_relaxed); }
    BOOL IsPaintTaken() const { return paintTaken.load(std::memory_order_relaxed); }
    BOOL IsLoading() const { return loading.load(std::memory_order_acquire); }
    BOOL IsPainting() const { return painting.load(std::memory_order_acquire); }
    // A request is waiting or a worker works.
    BOOL IsBusy() const;

    void Lock() { EnterCriticalSection(&lock); }
    BOOL TryLock() { return TryEnterCriticalSection(&lock); }
    // The painter's try: when the lock is busy the paint is owed.
    BOOL TryLockToPaint();
    // Releases one level of the lock, then asks for an owed paint.
    void Unlock();

    // The view lock held for a scope.
    class CLockGuard {
    public:
        explicit CLockGuard(CViewWorker& worker) : worker_(worker) { worker_.Lock(); }
        ~CLockGuard() { worker_.Unlock(); }
        CLockGuard(const CLockGuard&) = delete;
        CLockGuard& operator=(const CLockGuard&) = delete;

    private:
        CViewWorker& worker_;
    };
    // The painter's try of the view lock for a scope; owns() tells whether
    // it was had (when not, the paint is owed).
    class CTryLockGuard {
    public:
        explicit CTryLockGuard(CViewWorker& worker) : worker_(worker), owns_(worker.TryLockToPaint() != FALSE) {}
        ~CTryLockGuard() {
            if (owns_) worker_.Unlock();
        }
        CTryLockGuard(const CTryLockGuard&) = delete;
        CTryLockGuard& operator=(const CTryLockGuard&) = delete;
        bool owns() const { return owns_; }

    private:
        CViewWorker& worker_;
        bool owns_;
    };

    // For tests: the worker threads' ids (0 before Start).
    DWORD GetLoaderThreadId() const { return loaderId; }
    DWORD GetPainterThreadId() const { return painterId; }

private:
    static DWORD WINAPI LoaderMain(LPVOID parameter);
    static DWORD WINAPI PainterMain(LPVOID parameter);
    // Waits for `work` or quit; TRUE for work, with `busy` and `taken` set
    // and the event reset.
    BOOL WaitForWork(HANDLE work, std::atomic<BOOL>& busy, std::atomic<BOOL>& taken);
    void CloseAll();
    // The threading rule and the handles of the present state (see above).
    void CheckEntry() const;

    CViewWorkerClient& client;
    CRITICAL_SECTION lock;
    std::atomic<State> state{State::unstarted};

    // Valid from Start to the destructor (the events stay after Stop, so a
    // late request sets an event nobody waits on).
    ScopedEvent paintEvent;
    ScopedEvent loadEvent;
    ScopedEvent quitEvent;
    ScopedThread loaderThread;  // while running; joined and closed by Stop
    ScopedThread painterThread;
    DWORD loaderId = 0;  // written by Start on the UI thread
    DWORD painterId = 0;

    std::atomic<BOOL> loading{FALSE};     // the loader runs a rebuild
    std::atomic<BOOL> loadTaken{FALSE};   // the loader took a request; cleared by a new one and on hide
    std::atomic<BOOL> painting{FALSE};    // the painter draws
    std::atomic<BOOL> paintTaken{FALSE};  // the painter took a request

    // The painter's failed try and a holder's release pass through the
    // gate, so a paint given up just as the holder lets go is still seen.
    std::mutex paintOwedGate;
    BOOL paintOwed = FALSE;  // under paintOwedGate
};
