// Timers: kept by the queue of the thread that owns the window (or of the
// calling thread for a timer without a window), and turned into WM_TIMER
// when due and nothing else is waiting.
#include "kernel/WaitHub.h"
#include "platform/kernel.h"
#include "user/MessageQueue.h"
#include "user/TimerClock.h"
#include "user/WindowTree.h"

using namespace pal;

namespace {

// The minimum interval the platform allows; 0 and smaller ask for it.
constexpr UINT kMinimumInterval = 10;

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC callback) {
    std::shared_ptr<MessageQueue> queue;
    if (window) {
        auto target = WindowTree::Instance().Find(window);
        if (!target) return 0;
        queue = target->queue.lock();
        if (!queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    } else {
        queue = MessageQueue::ForCurrentThread();
        // A timer without a window gets an id of its own unless it names one
        // the thread has already.
        if (id == 0 || !queue->HasTimerId(nullptr, id)) id = queue->NewThreadTimerId();
    }
    Timer timer;
    timer.window = window;
    timer.id = window ? (id ? id : 1) : id;
    timer.interval = milliseconds < kMinimumInterval ? kMinimumInterval : milliseconds;
    timer.due = TimerClock::NowMs() + timer.interval;
    timer.callback = callback;
    queue->SetTimer(timer);
    WaitHub::Notify();
    return timer.id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    std::shared_ptr<MessageQueue> queue;
    if (window) {
        auto target = WindowTree::Instance().Find(window);
        if (!target) return FALSE;
        queue = target->queue.lock();
    } else {
        queue = MessageQueue::CurrentIfAny();
    }
    if (!queue || !queue->KillTimer(window, id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
