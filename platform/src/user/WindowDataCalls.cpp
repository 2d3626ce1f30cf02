// Window data (the GWL_* slots and the class's extra bytes), texts and
// window procedures.
#include <algorithm>
#include <cstring>

#include "platform/kernel.h"
#include "runtime/Result.h"
#include "user/MessagePump.h"
#include "user/RemoteWindows.h"
#include "user/ScreenChange.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

using namespace pal;

namespace {

// The whole pointer-sized value has to fit. With 16 extra bytes and 8-byte pointers, index 8
// passes (8 + 8 <= 16) and index 9 does not. The sign is tested first, because the cast would turn
// a negative index into a huge one.
bool ExtraSlot(const Window& w, int index) {
    return index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w.extra.size();
}

}  // namespace

// The named slots are negative indexes; any other index is a byte offset into the class's extra
// bytes. A result of 0 can be a stored value as well as a failure.
LONG_PTR GetWindowLongW(HWND window, int index) {
    if (window && !IsLocalHandle(window)) {
        // Another process's window: only its styles and id are known here.
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), LONG_PTR{0});
        switch (index) {
            case GWL_STYLE: return static_cast<LONG_PTR>(facts->style);
            case GWL_EXSTYLE: return static_cast<LONG_PTR>(facts->exStyle);
            case GWL_ID: return facts->id;
            default: SetLastError(ERROR_ACCESS_DENIED); return 0;
        }
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return 0;
    switch (index) {
        case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->procedure);
        case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_ID: return w->id;
        case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
        case GWL_USERDATA: return w->userData;
        default: break;
    }
    if (!ExtraSlot(*w, index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR value;
    // Copied byte by byte because the offset need not be aligned for a LONG_PTR.
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

// Stores a value and returns the one it replaces, both in one hold of the screen lock, so that no
// other thread's change falls between them. Windows of other processes cannot be changed this way.
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value) {
    if (window && !IsLocalHandle(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return 0;
    // A previous value of 0 is not an error: the last error says which.
    SetLastError(ERROR_SUCCESS);
    LONG_PTR previous = 0;
    switch (index) {
        case GWL_WNDPROC:
            // A null procedure is refused and the current one stays in place.
            if (!value) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            previous = reinterpret_cast<LONG_PTR>(w->procedure);
            w->procedure = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWL_HINSTANCE:
            previous = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return previous;
        case GWL_ID:
            previous = w->id;
            w->id = value;
            return previous;
        case GWL_STYLE: {
            previous = static_cast<LONG_PTR>(w->style);
            const DWORD style = static_cast<DWORD>(value);
            // The exclusive or leaves WS_VISIBLE set only if the old and the new style differ in
            // it. Setting an already visible window's style with WS_VISIBLE still in it takes the
            // plain branch below.
            if ((style ^ w->style) & WS_VISIBLE) {
                // Showing or hiding through the style changes the screen at
                // once; the frame waits for SWP_FRAMECHANGED, as on the
                // platform.
                ScreenChange change(tree);
                w->style = style;
                // A hidden window must hold no invalid region, and neither may its descendants.
                if (!(style & WS_VISIBLE)) tree.ValidateTree(w);
                change.Finish();
            } else {
                // Only the stored bits change. The frame is not computed again here, so adding
                // WS_BORDER leaves the client area where it is for now.
                w->style = style;
            }
            return previous;
        }
        case GWL_EXSTYLE:
            previous = static_cast<LONG_PTR>(w->exStyle);
            // This only stores the bits; the window keeps its place among its siblings.
            w->exStyle = static_cast<DWORD>(value);
            return previous;
        case GWL_USERDATA:
            previous = w->userData;
            w->userData = value;
            return previous;
        default: break;
    }
    if (!ExtraSlot(*w, index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // The old value has to be read out before the next line overwrites the same bytes.
    std::memcpy(&previous, w->extra.data() + index, sizeof previous);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return previous;
}

// Calls the procedure directly on the calling thread, with no queue and no lock involved. It suits
// a replacement procedure that passes messages on to the one SetWindowLongW returned. A null
// procedure answers 0.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!procedure) return 0;
    return procedure(window, message, wParam, lParam);
}

// The text goes through WM_SETTEXT, so the window's procedure decides what is kept and whether the
// call succeeds. The lookup before it only turns away handles without a window, and the message is
// sent without holding the screen lock.
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (window && !IsLocalHandle(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!WindowTree::Instance().Find(window)) return FALSE;
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

namespace {

// The text a window keeps, without asking its procedure (another thread's
// or another process's window).
std::optional<std::u16string> KeptText(HWND window) {
    if (!IsLocalHandle(window)) {
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), std::nullopt);
        return facts->text;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return std::nullopt;
    // The copy is made before the lock is released, so the caller's text cannot change under it.
    return w->text;
}

// The thread id is fixed at creation, so it can be read without the lock; the shared pointer keeps
// the window alive meanwhile.
bool OwnedByCaller(HWND window) {
    auto found = WindowTree::Instance().Find(window);
    return found && found->threadId == GetCurrentThreadId();
}

}  // namespace

// A window of the calling thread is asked by message, so a procedure that manages its own text
// gives the answer. For others the kept text is measured, which never waits for another thread's
// procedure. The length is in UTF-16 units, without a terminator, and 0 on failure.
int GetWindowTextLengthW(HWND window) {
    if (IsLocalHandle(window) && OwnedByCaller(window)) {
        return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    }
    auto text = KeptText(window);
    return text ? static_cast<int>(text->size()) : 0;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    // Terminated at once, so the caller finds an empty string if the lookup below fails.
    buffer[0] = 0;
    if (IsLocalHandle(window) && OwnedByCaller(window)) {
        return static_cast<int>(
            SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
    }
    auto text = KeptText(window);
    if (!text) return 0;
    // `bufferMax` includes the terminator: a text of 10 characters and a `bufferMax` of 5 copy 4
    // characters, and the result is 4.
    const std::size_t copied = std::min<std::size_t>(text->size(), static_cast<std::size_t>(bufferMax - 1));
    text->copy(buffer, copied);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
