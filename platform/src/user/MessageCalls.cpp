// The platform's message calls (see MessagePump.h for the order in which a
// thread takes its messages).
#include "kernel/WaitHub.h"
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "user/InputState.h"
#include "user/MessagePump.h"
#include "user/RemoteWindows.h"
#include "user/TimerClock.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

using namespace pal;

// The filter is built once, before the loop, so a window's descendants are those it had when the
// call began. A null message or a refused filter gives -1, which is non-zero: a caller's loop that
// only tests for FALSE would carry on after an error.
BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto filter = MakeFilter(window, filterMin, filterMax);
    if (!filter) return FailWith(filter.status(), -1);
    for (;;) {
        // Taking comes before waiting, so a message already queued is returned without a sleep. A
        // wake promises nothing: the loop tries again and waits again when no message fits.
        if (TakeMessage(message, *filter, true)) return message->message == WM_QUIT ? FALSE : TRUE;
        if (WaitForQueue(0, nullptr, INFINITE, QS_ALLINPUT, *filter) == WAIT_FAILED) return -1;
    }
}

// Does not wait for a message, yet TakeMessage first runs the handlers of messages sent by other
// threads, so a window procedure can run inside a peek that returns FALSE.
BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto filter = MakeFilter(window, filterMin, filterMax);
    if (!filter) return FailWith(filter.status(), FALSE);
    return TakeMessage(message, *filter, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* message) {
    if (!message) return FALSE;
    if (message->message != WM_KEYDOWN && message->message != WM_KEYUP) return FALSE;
    if (message->message == WM_KEYUP) return TRUE;
    // Zero means that the key came without a character, or that this MSG is not the last key down
    // this thread took. Both cases go on to the fallback.
    WCHAR character = CharacterOfTakenKey(*message);
    if (!character) {
        // Keys whose character the platform's keyboard gives without a
        // layout: letters (lower case unless Shift is down), digits, the
        // space, Enter, Back/Escape, Tab and Backspace.
        const UINT key = static_cast<UINT>(message->wParam);
        // TakeMessage records keys as they are taken, so Shift counts as it stood at this point of
        // the message stream, not as it is held now.
        const bool shift = (InputState::Instance().TakenState(VK_SHIFT) & 0x8000) != 0;
        if (key >= 'A' && key <= 'Z') {
            // Key codes of letters are the upper-case characters: 67 is 'C', and 67 - 65 + 97 = 99
            // is 'c'.
            character = static_cast<WCHAR>(shift ? key : key - 'A' + 'a');
        } else if (key >= '0' && key <= '9') {
            character = static_cast<WCHAR>(key);
        } else if (key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB || key == VK_BACK) {
            // The codes of these keys equal their control characters, such as 13 for Enter and 27
            // for Escape, so the cast is enough.
            character = static_cast<WCHAR>(key);
        }
    }
    if (character && message->hwnd) {
        // Taken before anything else posted: the character belongs to this
        // key, ahead of the next key.
        auto target = WindowTree::Instance().Find(message->hwnd);
        if (auto queue = target ? target->queue.lock() : nullptr) {
            QueuedMessage queued;
            queued.window = message->hwnd;
            queued.message = WM_CHAR;
            queued.wParam = character;
            queued.lParam = message->lParam;
            // Time and point are the key's own, so GetMessageTime and GetMessagePos report the
            // same for the character as for its key down.
            queued.time = message->time;
            queued.pt = message->pt;
            if (queue->Post(std::move(queued), MessageQueue::Where::Front)) WaitHub::Notify();
        }
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (!message) return 0;
    if (message->message == WM_TIMER && message->lParam) {
        // A timer callback runs only for a timer that names it: a posted
        // WM_TIMER cannot make the thread call any address it likes.
        auto callback = reinterpret_cast<TIMERPROC>(message->lParam);
        auto queue = MessageQueue::CurrentIfAny();
        // Window, timer id and callback must match together. Without a match the message is not
        // dropped here: it goes on to the window procedure as an ordinary WM_TIMER.
        if (queue && queue->HasTimer(message->hwnd, message->wParam, callback)) {
            callback(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
            return 0;
        }
    }
    if (!message->hwnd) return 0;
    auto target = WindowTree::Instance().Find(message->hwnd);
    if (!target) return 0;
    if (target->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    // Holds the payload until the procedure has returned. Ignoring the return value would release
    // it before the call.
    std::shared_ptr<void> keep = TakeDispatchPayload(*message);
    return CallWindowProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    if (window == HWND_BROADCAST) {
        // The window list is fetched before the first post, and the result is TRUE whatever the
        // single posts return.
        for (const WindowFacts& facts : LocalTopLevelWindows()) PostToWindow(facts.window, message, wParam, lParam);
        RemoteWindows::Broadcast(message, wParam, lParam);
        return TRUE;
    }
    if (!IsLocalHandle(window)) {
        if (Status posted = RemoteWindows::Post(window, message, wParam, lParam); !posted)
            return FailWith(posted, FALSE);
        return TRUE;
    }
    return PostToWindow(window, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostToThread(threadId, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    // Quitting is a state of the queue, not a posted message: TakeMessage reports it only once no
    // posted message or input fits the filter.
    MessageQueue::ForCurrentThread()->PostQuit(exitCode);
    WaitHub::Notify();
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        // Windows of other threads are waited for one after the other, so a slow one delays those
        // behind it and the broadcast to other processes.
        for (const WindowFacts& facts : LocalTopLevelWindows())
            SendToWindow(facts.window, message, wParam, lParam, false);
        RemoteWindows::Broadcast(message, wParam, lParam);
        return 0;
    }
    if (window && !IsLocalHandle(window)) {
        // Another process: the message goes as a posted one would (integers
        // only, and only what the other process accepts); nothing waits for
        // it, so the result is 0 either way.
        if (Status posted = RemoteWindows::Post(window, message, wParam, lParam); !posted) return FailWith(posted, 0);
        return 0;
    }
    return SendToWindow(window, message, wParam, lParam, false);
}

BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && window != HWND_BROADCAST && !IsLocalHandle(window)) {
        if (Status posted = RemoteWindows::Post(window, message, wParam, lParam); !posted)
            return FailWith(posted, FALSE);
        return TRUE;
    }
    if (window == HWND_BROADCAST) {
        for (const WindowFacts& facts : LocalTopLevelWindows())
            SendToWindow(facts.window, message, wParam, lParam, true);
        RemoteWindows::Broadcast(message, wParam, lParam);
        return TRUE;
    }
    // Looked up here because the result of SendToWindow cannot tell success: for a window of this
    // thread it is the procedure's own result, which may be 0.
    if (!WindowTree::Instance().Find(window)) return FALSE;
    SendToWindow(window, message, wParam, lParam, true);
    return TRUE;
}

BOOL InSendMessage() { return InSentMessage() ? TRUE : FALSE; }

BOOL ReplyMessage(LRESULT result) { return ReplyToSentMessage(result) ? TRUE : FALSE; }

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags) {
    // Refused because WaitForQueue waits in WaitMode::Any and has no way to wait for all objects
    // together.
    if (flags & MWMO_WAITALL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    MessageFilter any;
    // The default filter lets everything through. The queue counts as the object after the
    // handles: with two handles, results 0 and 1 name a handle and 2 means the queue.
    return WaitForQueue(count, handles, milliseconds, wakeMask, any);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask) {
    return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

BOOL WaitMessage() {
    MessageFilter any;
    return WaitForQueue(0, nullptr, INFINITE, QS_ALLINPUT, any) == WAIT_FAILED ? FALSE : TRUE;
}

DWORD GetQueueStatus(UINT flags) {
    MessageFilter any;
    const UINT status = MessageQueue::ForCurrentThread()->Status(any, TimerClock::NowMs()) & flags;
    // Both halves hold the same bits: a status of 0x0008 gives 0x00080008.
    return (static_cast<DWORD>(status) << 16) | status;
}

DWORD GetMessagePos() {
    const POINT p = LastMessagePoint();
    // x is the low half and y the high half, each cut to 16 bits. An x of -1 becomes 0xFFFF, so
    // callers must read each half as a signed 16-bit number.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(LastMessageTime()); }
