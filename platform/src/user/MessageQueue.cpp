/*
 * Gives each thread its own queue and lets other threads find it by thread id. A thread-local slot
 * makes the queue on first use and enters it in a process-wide registry; the slot's destructor
 * closes the queue and takes it out again when the thread ends. Adding and taking are short steps
 * under the queue's one lock, and the caller chooses the order in which the sent, posted, input,
 * quit and timer stores are tried. Status and NextTimerDue only read those stores, so a thread
 * about to wait can learn what is ready and when the next timer falls due.
 */
#include "user/MessageQueue.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/kernel.h"
#include "user/ThreadWindows.h"

namespace pal {

namespace {

// The lock covers only the map. Its entries are shared pointers, so a queue found here stays alive
// for the finder even after its thread has ended, and then refuses what is posted to it.
struct Registry {
    std::mutex lock;
    std::map<DWORD, std::shared_ptr<MessageQueue>> queues;
};

Registry& TheRegistry() {
    // Never deleted, because a thread's slot may still need the registry while static objects are
    // being destroyed.
    static Registry* registry = new Registry;  // used until the process ends
    return *registry;
}

// On Linux the first thread of a process has a thread id equal to the process id.
bool IsMainThread() { return ::syscall(SYS_gettid) == ::getpid(); }

// The calling thread's queue. When the thread ends, its windows are
// destroyed (on the thread itself, as the platform does) and the queue is
// closed; at process exit the main thread's windows are left alone, since
// the program's globals may already be gone.
struct QueueSlot {
    std::shared_ptr<MessageQueue> queue;
    ~QueueSlot() {
        if (!queue) return;
        // Comes before Close, so the queue is still open and can be found by id while the windows
        // are being destroyed.
        if (!IsMainThread()) DestroyThreadWindows(queue->ThreadId());
        // Closing before the registry entry goes means that a thread finding the queue in between
        // gets a refusal, not a message left with nobody to take it.
        queue->Close();
        {
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> guard(registry.lock);
            registry.queues.erase(queue->ThreadId());
        }
        // Runs after the guard's block has ended, so neither the registry's lock nor the queue's
        // is held while waiting threads are woken.
        WaitHub::Notify();
    }
};
thread_local QueueSlot t_queue;

// The slot, touched only after the kernel's thread record: thread-local
// objects go in the reverse order of their making, so the thread record is
// still there when the slot's windows are destroyed.
QueueSlot& Slot() {
    (void)GetCurrentThreadId();
    return t_queue;
}

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

// The list a message sits in counts before its number: a WM_MOUSEMOVE that was posted is
// QS_POSTMESSAGE, the same message in the input is QS_MOUSEMOVE. WM_HOTKEY sets two bits, so a
// wait for either one sees it.
UINT KindOf(const QueuedMessage& m, bool input) {
    if (!input) return m.message == WM_HOTKEY ? (QS_HOTKEY | QS_POSTMESSAGE) : QS_POSTMESSAGE;
    if (m.message == WM_MOUSEMOVE) return QS_MOUSEMOVE;
    if (IsMouseMessage(m.message)) return QS_MOUSEBUTTON;
    return QS_KEY;
}

}  // namespace

MessageQueue::MessageQueue(DWORD threadId) : threadId_(threadId) {}

// Only the thread itself touches its slot, so the test needs no lock; the lock is for the
// registry, which other threads read.
std::shared_ptr<MessageQueue> MessageQueue::ForCurrentThread() {
    QueueSlot& slot = Slot();
    if (!slot.queue) {
        auto queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.queues[queue->ThreadId()] = queue;
        slot.queue = std::move(queue);
    }
    return slot.queue;
}

std::shared_ptr<MessageQueue> MessageQueue::CurrentIfAny() { return Slot().queue; }

std::shared_ptr<MessageQueue> MessageQueue::ForThread(DWORD threadId) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = registry.queues.find(threadId);
    return found == registry.queues.end() ? nullptr : found->second;
}

// A snapshot: the caller walks it without the registry's lock, and a queue in it may close
// meanwhile.
std::vector<std::shared_ptr<MessageQueue>> MessageQueue::All() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::vector<std::shared_ptr<MessageQueue>> all;
    for (auto& [id, queue] : registry.queues) all.push_back(queue);
    return all;
}

bool MessageQueue::IsOpen() const {
    std::lock_guard<std::mutex> guard(lock_);
    return open_;
}

// The open test and the insertion share one hold of the lock, so nothing can slip in after Close
// has emptied the lists. PostInput and PushSent rely on the same rule.
bool MessageQueue::Post(QueuedMessage message, Where where) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_) return false;
    if (where == Where::Front) {
        posted_.push_front(std::move(message));
    } else {
        posted_.push_back(std::move(message));
    }
    return true;
}

bool MessageQueue::PostInput(QueuedMessage message) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_) return false;
    // Only the last entry is compared, which keeps moves in order with buttons and keys. Three
    // moves in a row for one window leave just the newest, while move, button down, move stays
    // three entries.
    if (message.message == WM_MOUSEMOVE && !input_.empty() && input_.back().message == WM_MOUSEMOVE &&
        input_.back().window == message.window) {
        input_.back() = std::move(message);
    } else {
        input_.push_back(std::move(message));
    }
    return true;
}

bool MessageQueue::PushSent(std::shared_ptr<SentMessage> message) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_) return false;
    sent_.push_back(std::move(message));
    return true;
}

// The quit is a flag and not a list entry, so a second call before it is taken replaces the code:
// 1 and then 2 gives 2.
void MessageQueue::PostQuit(int exitCode) {
    std::lock_guard<std::mutex> guard(lock_);
    quit_ = true;
    quitCode_ = exitCode;
}

// Once taken, the message is out of Close's reach, so answering it is left to the taker.
std::shared_ptr<SentMessage> MessageQueue::TakeSent() {
    std::lock_guard<std::mutex> guard(lock_);
    if (sent_.empty()) return nullptr;
    auto message = std::move(sent_.front());
    sent_.pop_front();
    return message;
}

bool MessageQueue::HasSent() const {
    std::lock_guard<std::mutex> guard(lock_);
    return !sent_.empty();
}

namespace {

// Gives the oldest entry that matches; those passed over keep their places for a later call with
// another filter.
std::optional<QueuedMessage> TakeFrom(std::deque<QueuedMessage>& list, const MessageFilter& filter, bool remove) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!filter.Matches(it->window, it->message)) continue;
        // A copy, since the entry has to stay whole when `remove` is false. It shares the payload
        // with the entry, and it must be made before erase ends the iterator.
        QueuedMessage taken = *it;
        if (remove) list.erase(it);
        return taken;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QueuedMessage> MessageQueue::TakePosted(const MessageFilter& filter, bool remove) {
    std::lock_guard<std::mutex> guard(lock_);
    return TakeFrom(posted_, filter, remove);
}

std::optional<QueuedMessage> MessageQueue::TakeInput(const MessageFilter& filter, bool remove) {
    std::lock_guard<std::mutex> guard(lock_);
    return TakeFrom(input_, filter, remove);
}

std::optional<int> MessageQueue::TakeQuit(const MessageFilter& filter, bool remove) {
    std::lock_guard<std::mutex> guard(lock_);
    // WM_QUIT belongs to no window: only the message range limits it.
    if (!quit_ || !filter.MatchesMessage(WM_QUIT)) return std::nullopt;
    if (remove) quit_ = false;
    return quitCode_;
}

// WM_TIMER is made up on request from the timer's due time, so intervals that were missed do not
// pile up. With interval 100, due 1000 and now 1350, one message comes out and the next is due at
// 1450. Without `remove` the due time stays, and the next look finds the same timer.
std::optional<QueuedMessage> MessageQueue::TakeTimer(const MessageFilter& filter, bool remove, std::uint64_t now) {
    std::lock_guard<std::mutex> guard(lock_);
    Timer* earliest = nullptr;
    for (Timer& timer : timers_) {
        if (timer.due > now || !filter.Matches(timer.window, WM_TIMER)) continue;
        // The strict comparison lets the timer that stands first in the list win when two are due
        // at the same time.
        if (!earliest || timer.due < earliest->due) earliest = &timer;
    }
    if (!earliest) return std::nullopt;
    QueuedMessage message;
    message.window = earliest->window;
    message.message = WM_TIMER;
    message.wParam = earliest->id;
    message.lParam = reinterpret_cast<LPARAM>(earliest->callback);
    if (remove) earliest->due = now + earliest->interval;
    return message;
}

void MessageQueue::SetTimer(const Timer& timer) {
    std::lock_guard<std::mutex> guard(lock_);
    for (Timer& existing : timers_) {
        if (existing.window == timer.window && existing.id == timer.id) {
            existing = timer;
            return;
        }
    }
    timers_.push_back(timer);
}

bool MessageQueue::KillTimer(HWND window, UINT_PTR id) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

bool MessageQueue::HasTimer(HWND window, UINT_PTR id, TIMERPROC callback) const {
    std::lock_guard<std::mutex> guard(lock_);
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.window == window && t.id == id && t.callback == callback; });
}

bool MessageQueue::HasTimerId(HWND window, UINT_PTR id) const {
    std::lock_guard<std::mutex> guard(lock_);
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.window == window && t.id == id; });
}

// Counts upwards, passing over 0 after a wrap and ids that a windowless timer still uses: if
// 0x7F00 is taken, the result is 0x7F01. Nothing is entered in the list here; that is left to
// SetTimer.
UINT_PTR MessageQueue::NewThreadTimerId() {
    std::lock_guard<std::mutex> guard(lock_);
    for (;;) {
        const UINT_PTR id = nextThreadTimerId_++;
        if (id == 0) continue;
        if (std::none_of(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.window == nullptr && t.id == id; }))
            return id;
    }
}

std::optional<std::uint64_t> MessageQueue::NextTimerDue(const MessageFilter& filter, std::uint64_t now) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::optional<std::uint64_t> next;
    for (const Timer& timer : timers_) {
        // Timers already due are left out because Status reports them as QS_TIMER. With now 1000
        // and timers due at 900, 1200 and 1500, the answer is 1200.
        if (timer.due <= now || !filter.Matches(timer.window, WM_TIMER)) continue;
        if (!next || timer.due < *next) next = timer.due;
    }
    return next;
}

bool MessageQueue::AnyTimerDue(std::uint64_t now) const {
    std::lock_guard<std::mutex> guard(lock_);
    return std::any_of(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due <= now; });
}

// Sent messages stay, since their senders wait for an answer. `window` must not be null: null
// marks thread messages and windowless timers, which would be dropped too.
void MessageQueue::ForgetWindow(HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    auto forWindow = [window](const QueuedMessage& m) { return m.window == window; };
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), forWindow), posted_.end());
    input_.erase(std::remove_if(input_.begin(), input_.end(), forWindow), input_.end());
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [window](const Timer& t) { return t.window == window; }),
        timers_.end());
    paintWindows_.erase(std::remove(paintWindows_.begin(), paintWindows_.end(), window), paintWindows_.end());
}

// Keeps each window in the list at most once, so repeated calls with the same value change
// nothing.
void MessageQueue::SetNeedsPaint(HWND window, bool needsPaint) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = std::find(paintWindows_.begin(), paintWindows_.end(), window);
    if (needsPaint && it == paintWindows_.end()) paintWindows_.push_back(window);
    if (!needsPaint && it != paintWindows_.end()) paintWindows_.erase(it);
}

bool MessageQueue::NeedsPaint() const {
    std::lock_guard<std::mutex> guard(lock_);
    return !paintWindows_.empty();
}

UINT MessageQueue::Status(const MessageFilter& filter, std::uint64_t now) const {
    UINT status = 0;
    std::lock_guard<std::mutex> guard(lock_);
    for (HWND window : paintWindows_) {
        if (filter.Matches(window, WM_PAINT)) status |= QS_PAINT;
    }
    // Not filtered: sent messages are handled whatever messages the caller asks for.
    if (!sent_.empty()) status |= QS_SENDMESSAGE;
    for (const auto& m : posted_) {
        if (filter.Matches(m.window, m.message)) status |= KindOf(m, false);
    }
    for (const auto& m : input_) {
        if (filter.Matches(m.window, m.message)) status |= KindOf(m, true);
    }
    // A pending quit has no bit of its own and counts as a posted message, so a wait for those
    // ends for it.
    if (quit_ && filter.MatchesMessage(WM_QUIT)) status |= QS_POSTMESSAGE;
    for (const Timer& timer : timers_) {
        if (timer.due <= now && filter.Matches(timer.window, WM_TIMER)) status |= QS_TIMER;
    }
    return status;
}

void MessageQueue::Close() {
    std::deque<std::shared_ptr<SentMessage>> unanswered;
    {
        std::lock_guard<std::mutex> guard(lock_);
        open_ = false;
        // Swapped out under the same lock that clears `open_`, so a sent message has either been
        // taken, is answered below, or was refused. The answers are given after the lock is
        // released, so Reply never runs inside it.
        unanswered.swap(sent_);
        posted_.clear();
        input_.clear();
        timers_.clear();
        paintWindows_.clear();
    }
    for (auto& message : unanswered) message->Reply(0);
}

}  // namespace pal
