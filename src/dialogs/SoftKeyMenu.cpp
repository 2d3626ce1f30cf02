#include "dialogs/SoftKeyMenu.h"

#include "options/Option.h"
#include "ui/UiServices.h"

const WCHAR* DialogText(UINT textId) { return LoadModuleString(UiServices().languageModule, textId); }

void AppendCommand(HMENU menu, UINT command, UINT textId) { AppendMenuW(menu, MF_STRING, command, DialogText(textId)); }

void AppendPopup(HMENU menu, ScopedMenu& popup, UINT textId) {
    if (AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Get()), DialogText(textId))) popup.Release();
}
