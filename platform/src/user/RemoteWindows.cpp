/*
 * Lets processes ask about, post to and bring forward each other's windows over the device bus. It
 * holds both ends: the RemoteWindows methods pack a request and wait a limited time for the reply,
 * while the handlers set up by Serve answer such requests for this process's windows. The process
 * id inside a window handle tells where a request goes, and handles of this process are turned
 * away, so callers deal with local windows themselves. A peer that is silent or answers unreadably
 * is treated as having no such window. Another process can only reach this one's windows after
 * Serve has run here.
 */
#include "user/RemoteWindows.h"

#include <algorithm>
#include <mutex>

#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"
#include "device/DeviceBus.h"
#include "host/Automation.h"
#include "platform/kernel.h"
#include "user/Activation.h"
#include "user/InputState.h"
#include "user/MessagePump.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

namespace pal {

namespace {

// Topics of the window manager on the device bus.
constexpr const char* kDescribe = "window.describe";    // U64 window -> U32 found, facts
constexpr const char* kTopLevel = "window.toplevel";    // -> U32 count, facts...
constexpr const char* kPost = "window.post";            // U64 window, U32 msg, U64 wParam, I64 lParam -> U32 error
constexpr const char* kBroadcast = "window.broadcast";  // U32 msg, U64 wParam, I64 lParam -> U32 0
constexpr const char* kFront = "window.front";          // U64 window, U32 last active popup -> U32 error
constexpr const char* kForegroundLost = "window.foreground-lost";  // U64 new foreground -> U32 0

// A request about a window of another process should be answered at once;
// a process that takes longer is treated as gone.
constexpr std::chrono::milliseconds kTimeout{1500};

// The payload carries no field names, so this order and these widths must match ReadFacts exactly;
// a change to one needs the same change in the other. Visible and focused share one number as bits
// 1 and 2: a window that is both is sent as 3.
void WriteFacts(BusPayloadWriter& out, const WindowFacts& f) {
    out.U64(HandleValue(f.window))
        .U32(f.processId)
        .U32(f.threadId)
        .Wide(f.className)
        .Wide(f.text)
        .U32(f.style)
        .U32(f.exStyle)
        .I64(f.id)
        .U32((f.visible ? 1u : 0u) | (f.focused ? 2u : 0u))
        .U64(HandleValue(f.parent))
        .U64(HandleValue(f.owner))
        .U64(HandleValue(f.firstChild))
        .I64(f.rect.left)
        .I64(f.rect.top)
        .I64(f.rect.right)
        .I64(f.rect.bottom);
}

// Reads facts another process sent: every field is checked, and a window
// that does not belong to the sending process is refused.
bool ReadFacts(BusPayloadReader& in, pid_t sender, WindowFacts* f) {
    std::uint64_t window = 0, parent = 0, owner = 0, child = 0;
    std::uint32_t visible = 0;
    std::int64_t id = 0, left = 0, top = 0, right = 0, bottom = 0;
    // On failure `f` may be partly filled, so callers must drop it when this returns false.
    if (!in.U64(&window) || !in.U32(&f->processId) || !in.U32(&f->threadId) || !in.Wide(&f->className) ||
        !in.Wide(&f->text) || !in.U32(&f->style) || !in.U32(&f->exStyle) || !in.I64(&id) || !in.U32(&visible) ||
        !in.U64(&parent) || !in.U64(&owner) || !in.U64(&child) || !in.I64(&left) || !in.I64(&top) || !in.I64(&right) ||
        !in.I64(&bottom))
        return false;
    // The process id is checked twice: the one inside the handle must be the sender's, and the
    // separate processId field must agree with it.
    auto parts = SplitWindowHandle(HandleFromValue(window));
    if (!parts || parts->pid != static_cast<std::uint32_t>(sender) || f->processId != parts->pid) return false;
    // Coordinates travel as 64 bits and are clamped, not cut off, to the 32 bits of a LONG:
    // 3000000000 becomes 2147483647 instead of turning negative.
    auto narrow = [](std::int64_t v) { return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    f->window = HandleFromValue(window);
    f->id = static_cast<LONG_PTR>(id);
    f->visible = (visible & 1) != 0;
    f->focused = (visible & 2) != 0;
    f->parent = HandleFromValue(parent);
    f->owner = HandleFromValue(owner);
    f->firstChild = HandleFromValue(child);
    f->rect = {narrow(left), narrow(top), narrow(right), narrow(bottom)};
    return true;
}

Status PostFromOtherProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The receiving side applies the list itself and does not rely on Post having done so.
    if (!RemoteWindows::IsAcceptedFromOtherProcess(message)) return Status::Error(ERROR_ACCESS_DENIED);
    // Its lParam would point into the other process (a section name): only
    // the number crosses.
    if (message == WM_SETTINGCHANGE) lParam = 0;
    // The message is posted, not sent, so the other process learns whether it was queued but never
    // what the window procedure returned.
    if (!IsLocalHandle(window) || !PostToWindow(window, message, wParam, lParam))
        return Status::Error(ERROR_INVALID_WINDOW_HANDLE);
    return Status::Ok();
}

// The answer to a request that is done or refused: the platform error code.
DeviceBus::Payload ErrorReply(DWORD error) { return BusPayloadWriter().U32(error).Take(); }
// An Ok status has to come out as ERROR_SUCCESS here, because that is the value StatusOf takes for
// success.
DeviceBus::Payload ErrorReply(Status status) { return ErrorReply(status.error()); }

void RegisterHandlers(DeviceBus& bus) {
    bus.SetHandler(kDescribe, [](const DeviceBus::Request& r) {
        BusPayloadReader in(r.payload);
        std::uint64_t window = 0;
        BusPayloadWriter out;
        // A payload with bytes left over is refused as well as one that is too short. A bare 0
        // answers all the failures: an unreadable request, a window of some other process, or one
        // that cannot be described.
        if (!in.U64(&window) || !in.Finished()) return out.U32(0).Take();
        auto facts =
            IsLocalHandle(HandleFromValue(window)) ? DescribeLocalWindow(HandleFromValue(window)) : std::nullopt;
        if (!facts) return out.U32(0).Take();
        out.U32(1);
        WriteFacts(out, *facts);
        return out.Take();
    });
    bus.SetHandler(kTopLevel, [](const DeviceBus::Request&) {
        // The list is taken once, so the count written first matches the facts that follow.
        auto all = LocalTopLevelWindows();
        BusPayloadWriter out;
        out.U32(static_cast<std::uint32_t>(all.size()));
        for (const WindowFacts& f : all) WriteFacts(out, f);
        return out.Take();
    });
    bus.SetHandler(kPost, [](const DeviceBus::Request& r) {
        BusPayloadReader in(r.payload);
        std::uint64_t window = 0, wParam = 0;
        std::uint32_t message = 0;
        std::int64_t lParam = 0;
        if (!in.U64(&window) || !in.U32(&message) || !in.U64(&wParam) || !in.I64(&lParam) || !in.Finished())
            return ErrorReply(ERROR_INVALID_PARAMETER);
        return ErrorReply(PostFromOtherProcess(HandleFromValue(window), message, static_cast<WPARAM>(wParam),
                                               static_cast<LPARAM>(lParam)));
    });
    bus.SetHandler(kBroadcast, [](const DeviceBus::Request& r) {
        BusPayloadReader in(r.payload);
        std::uint64_t wParam = 0;
        std::uint32_t message = 0;
        std::int64_t lParam = 0;
        if (!in.U32(&message) || !in.U64(&wParam) || !in.I64(&lParam) || !in.Finished())
            return ErrorReply(ERROR_INVALID_PARAMETER);
        // A broadcast reaches whichever windows take it; one that refuses
        // stops nothing.
        for (const WindowFacts& f : LocalTopLevelWindows()) {
            // The status is dropped on purpose, and the reply is success even if no window took
            // the message.
            static_cast<void>(
                PostFromOtherProcess(f.window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
        }
        return ErrorReply(ERROR_SUCCESS);
    });
    bus.SetHandler(kFront, [](const DeviceBus::Request& r) {
        BusPayloadReader in(r.payload);
        std::uint64_t window = 0;
        std::uint32_t popup = 0;
        if (!in.U64(&window) || !in.U32(&popup) || !in.Finished()) return ErrorReply(ERROR_INVALID_PARAMETER);
        if (!IsLocalHandle(HandleFromValue(window))) return ErrorReply(ERROR_INVALID_WINDOW_HANDLE);
        return ErrorReply(BringToFrontLocal(HandleFromValue(window), popup != 0) ? ERROR_SUCCESS
                                                                                 : ERROR_INVALID_WINDOW_HANDLE);
    });
    bus.SetHandler(kForegroundLost, [](const DeviceBus::Request& r) {
        BusPayloadReader in(r.payload);
        // Read only to check the payload's form; what happens next depends on the current
        // foreground window. If one of ours has come back to the front before the notice is
        // handled, it stays active.
        std::uint64_t window = 0;
        if (!in.U64(&window) || !in.Finished()) return ErrorReply(ERROR_INVALID_PARAMETER);
        // Another process's window came to the front: ours stop being active.
        // (Checked against the record so that a stale notice does nothing.)
        if (!IsLocalHandle(GetForegroundWindow())) ChangeActive(nullptr, WA_INACTIVE, ForegroundClaim::OnlyOwnProcess);
        return ErrorReply(ERROR_SUCCESS);
    });
}

// What an ErrorReply says. A peer that does not answer, or answers nothing
// readable, has no such window for this process.
Status StatusOf(const BusReply& reply) {
    // No reply, a payload that is too short and one with extra bytes all end as
    // ERROR_INVALID_WINDOW_HANDLE. An error the peer did send, such as ERROR_ACCESS_DENIED, is
    // passed on unchanged.
    const Status gone = Status::Error(ERROR_INVALID_WINDOW_HANDLE);
    if (reply.status != BusStatus::Ok) return gone;
    BusPayloadReader in(reply.payload);
    std::uint32_t error = ERROR_INVALID_WINDOW_HANDLE;
    if (!in.U32(&error) || !in.Finished()) return gone;
    return error == ERROR_SUCCESS ? Status::Ok() : Status::Error(error);
}

}  // namespace

// Besides the named messages only the WM_APP range, 0x8000 to 0xBFFF, passes. The WM_USER range
// below it is refused, and with it kAnswerMessage at 0x451, so a message box cannot be answered
// from another process this way. Registered messages, from 0xC000 up, are refused too.
bool RemoteWindows::IsAcceptedFromOtherProcess(UINT message) {
    switch (message) {
        case WM_COMMAND:
        case WM_HOTKEY:
        case WM_CLOSE:
        case WM_SETTINGCHANGE: return true;
        default: return message >= WM_APP && message <= 0xBFFF;
    }
}

// Blocks the caller until the peer answers or kTimeout runs out, so it should not be called with
// the screen lock held.
Result<WindowFacts> RemoteWindows::Describe(HWND window) {
    const Status gone = Status::Error(ERROR_INVALID_WINDOW_HANDLE);
    auto parts = SplitWindowHandle(window);
    // A handle of this process counts as gone even when the window exists, so callers have to test
    // for a local handle first, as IsWindowVisible does.
    if (!parts || parts->pid == ThisProcessId()) return gone;
    const pid_t pid = static_cast<pid_t>(parts->pid);
    BusReply reply =
        DeviceBus::Instance().Send(pid, kDescribe, BusPayloadWriter().U64(HandleValue(window)).Take(), kTimeout);
    if (reply.status == BusStatus::Ok) {
        BusPayloadReader in(reply.payload);
        std::uint32_t found = 0;
        WindowFacts facts;
        // The facts must also be for the window that was asked about; a well-formed answer about a
        // different one is refused.
        if (in.U32(&found) && found == 1 && ReadFacts(in, pid, &facts) && in.Finished() && facts.window == window)
            return facts;
    }
    return gone;
}

// Leaves out this process's own windows. Peers that fail or do not answer in time are skipped
// without an error, so the list may be incomplete.
std::vector<WindowFacts> RemoteWindows::TopLevelWindows() {
    auto replies = DeviceBus::Instance().Broadcast(kTopLevel, {}, kTimeout, DeviceBus::Scope::OthersOnly);
    // Sorted by process id, so the order does not depend on how the replies came in.
    std::sort(replies.begin(), replies.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<WindowFacts> all;
    for (const auto& [pid, reply] : replies) {
        if (reply.status != BusStatus::Ok) continue;
        BusPayloadReader in(reply.payload);
        std::uint32_t count = 0;
        if (!in.U32(&count)) continue;
        // Gathered separately so that each peer counts wholly or not at all: if its third window
        // cannot be read, the first two are dropped as well.
        std::vector<WindowFacts> fromPeer;
        bool ok = true;
        // The count is the peer's own claim, so no space is reserved for it, and the loop ends at
        // the first read that fails. A count of 1000 with data for two windows stops at the third.
        for (std::uint32_t i = 0; i < count && ok; ++i) {
            WindowFacts facts;
            ok = ReadFacts(in, pid, &facts);
            if (ok) fromPeer.push_back(std::move(facts));
        }
        if (ok && in.Finished()) all.insert(all.end(), fromPeer.begin(), fromPeer.end());
    }
    return all;
}

// Waits for the peer to queue the message, not for the window to handle it. Ok therefore means
// posted.
Status RemoteWindows::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto parts = SplitWindowHandle(window);
    if (!parts || parts->pid == ThisProcessId()) return Status::Error(ERROR_INVALID_WINDOW_HANDLE);
    // Refused here already: the other process would refuse it too.
    if (!IsAcceptedFromOtherProcess(message)) return Status::Error(ERROR_ACCESS_DENIED);
    if (message == WM_SETTINGCHANGE) lParam = 0;
    auto payload = BusPayloadWriter()
                       .U64(HandleValue(window))
                       .U32(message)
                       .U64(static_cast<std::uint64_t>(wParam))
                       .I64(static_cast<std::int64_t>(lParam))
                       .Take();
    return StatusOf(DeviceBus::Instance().Send(static_cast<pid_t>(parts->pid), kPost, payload, kTimeout));
}

// Reaches other processes only; posting to this one's windows is up to the caller. A message that
// is not accepted is dropped silently, and the replies are not looked at.
void RemoteWindows::Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsAcceptedFromOtherProcess(message)) return;
    if (message == WM_SETTINGCHANGE) lParam = 0;
    auto payload = BusPayloadWriter()
                       .U32(message)
                       .U64(static_cast<std::uint64_t>(wParam))
                       .I64(static_cast<std::int64_t>(lParam))
                       .Take();
    DeviceBus::Instance().Broadcast(kBroadcast, payload, kTimeout, DeviceBus::Scope::OthersOnly);
}

// The peer does the raising itself in its kFront handler, through BringToFrontLocal, and its
// answer becomes the status returned here.
Status RemoteWindows::BringToFront(HWND window, bool lastActivePopup) {
    auto parts = SplitWindowHandle(window);
    if (!parts || parts->pid == ThisProcessId()) return Status::Error(ERROR_INVALID_WINDOW_HANDLE);
    auto payload = BusPayloadWriter().U64(HandleValue(window)).U32(lastActivePopup ? 1 : 0).Take();
    return StatusOf(DeviceBus::Instance().Send(static_cast<pid_t>(parts->pid), kFront, payload, kTimeout));
}

// The foreground record must already name the new window when this is called, since the receiver
// checks the record and not `now`. The reply is ignored, so a peer that has gone does not hinder
// the switch, though it can cost the wait of kTimeout.
void RemoteWindows::TellForegroundLost(HWND previous, HWND now) {
    auto parts = SplitWindowHandle(previous);
    if (!parts || parts->pid == ThisProcessId()) return;
    DeviceBus::Instance().Send(static_cast<pid_t>(parts->pid), kForegroundLost,
                               BusPayloadWriter().U64(HandleValue(now)).Take(), kTimeout);
}

// May be called repeatedly and from several threads: the first call does the work, and calls made
// meanwhile wait for it to finish. Listen comes last so that no request can arrive before its
// handler is in place.
void RemoteWindows::Serve() {
    static std::once_flag once;
    std::call_once(once, [] {
        DeviceBus& bus = DeviceBus::Instance();
        RegisterHandlers(bus);
        // Automation reaches every process that shows windows.
        Automation::Serve();
        bus.Listen();
    });
}

}  // namespace pal
