/*
 * Forwards the Back hot key to the focused window and drops other keys.
 */
#include "dialogs/TextDialogBackKey.h"

#include "platform/shell.h"

void SendBackKeyToFocus(int hotKeyId, UINT modifiers, UINT virtualKey) {
    if (virtualKey != VK_TBACK) return;
    SHSendBackToFocusWindow(WM_HOTKEY, static_cast<WPARAM>(hotKeyId), MAKELPARAM(modifiers, VK_TBACK));
}
