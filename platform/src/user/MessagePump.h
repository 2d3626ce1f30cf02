// Sending, posting and taking messages for the calling thread.
//
// Order in which a thread takes its messages (PeekMessage/GetMessage):
//   1. every message other threads have sent it, handed to the window
//      procedures at once (never returned);
//   2. the first posted message the filter lets through;
//   3. the first input message (keys, stylus);
//   4. WM_QUIT, once PostQuitMessage was called and nothing of 2 and 3 is
//      left;
//   5. WM_PAINT for the first window (parents before children) of the
//      thread with an invalid region;
//   6. WM_TIMER of the earliest due timer.
// A thread that waits for messages (GetMessage, WaitMessage,
// MsgWaitForMultipleObjectsEx, a SendMessage to another thread) waits on
// its queue through the kernel's wait machinery, waking for anything the
// wait asks for; a SendMessage waiting for another thread keeps handling
// the messages sent to its own thread, so two threads sending to each other
// do not block each other.
#pragma once

#include <memory>

#include "platform/user.h"
#include "runtime/Result.h"
#include "user/MessageFilter.h"
#include "user/MessageQueue.h"

namespace pal {

// The window procedure of a window of this process, called on the calling
// thread; 0 when the window is gone.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends to a window of this process (see SendMessageW). `notifyOnly`
// returns at once for another thread's window.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool notifyOnly);

// Posts to a window of this process; false (with the error set) when it is
// gone or its thread has ended.
bool PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<void> payload = {});
bool PostToThread(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Input for a window (from the input router).
bool PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT pt, WCHAR character);

// The filter of a GetMessage/PeekMessage call; ERROR_INVALID_WINDOW_HANDLE
// when the window filter names no window of the calling thread.
Result<MessageFilter> MakeFilter(HWND window, UINT min, UINT max);

// One look at the calling thread's queue in the order above.
bool TakeMessage(MSG* out, const MessageFilter& filter, bool remove);
// Waits until the calling thread's queue has something `wakeMask` asks for
// (or one of the handles is signalled, or the time is up). Returns as
// WaitForMultipleObjects does, WAIT_OBJECT_0 + count for the queue.
DWORD WaitForQueue(DWORD count, const HANDLE* handles, DWORD milliseconds, UINT wakeMask, const MessageFilter& filter);

// Hands the messages other threads have sent to the calling thread to its
// windows.
void HandleSentMessages();

// The payload kept for a posted message being dispatched, if any.
std::shared_ptr<void> TakeDispatchPayload(const MSG& message);

// The calling thread's last taken message.
DWORD LastMessageTime();
POINT LastMessagePoint();
// The character that came with the last key taken by the calling thread,
// when `message` is that key's WM_KEYDOWN.
WCHAR CharacterOfTakenKey(const MSG& message);

bool InSentMessage();
bool ReplyToSentMessage(LRESULT result);

}  // namespace pal
