// Key state and hot keys.
#include "platform/kernel.h"
#include "user/InputState.h"
#include "user/WindowTree.h"

using namespace pal;

// A negative code turns into a large unsigned number, which the range check in AsyncState rejects,
// so the answer is 0.
SHORT GetAsyncKeyState(int virtualKey) { return InputState::Instance().AsyncState(static_cast<UINT>(virtualKey)); }

SHORT GetKeyState(int virtualKey) { return InputState::Instance().TakenState(static_cast<UINT>(virtualKey)); }

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    if (window && !tree.Get(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The same range that InputRouter::Key lets through; a code outside it could never fire.
    if (virtualKey == 0 || virtualKey > 0xFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& keys = InputState::Instance().hotKeys;
    // Whether the release counts makes no difference to a conflict: Ctrl+F5 with MOD_KEYUP clashes
    // with Ctrl+F5 without it.
    const UINT combination = modifiers & ~MOD_KEYUP;
    // The whole list is checked for a conflict before anything is stored, so a refused change
    // leaves the earlier hot key in place.
    for (auto& key : keys) {
        // Registering again under the same window and id changes the key.
        if (key.window == window && key.id == id) continue;
        if (key.virtualKey == virtualKey && (key.modifiers & ~MOD_KEYUP) == combination) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    const DWORD thread = window ? tree.Get(window)->threadId : GetCurrentThreadId();
    for (auto& key : keys) {
        if (key.window == window && key.id == id) {
            key = {window, thread, id, modifiers, virtualKey};
            return TRUE;
        }
    }
    keys.push_back({window, thread, id, modifiers, virtualKey});
    return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    auto& keys = InputState::Instance().hotKeys;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (it->window == window && it->id == id) {
            // The erase invalidates the iterator, so the loop must end here.
            keys.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
}
