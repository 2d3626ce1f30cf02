/*
 * Carries messages between threads and windows. Posted messages and input go into the queue of the
 * window's thread, while a sent message either runs the window procedure at once or waits in the
 * receiver's queue for its answer. Code here that adds to a queue calls WaitHub::Notify
 * afterwards, because waiting threads sleep in WaitHub. TakeMessage sets the order in which a
 * thread gets its messages, and WaitForQueue sleeps until something suitable is there. What a
 * thread took last is thread-local, so questions about its time, point, character or payload must
 * come from the same thread.
 */
#include "user/MessagePump.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

#include "kernel/WaitHub.h"
#include "platform/kernel.h"
#include "user/InputState.h"
#include "user/PendingMessages.h"
#include "user/TimerClock.h"
#include "user/WindowTree.h"

namespace pal {

namespace {

// What a thread remembers of the messages it took.
struct ThreadMessages {
    DWORD lastTime = 0;
    POINT lastPoint{0, 0};
    // The last key down taken, with the character it came with.
    UINT keyVirtualKey = 0;
    DWORD keyTime = 0;
    WCHAR keyCharacter = 0;
    // Messages sent by other threads being handled now, innermost last.
    std::vector<std::shared_ptr<SentMessage>> handling;
    // Payloads of posted messages taken and not yet dispatched; the oldest
    // go once there are too many (a message taken and never dispatched).
    std::deque<std::pair<LPARAM, std::shared_ptr<void>>> payloads;
};
thread_local ThreadMessages t_messages;
constexpr std::size_t kKeptPayloads = 64;

// A thread's queue as something to wait on: ready while it holds anything
// of `mask` that `filter` lets through. Takes only the queue's own lock.
class QueueWaitable : public Waitable {
public:
    // Queue and filter are kept by reference and must outlive the wait. WaitForQueue ensures this
    // by holding the queue in a local shared pointer.
    QueueWaitable(MessageQueue& queue, const MessageFilter& filter, UINT mask)
        : queue_(queue), filter_(filter), mask_(mask) {}
    bool CanAcquire(Thread&) override { return (queue_.Status(filter_, TimerClock::NowMs()) & mask_) != 0; }
    // Takes nothing out of the queue. Being ready only tells the waiter to look; removal is left
    // to TakeMessage and HandleSentMessages.
    DWORD Acquire(Thread&) override { return WAIT_OBJECT_0; }

private:
    MessageQueue& queue_;
    const MessageFilter& filter_;
    const UINT mask_;
};

// A sender's wait: ready when its message is answered or when another
// thread sends something to the sender.
class ReplyWaitable : public Waitable {
public:
    ReplyWaitable(const SentMessage& message, MessageQueue& own) : message_(message), own_(own) {}
    // HasSent must end the wait too: the receiver may itself be sending to this thread, and each
    // would otherwise wait for the other.
    bool CanAcquire(Thread&) override { return message_.Replied() || own_.HasSent(); }
    DWORD Acquire(Thread&) override { return WAIT_OBJECT_0; }

private:
    const SentMessage& message_;
    MessageQueue& own_;
};

QueuedMessage MakeQueued(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    QueuedMessage queued;
    queued.window = window;
    queued.message = message;
    queued.wParam = wParam;
    queued.lParam = lParam;
    // Time and point are those of queueing, not of taking. PostInput replaces the point with the
    // one of its input.
    queued.time = GetTickCount();
    queued.pt = InputState::Instance().Stylus();
    return queued;
}

void Fill(MSG* out, const QueuedMessage& m) { *out = MSG{m.window, m.message, m.wParam, m.lParam, m.time, m.pt}; }

// Runs for peeked messages as well, so a peek that removes nothing still changes what
// LastMessageTime and LastMessagePoint return.
void Remember(const MSG& m) {
    t_messages.lastTime = m.time;
    t_messages.lastPoint = m.pt;
}

// The first window of the calling thread, parents before children, with an
// invalid region the filter lets through.
HWND WindowToPaint(const MessageFilter& filter) {
    // Tested first, so that a filter without WM_PAINT never takes the screen lock.
    if (!filter.MatchesMessage(WM_PAINT)) return nullptr;
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    const DWORD self = GetCurrentThreadId();
    HWND found = nullptr;
    tree.ForEach([&](Window* w) {
        // The walk does not stop at a hit, so `!found` keeps the first one. The region is left as
        // it is, and the window is found again until something empties it.
        if (!found && w->threadId == self && !w->update.Empty() && filter.MatchesWindow(w->handle)) found = w->handle;
    });
    return found;
}

}  // namespace

LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = nullptr;
    {
        WindowTree& tree = WindowTree::Instance();
        Screen::Lock held = tree.Hold();
        Window* w = tree.GetOrFail(window);
        if (!w) return 0;
        // Only the pointer is copied under the screen lock, which ends with this block. The
        // procedure runs unlocked, since it may take long or call back into window functions.
        procedure = w->procedure;
    }
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

void HandleSentMessages() {
    auto queue = MessageQueue::CurrentIfAny();
    if (!queue) return;
    // Messages are taken one at a time, so a procedure that itself sends and waits can handle the
    // following ones in a nested call.
    while (auto sent = queue->TakeSent()) {
        t_messages.handling.push_back(sent);
        const LRESULT result = CallWindowProcedure(sent->window, sent->message, sent->wParam, sent->lParam);
        t_messages.handling.pop_back();
        // `sent` still owns the message after the pop. The reply also goes out when the window is
        // gone, with result 0, so that its sender does not wait forever.
        sent->Reply(result);
    }
}

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool notifyOnly) {
    auto target = WindowTree::Instance().Find(window);
    if (!target) return 0;
    // Within one thread the procedure is called directly, ahead of anything queued and whatever
    // `notifyOnly` says.
    if (target->threadId == GetCurrentThreadId()) return CallWindowProcedure(window, message, wParam, lParam);

    auto receiver = target->queue.lock();
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->notifyOnly = notifyOnly;
    if (!receiver || !receiver->PushSent(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WaitHub::Notify();
    // TRUE means here that the message was queued, not that it was handled.
    if (notifyOnly) return TRUE;

    auto own = MessageQueue::ForCurrentThread();
    ReplyWaitable waitable(*sent, *own);
    Waitable* objects[] = {&waitable};
    // Window procedures of this thread can run in the middle of its own send. Say A sends to B and
    // B's handler sends to A: A wakes through HasSent, answers B, then sleeps again until B
    // replies.
    while (!sent->Replied()) {
        WaitHub::Wait(objects, WaitMode::Any, INFINITE);
        HandleSentMessages();
    }
    return sent->Result();
}

bool PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<void> payload) {
    auto target = WindowTree::Instance().Find(window);
    if (!target) return false;
    auto queue = target->queue.lock();
    QueuedMessage queued = MakeQueued(window, message, wParam, lParam);
    // The payload travels with the message, so what it owns lives on until the message is
    // dispatched or its payload is pushed out of the kept ones.
    queued.payload = std::move(payload);
    if (!queue || !queue->Post(std::move(queued))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    WaitHub::Notify();
    return true;
}

bool PostToThread(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = MessageQueue::ForThread(threadId);
    // The window is null, so a filter for a window and its descendants passes this message over.
    if (!queue || !queue->Post(MakeQueued(nullptr, message, wParam, lParam))) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return false;
    }
    WaitHub::Notify();
    return true;
}

bool PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT pt, WCHAR character) {
    auto target = WindowTree::Instance().Find(window);
    if (!target) return false;
    auto queue = target->queue.lock();
    QueuedMessage queued = MakeQueued(window, message, wParam, lParam);
    queued.pt = pt;
    // Kept beside the message because MSG has no field for it. TakeMessage stores it for
    // TranslateMessage.
    queued.character = character;
    if (!queue || !queue->PostInput(std::move(queued))) return false;
    WaitHub::Notify();
    return true;
}

Result<MessageFilter> MakeFilter(HWND window, UINT min, UINT max) {
    MessageFilter filter;
    filter.min = min;
    filter.max = max;
    if (!window) return filter;
    if (window == reinterpret_cast<HWND>(-1)) {
        filter.windows = MessageFilter::Windows::ThreadOnly;
        return filter;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.Get(window);
    // A thread takes messages from its own queue only, so a filter on another thread's window
    // could never match.
    if (!w || w->threadId != GetCurrentThreadId()) return Status::Error(ERROR_INVALID_WINDOW_HANDLE);
    filter.windows = MessageFilter::Windows::These;
    std::vector<Window*> pending{w};
    while (!pending.empty()) {
        Window* next = pending.back();
        pending.pop_back();
        // Handles are stored rather than pointers, as the lock ends with this call and windows may
        // go afterwards. The walk uses a stack: A with children B and C gives A, C, B, and the
        // order does not matter to MatchesWindow.
        filter.these.push_back(next->handle);
        pending.insert(pending.end(), next->children.begin(), next->children.end());
    }
    return filter;
}

bool TakeMessage(MSG* out, const MessageFilter& filter, bool remove) {
    auto queue = MessageQueue::ForCurrentThread();
    // Runs first, even for a peek: senders are blocked until they are answered. Handlers may post
    // or close windows, so the queue is looked at only afterwards.
    HandleSentMessages();
    // Posted messages go ahead of input. The WM_CHAR that TranslateMessage puts at the front
    // therefore arrives before the next key.
    if (auto posted = queue->TakePosted(filter, remove)) {
        Fill(out, *posted);
        if (remove && posted->payload) {
            t_messages.payloads.emplace_back(posted->lParam, posted->payload);
            // The 65th kept payload pushes out the oldest, which bounds what undispatched messages
            // can hold.
            if (t_messages.payloads.size() > kKeptPayloads) t_messages.payloads.pop_front();
        }
        Remember(*out);
        return true;
    }
    if (auto input = queue->TakeInput(filter, remove)) {
        Fill(out, *input);
        // A peek must not touch the key state, or a key would count as down before its message was
        // really taken.
        if (remove) {
            InputState& state = InputState::Instance();
            if (input->message == WM_KEYDOWN || input->message == WM_KEYUP) {
                state.SetTakenKey(static_cast<UINT>(input->wParam), input->message == WM_KEYDOWN);
            }
            if (input->message == WM_KEYDOWN) {
                t_messages.keyVirtualKey = static_cast<UINT>(input->wParam);
                t_messages.keyTime = input->time;
                t_messages.keyCharacter = input->character;
            }
        }
        Remember(*out);
        return true;
    }
    if (auto quit = queue->TakeQuit(filter, remove)) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*quit), 0, GetTickCount(), InputState::Instance().Stylus()};
        Remember(*out);
        return true;
    }
    // WM_PAINT is never queued but made from a window's invalid region, so `remove` has no effect
    // on it. Coming after posted messages and input, it lets several changes end in one paint.
    if (HWND paint = WindowToPaint(filter)) {
        *out = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), InputState::Instance().Stylus()};
        Remember(*out);
        return true;
    }
    // Timers come last, so a window that leaves its region invalid keeps timers from being
    // delivered under a filter that admits WM_PAINT.
    if (auto timer = queue->TakeTimer(filter, remove, TimerClock::NowMs())) {
        timer->time = GetTickCount();
        timer->pt = InputState::Instance().Stylus();
        Fill(out, *timer);
        Remember(*out);
        return true;
    }
    return false;
}

DWORD WaitForQueue(DWORD count, const HANDLE* handles, DWORD milliseconds, UINT wakeMask, const MessageFilter& filter) {
    using Clock = std::chrono::steady_clock;
    auto queue = MessageQueue::ForCurrentThread();
    // Sent messages always wake the wait, even when the caller did not ask for them, because their
    // senders are blocked until this thread answers.
    QueueWaitable waitable(*queue, filter, wakeMask | QS_SENDMESSAGE);
    const bool forever = milliseconds == INFINITE;
    // Fixed once, so that further rounds of the loop do not lengthen the caller's wait. For
    // INFINITE it is not used.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
    for (;;) {
        // Sleep no longer than until the next timer of the filter falls due
        // (the test clock instead wakes waiters when it moves).
        DWORD timeout = milliseconds;
        if (!forever) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // A deadline already past leaves a negative number; -5 cast to DWORD would be a wait
            // of about 49 days.
            timeout = static_cast<DWORD>(std::max<long long>(0, left));
        }
        bool timerBound = false;
        if ((wakeMask & QS_TIMER) && !TimerClock::IsManual()) {
            const std::uint64_t now = TimerClock::NowMs();
            if (auto due = queue->NextTimerDue(filter, now)) {
                // The cap keeps a distant timer from being cut to a wrong 32-bit value or read as
                // INFINITE.
                const DWORD untilDue = static_cast<DWORD>(std::min<std::uint64_t>(*due - now, 0x7FFFFFFF));
                // With 500 ms left and a timer due in 120, the wait is cut to 120 and marked as
                // the timer's.
                if (forever || untilDue < timeout) {
                    timeout = untilDue;
                    timerBound = true;
                }
            }
        }
        const DWORD result = WaitHub::WaitForHandles(count, handles, WaitMode::Any, timeout, &waitable);
        // This timeout is the timer's, not the caller's. The next round finds the timer due
        // through Status and returns the queue's index instead of WAIT_TIMEOUT.
        if (result == WAIT_TIMEOUT && timerBound) continue;
        if (result == WAIT_OBJECT_0 + count && (queue->Status(filter, TimerClock::NowMs()) & wakeMask) == 0) {
            // Only a message sent by another thread woke us: hand it over and
            // go on waiting for what the caller asked for.
            HandleSentMessages();
            if (wakeMask & QS_SENDMESSAGE) return result;
            continue;
        }
        return result;
    }
}

std::shared_ptr<void> TakeDispatchPayload(const MSG& message) {
    auto& payloads = t_messages.payloads;
    for (auto it = payloads.begin(); it != payloads.end(); ++it) {
        // Matched by lParam alone, oldest first, so equal values are served in the order taken.
        // The entry is removed: dispatching the same MSG again finds it gone.
        if (it->first == message.lParam) {
            auto payload = std::move(it->second);
            payloads.erase(it);
            return payload;
        }
    }
    return nullptr;
}

DWORD LastMessageTime() { return t_messages.lastTime; }

POINT LastMessagePoint() { return t_messages.lastPoint; }

WCHAR CharacterOfTakenKey(const MSG& message) {
    // Key and time must both match, so a MSG built by hand or kept from an earlier key does not
    // get the character of the latest one.
    if (message.message != WM_KEYDOWN || message.wParam != t_messages.keyVirtualKey ||
        message.time != t_messages.keyTime)
        return 0;
    return t_messages.keyCharacter;
}

bool InSentMessage() { return !t_messages.handling.empty(); }

bool ReplyToSentMessage(LRESULT result) {
    if (t_messages.handling.empty()) return false;
    // Answers the innermost message while its procedure is still running, so the sender can go on
    // before the procedure returns.
    t_messages.handling.back()->Reply(result);
    return true;
}

namespace {
thread_local bool t_postOnly = false;
}  // namespace

// The earlier value is kept so that scopes can nest: when an inner one ends, the outer one still
// forces posting.
PendingMessages::PostOnly::PostOnly() : previous_(t_postOnly) { t_postOnly = true; }

PendingMessages::PostOnly::~PostOnly() { t_postOnly = previous_; }

void PendingMessages::Add(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<void> payload) {
    entries_.push_back({window, message, wParam, lParam, std::move(payload)});
}

void PendingMessages::Deliver() {
    std::vector<Entry> entries;
    // The list is emptied before any procedure runs, so a procedure may call Add or Deliver again
    // without disturbing the loop.
    entries.swap(entries_);
    const DWORD self = GetCurrentThreadId();
    for (Entry& e : entries) {
        // Looked up afresh for each entry, since an earlier procedure may have destroyed the
        // window. Its entry is then dropped.
        auto target = WindowTree::Instance().Find(e.window);
        if (!target) continue;
        if (target->threadId == self && !t_postOnly) {
            // The payload stays in `entries` during a direct call, so it outlives the procedure;
            // the other branch hands it to the queue.
            CallWindowProcedure(e.window, e.message, e.wParam, e.lParam);
        } else {
            PostToWindow(e.window, e.message, e.wParam, e.lParam, std::move(e.payload));
        }
    }
}

}  // namespace pal
