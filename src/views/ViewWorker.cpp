#include "views/ViewWorker.h"

#include "utilities/Check.h"

CViewWorker::CViewWorker(CViewWorkerClient& owner) : client(owner) { InitializeCriticalSection(&lock); }

CViewWorker::~CViewWorker() {
    Stop();
    CloseAll();
    DeleteCriticalSection(&lock);
}

void CViewWorker::CheckEntry() const {
    switch (GetState()) {
        case State::unstarted:
            PV_CHECK(!paintEvent && !loadEvent && !quitEvent && !loaderThread && !painterThread,
                     "an unstarted worker has no thread and no event");
            break;
        case State::running: {
            PV_CHECK(paintEvent && loadEvent && quitEvent && loaderThread && painterThread,
                     "a running worker has both threads and its three events");
            // Only a running worker has threads that could call in. The
            // thread is asked only then: a worker that goes with the
            // program's globals at exit, when the platform may have let go of
            // the calling thread's record, was stopped long before.
            const DWORD self = GetCurrentThreadId();
            PV_CHECK(self != loaderId && self != painterId,
                     "a worker is started, reset and stopped from outside its threads");
            break;
        }
        case State::stopped: PV_CHECK(!loaderThread && !painterThread, "no thread of a stopped worker runs"); break;
    }
}

BOOL CViewWorker::Start() {
    CheckEntry();
    switch (GetState()) {
        case State::running: Reset(); return TRUE;
        case State::stopped: return FALSE;
        case State::unstarted: break;
    }
    paintEvent.Reset(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    loadEvent.Reset(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    quitEvent.Reset(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    if (!paintEvent || !loadEvent || !quitEvent) {
        CloseAll();
        return FALSE;
    }
    loaderThread.Reset(CreateThread(nullptr, 0, &LoaderMain, this, 0, &loaderId));
    if (loaderThread) painterThread.Reset(CreateThread(nullptr, 0, &PainterMain, this, 0, &painterId));
    if (!loaderThread || !painterThread) {
        // Back to unstarted: the thread that did start is ended and joined.
        SetEvent(quitEvent.Get());
        if (loaderThread) WaitForSingleObject(loaderThread.Get(), INFINITE);
        CloseAll();
        return FALSE;
    }
    state.store(State::running, std::memory_order_release);
    return TRUE;
}

void CViewWorker::Reset() {
    CheckEntry();
    if (GetState() != State::running) return;
    loadTaken.store(FALSE, std::memory_order_relaxed);
    paintTaken.store(FALSE, std::memory_order_relaxed);
    ResetEvent(loadEvent.Get());
    ResetEvent(paintEvent.Get());
    ResetEvent(quitEvent.Get());
}

void CViewWorker::Stop() {
    CheckEntry();
    const State before = state.exchange(State::stopped, std::memory_order_acq_rel);
    if (before != State::running) return;
    // A rebuild or paint that polls the taken flags ends early.
    loadTaken.store(FALSE, std::memory_order_relaxed);
    paintTaken.store(FALSE, std::memory_order_relaxed);
    SetEvent(quitEvent.Get());
    WaitForSingleObject(painterThread.Get(), INFINITE);
    painterThread.Reset();
    WaitForSingleObject(loaderThread.Get(), INFINITE);
    loaderThread.Reset();
}

void CViewWorker::CloseAll() {
    for (ScopedKernelHandle* handle : {&paintEvent, &loadEvent, &quitEvent, &loaderThread, &painterThread})
        handle->Reset();
}

void CViewWorker::RequestReload() {
    if (GetState() != State::running) return;
    loadTaken.store(FALSE, std::memory_order_relaxed);
    SetEvent(loadEvent.Get());
}

void CViewWorker::RequestRepaint() {
    if (GetState() != State::running) return;
    paintTaken.store(FALSE, std::memory_order_relaxed);
    SetEvent(paintEvent.Get());
}

BOOL CViewWorker::TryLockToPaint() {
    const std::lock_guard<std::mutex> gate(paintOwedGate);
    const BOOL got = TryLock();
    paintOwed = !got;
    return got;
}

void CViewWorker::Unlock() {
    LeaveCriticalSection(&lock);
    BOOL owed = FALSE;
    {
        const std::lock_guard<std::mutex> gate(paintOwedGate);
        owed = paintOwed;
        paintOwed = FALSE;
    }
    // An inner level's release may ask too early: the painter then finds
    // the lock still held and owes the paint again to the outer release.
    if (owed) RequestRepaint();
}

void CViewWorker::ClearTaken() {
    if (GetState() != State::running) return;
    loadTaken.store(FALSE, std::memory_order_relaxed);
    paintTaken.store(FALSE, std::memory_order_relaxed);
}

BOOL CViewWorker::IsBusy() const {
    if (GetState() != State::running) return FALSE;
    if (IsLoading() || IsPainting()) return TRUE;
    return WaitForSingleObject(loadEvent.Get(), 0) == WAIT_OBJECT_0 ||
           WaitForSingleObject(paintEvent.Get(), 0) == WAIT_OBJECT_0;
}

BOOL CViewWorker::WaitForWork(HANDLE work, std::atomic<BOOL>& busy, std::atomic<BOOL>& taken) {
    const HANDLE events[2] = {work, quitEvent.Get()};
    // Anything but the work event (quit, a failure) ends the thread for good.
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) return FALSE;
    // Busy before the event is reset, so IsBusy never sees a gap between
    // a request and its work.
    busy.store(TRUE, std::memory_order_release);
    ResetEvent(work);
    taken.store(TRUE, std::memory_order_relaxed);
    return TRUE;
}

DWORD WINAPI CViewWorker::LoaderMain(LPVOID parameter) {
    auto* self = static_cast<CViewWorker*>(parameter);
    // Best effort: the device may not lower a thread's priority.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    while (self->WaitForWork(self->loadEvent.Get(), self->loading, self->loadTaken)) {
        self->client.RunLoad();
        self->loading.store(FALSE, std::memory_order_release);
    }
    return 0;
}

DWORD WINAPI CViewWorker::PainterMain(LPVOID parameter) {
    auto* self = static_cast<CViewWorker*>(parameter);
    // Best effort: raising a priority usually needs rights the host lacks.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    while (self->WaitForWork(self->paintEvent.Get(), self->painting, self->paintTaken)) {
        self->client.RunPaint();
        self->painting.store(FALSE, std::memory_order_release);
    }
    return 0;
}
