// The commands of the dialogs' soft keys and menus (WM_COMMAND ids), and the
// kinds of soft-key menus the application builds for them
// (CUiServices::buildDialogMenu).
#pragma once

#include "platform/types.h"

// The left and right soft keys of every dialog; IDOK and IDCANCEL count
// alike.
constexpr UINT CMD_DONE = 11004;
constexpr UINT CMD_CANCEL = 11005;
constexpr UINT CMD_SELECT = 11000;
constexpr UINT CMD_CLOSE = 11003;
// The time picker's "None".
constexpr UINT CMD_CHOOSE_NONE = 11008;
constexpr UINT CMD_RESET_OPTION = 12000;
// The text editors' menu: insert a contact's name, a contact's name and one
// of its details, the date and time; the clipboard commands.
constexpr UINT CMD_INSERT_CONTACT_NAME = 12101;
constexpr UINT CMD_INSERT_CONTACT_DETAIL = 12102;
constexpr UINT CMD_INSERT_DATE_TIME = 12110;
constexpr UINT CMD_EDIT_CUT = 13000;
constexpr UINT CMD_EDIT_COPY = 13001;
constexpr UINT CMD_EDIT_PASTE = 13002;
// Pocket PC's second way to cut: the selection goes to the clipboard too.
constexpr UINT CMD_EDIT_DELETE = 13004;
constexpr UINT CMD_EDIT_CLEAR_ALL = 13005;

enum DialogMenuKind {
    DIALOGMENU_DONE = 1,               // Done
    DIALOGMENU_DONE_CANCEL = 2,        // Done, Cancel
    DIALOGMENU_SELECT_CLOSE = 4,       // Select, Close
    DIALOGMENU_TEXT_EDIT = 5,          // Done, Menu with the text editors' commands and Cancel
    DIALOGMENU_DONE_CANCEL_RESET = 6,  // Done, Menu with Cancel and Reset
};
