// The Back key in the dialogs where the user types text (the text editor,
// the category-name editor, the subject and location editor): their menu
// bar hands Back to them as WM_HOTKEY, and they pass it on to the control
// with the focus, so that Back deletes a character instead of closing the
// dialog.
#pragma once

#include "platform/types.h"

// Hands the Back key (press or release, `modifiers` as WM_HOTKEY carried
// them) to the focused control; other keys are ignored.
void SendBackKeyToFocus(int hotKeyId, UINT modifiers, UINT virtualKey);
