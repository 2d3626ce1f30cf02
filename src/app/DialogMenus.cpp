// The soft-key menus of the dialogs' menu bars: the first item is the left
// soft key, the second the right one (a command, or a popup the key opens).
#include "app/Application.h"
#include "ui/DialogCommands.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"

namespace {

void AddCommand(HMENU menu, UINT command, UINT textId) {
    AppendMenuW(menu, MF_STRING, command, GetApp().GetResString(textId, nullptr));
}

// Hands `popup` over to `menu` as a submenu titled with text `textId`.
void AddPopup(HMENU menu, ScopedMenu& popup, UINT textId) {
    // Ownership passes only when the append succeeds, since the parent menu then destroys its
    // submenus. After a failure the popup stays with the caller's ScopedMenu.
    if (AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Get()), GetApp().GetResString(textId, nullptr)))
        popup.Release();
}

// Builds the right soft key's popup for text fields. With pocketPC set it has eight entries;
// without it Cut, Copy and Delete are left out and five remain.
ScopedMenu TextEditPopup(BOOL pocketPC) {
    ScopedMenu popup(CreatePopupMenu());
    AddCommand(popup.Get(), CMD_INSERT_DATE_TIME, IDS_MENU_INSERT_DATE_TIME);
    ScopedMenu insert(CreatePopupMenu());
    AddCommand(insert.Get(), CMD_INSERT_CONTACT_NAME, IDS_MENU_INSERT_CONTACT_NAME);
    AddCommand(insert.Get(), CMD_INSERT_CONTACT_DETAIL, IDS_MENU_INSERT_CONTACT_DETAIL);
    // The submenu is filled first, because its handle leaves `insert` once it is attached.
    AddPopup(popup.Get(), insert, IDS_MENU_INSERT);
    if (pocketPC) {
        AddCommand(popup.Get(), CMD_EDIT_CUT, IDS_MENU_EDIT_CUT);
        AddCommand(popup.Get(), CMD_EDIT_COPY, IDS_MENU_EDIT_COPY);
    }
    AddCommand(popup.Get(), CMD_EDIT_PASTE, IDS_MENU_EDIT_PASTE);
    if (pocketPC) AddCommand(popup.Get(), CMD_EDIT_DELETE, IDS_MENU_EDIT_DELETE);
    AddCommand(popup.Get(), CMD_EDIT_CLEAR_ALL, IDS_MENU_EDIT_CLEAR);
    AddCommand(popup.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);
    return popup;
}

}  // namespace

// Builds the menu for one DIALOGMENU_ kind and hands it to the caller, who then owns it. The order
// of the appends decides which soft key gets which item.
HMENU CApplication::BuildDialogMenu(int kind) {
    const BOOL pocketPC = !GetApp().GetDeviceInfo().IsSmartphone();
    ScopedMenu menu(CreateMenu());
    switch (kind) {
        case DIALOGMENU_DONE: AddCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE); break;
        case DIALOGMENU_DONE_CANCEL:
            AddCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
            AddCommand(menu.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);
            break;
        case DIALOGMENU_SELECT_CLOSE:
            AddCommand(menu.Get(), CMD_SELECT, IDS_SOFTKEY_SELECT);
            AddCommand(menu.Get(), CMD_CLOSE, IDS_SOFTKEY_CLOSE);
            break;
        case DIALOGMENU_TEXT_EDIT: {
            AddCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
            // The braces around this case keep the local popup's scope inside it; without them the
            // jump to later cases would cross its initialisation and not compile.
            ScopedMenu popup = TextEditPopup(pocketPC);
            AddPopup(menu.Get(), popup, IDS_SOFTKEY_MENU);
            break;
        }
        case DIALOGMENU_DONE_CANCEL_RESET: {
            AddCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
            ScopedMenu popup(CreatePopupMenu());
            // The bar has room for two items and Done takes the first, so Cancel moves into the
            // popup together with the reset command.
            AddCommand(popup.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);
            AddCommand(popup.Get(), CMD_RESET_OPTION, IDS_MENU_RESET_OPTION);
            AddPopup(menu.Get(), popup, IDS_SOFTKEY_MENU);
            break;
        }
        // An unknown kind gives null, and the empty menu stays with its ScopedMenu.
        default: return nullptr;
    }
    // Release gives up ownership, so the finished menu outlives this function.
    return menu.Release();
}
