// Small helpers for the dialogs' soft-key menus: items titled with language
// texts, and the menu handed to the dialog's menu bar.
#pragma once

#include "platform/types.h"
#include "platform/user.h"
#include "utilities/ScopedHandle.h"

// Text `textId` of the language module; "" when it has none.
const WCHAR* DialogText(UINT textId);
void AppendCommand(HMENU menu, UINT command, UINT textId);
// Hands `popup` to `menu` as a submenu titled with text `textId`.
void AppendPopup(HMENU menu, ScopedMenu& popup, UINT textId);
// The soft keys of a dialog that picks one value: Done, then None where
// choosing no value is allowed, else Cancel.
HMENU CreateValueChoiceMenu(BOOL allowNone);
