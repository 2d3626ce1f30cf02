/*
 * Builds soft-key menus from language texts. Each menu under construction sits in a ScopedMenu,
 * and its handle is released only once a parent menu or the caller takes it over.
 */
#include "dialogs/SoftKeyMenu.h"

#include "options/Option.h"
#include "ui/DialogCommands.h"
#include "ui/UiServices.h"
#include "utilities/ResourceIds.h"

const WCHAR* DialogText(UINT textId) { return LoadModuleString(UiServices().languageModule, textId); }

void AppendCommand(HMENU menu, UINT command, UINT textId) { AppendMenuW(menu, MF_STRING, command, DialogText(textId)); }

void AppendPopup(HMENU menu, ScopedMenu& popup, UINT textId) {
    // An attached submenu is destroyed together with its parent, so the wrapper must let go; after
    // a failed append it stays the owner.
    if (AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Get()), DialogText(textId))) popup.Release();
}

HMENU CreateValueChoiceMenu(BOOL allowNone) {
    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    if (allowNone)
        AppendCommand(menu.Get(), CMD_CHOOSE_NONE, IDS_NONE);
    else
        AppendCommand(menu.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);
    return menu.Release();
}
