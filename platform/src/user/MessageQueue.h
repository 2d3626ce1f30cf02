// The message queue of one thread.
//
// A thread gets its queue the first time it makes a window or calls a
// message function. The queue keeps, each in arrival order:
//   sent     messages other threads sent to its windows and wait on,
//   posted   PostMessage/PostThreadMessage (and WM_HOTKEY, WM_CHAR),
//   input    keys and stylus from the input router,
// the quit request, and the thread's timers. WM_PAINT is not queued: the
// window tree keeps here the list of the thread's windows that have an
// invalid region, so that a waiting thread can tell that one is due without
// the screen lock (a wait must never take it).
//
// Every change is made under the queue's own lock, which is taken after the
// screen lock when both are needed and never while the kernel's wait lock is
// taken by the changer; after a change that can wake the owner, the changer
// calls WaitHub::Notify() with neither lock held (see Waitable.h).
//
// States: Open while the thread runs; Closed once the thread has ended:
// everything is refused, and messages sent to it are answered 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/user.h"
#include "user/MessageFilter.h"
#include "user/SentMessage.h"

namespace pal {

struct QueuedMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt{0, 0};
    // What lParam points at, for messages the layer posts with a structure
    // (WM_WINDOWPOSCHANGED from another thread): kept alive until dispatched.
    std::shared_ptr<void> payload;
    WCHAR character = 0;  // keys: the character the key came with, if any
};

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;      // milliseconds
    std::uint64_t due = 0;  // TimerClock milliseconds
    TIMERPROC callback = nullptr;
};

class MessageQueue {
public:
    explicit MessageQueue(DWORD threadId);

    // The calling thread's queue, made on first use.
    static std::shared_ptr<MessageQueue> ForCurrentThread();
    // The calling thread's queue if it has one.
    static std::shared_ptr<MessageQueue> CurrentIfAny();
    // The queue of a thread of this process; null when it has none.
    static std::shared_ptr<MessageQueue> ForThread(DWORD threadId);
    static std::vector<std::shared_ptr<MessageQueue>> All();

    DWORD ThreadId() const { return threadId_; }
    bool IsOpen() const;

    // Each returns false when the queue is closed. The caller notifies.
    enum class Where { Back, Front };
    bool Post(QueuedMessage message, Where where = Where::Back);
    // Input: a stylus move replaces a move for the same window still waiting
    // at the end of the input.
    bool PostInput(QueuedMessage message);
    bool PushSent(std::shared_ptr<SentMessage> message);
    void PostQuit(int exitCode);

    std::shared_ptr<SentMessage> TakeSent();
    bool HasSent() const;
    std::optional<QueuedMessage> TakePosted(const MessageFilter& filter, bool remove);
    std::optional<QueuedMessage> TakeInput(const MessageFilter& filter, bool remove);
    // The exit code, when a quit was asked for and the filter lets WM_QUIT
    // through.
    std::optional<int> TakeQuit(const MessageFilter& filter, bool remove);
    // WM_TIMER of the earliest due timer the filter lets through; taking it
    // starts the timer's next interval.
    std::optional<QueuedMessage> TakeTimer(const MessageFilter& filter, bool remove, std::uint64_t now);

    // Replaces a timer of the same window and id.
    void SetTimer(const Timer& timer);
    bool KillTimer(HWND window, UINT_PTR id);
    bool HasTimer(HWND window, UINT_PTR id, TIMERPROC callback) const;
    bool HasTimerId(HWND window, UINT_PTR id) const;
    // A free id for a timer without a window.
    UINT_PTR NewThreadTimerId();
    // The earliest time after `now` at which a timer the filter lets through
    // falls due.
    std::optional<std::uint64_t> NextTimerDue(const MessageFilter& filter, std::uint64_t now) const;
    // Whether a timer of any window falls due by `now` (idle detection).
    bool AnyTimerDue(std::uint64_t now) const;

    // A destroyed window leaves nothing behind: its posted and input
    // messages, timers are dropped.
    void ForgetWindow(HWND window);

    // The QS_* kinds of message waiting that the filter lets through (paint
    // only from the count). Timers count when due at `now`.
    UINT Status(const MessageFilter& filter, std::uint64_t now) const;

    // Windows of this thread with an invalid region (the tree keeps the list,
    // under the screen lock).
    void SetNeedsPaint(HWND window, bool needsPaint);
    bool NeedsPaint() const;

    // The thread has ended: refuses everything from now on and answers the
    // messages still waiting to be handled with 0.
    void Close();

private:
    const DWORD threadId_;
    mutable std::mutex lock_;
    bool open_ = true;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    std::deque<QueuedMessage> posted_;
    std::deque<QueuedMessage> input_;
    bool quit_ = false;
    int quitCode_ = 0;
    std::vector<Timer> timers_;
    std::vector<HWND> paintWindows_;
    UINT_PTR nextThreadTimerId_ = 0x7F00;
};

}  // namespace pal
