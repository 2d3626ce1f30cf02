#include "views/ViewWorker.h"

CViewWorker::CViewWorker(CViewWorkerClient& owner) : client(owner) { InitializeCriticalSection(&lock); }

CViewWorker::~CViewWorker() {
    Stop();
    CloseAll();
    DeleteCriticalSection(&lock);
}

BOOL CViewWorker::Start() {
    switch (GetState()) {
        case State::running: Reset(); return TRUE;
        case State::stopped: return FALSE;
        case State::unstarted: break;
    }
    paintEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    loadEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    quitEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    if (paintEvent == nullptr || loadEvent == nullptr || quitEvent == nullptr) {
        CloseAll();
        return FALSE;
    }
    loaderThread = CreateThread(nullptr, 0, &LoaderMain, this, 0, &loaderId);
    if (loaderThread != nullptr) painterThread = CreateThread(nullptr, 0, &PainterMain, this, 0, &painterId);
    if (loaderThread == nullptr || painterThread == nullptr) {
        // Back to unstarted: the thread that did start is ended and joined.
        SetEvent(quitEvent);
        if (loaderThread != nullptr) WaitForSingleObject(loaderThread, INFINITE);
        CloseAll();
        return FALSE;
    }
    state.store(State::running, std::memory_order_release);
    return TRUE;
}

void CViewWorker::Reset() {
    if (GetState() != State::running) return;
    loadTaken.store(FALSE, std::memory_order_relaxed);
    paintTaken.store(FALSE, std::memory_order_relaxed);
    ResetEvent(loadEvent);
    ResetEvent(paintEvent);
    ResetEvent(quitEvent);
}

void CViewWorker::Stop() {
    const State before = state.exchange(State::stopped, std::memory_order_acq_rel);
    if (before != State::running) return;
    // A rebuild or paint that polls the taken flags ends early.
    loadTaken.store(FALSE, std::memory_order_relaxed);
    paintTaken.store(FALSE, std::memory_order_relaxed);
    SetEvent(quitEvent);
    WaitForSingleObject(painterThread, INFINITE);
    CloseHandle(painterThread);
    painterThread = nullptr;
    WaitForSingleObject(loaderThread, INFINITE);
    CloseHandle(loaderThread);
    loaderThread = nullptr;
}

void CViewWorker::CloseAll() {
    for (HANDLE* handle : {&paintEvent, &loadEvent, &quitEvent, &loaderThread, &painterThread}) {
        if (*handle != nullptr) CloseHandle(*handle);
        *handle = nullptr;
    }
}

void CViewWorker::RequestReload() {
    if (GetState() != State::running) return;
    loadTaken.store(FALSE, std::memory_order_relaxed);
    SetEvent(loadEvent);
}

void CViewWorker::RequestRepaint() {
    if (GetState() != State::running) return;
    paintTaken.store(FALSE, std::memory_order_relaxed);
    SetEvent(paintEvent);
}

void CViewWorker::ClearTaken() {
    if (GetState() != State::running) return;
    loadTaken.store(FALSE, std::memory_order_relaxed);
    paintTaken.store(FALSE, std::memory_order_relaxed);
}

BOOL CViewWorker::IsBusy() const {
    if (GetState() != State::running) return FALSE;
    if (IsLoading() || IsPainting()) return TRUE;
    return WaitForSingleObject(loadEvent, 0) == WAIT_OBJECT_0 || WaitForSingleObject(paintEvent, 0) == WAIT_OBJECT_0;
}

BOOL CViewWorker::WaitForWork(HANDLE work, std::atomic<BOOL>& busy, std::atomic<BOOL>& taken) {
    const HANDLE events[2] = {work, quitEvent};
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
    while (self->WaitForWork(self->loadEvent, self->loading, self->loadTaken)) {
        self->client.RunLoad();
        self->loading.store(FALSE, std::memory_order_release);
    }
    return 0;
}

DWORD WINAPI CViewWorker::PainterMain(LPVOID parameter) {
    auto* self = static_cast<CViewWorker*>(parameter);
    // Best effort: raising a priority usually needs rights the host lacks.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    while (self->WaitForWork(self->paintEvent, self->painting, self->paintTaken)) {
        self->client.RunPaint();
        self->painting.store(FALSE, std::memory_order_release);
    }
    return 0;
}
