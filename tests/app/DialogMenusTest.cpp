// The soft-key menus the application builds for the dialogs' menu bars: the
// commands of each kind, Pocket PC's clipboard commands, and what the
// dialogs below the application reach through their services record.
#include <gtest/gtest.h>

#include <string>

#include "TempDevice.h"
#include "app/Application.h"
#include "ui/DialogCommands.h"
#include "ui/UiServices.h"

namespace {

// "11004 11005", a submenu in brackets: "11004 [11005 12000]".
std::string Describe(HMENU menu) {
    std::string out;
    // A separator goes in only once something is written, so a menu without items gives an empty
    // string and no stray space.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (!out.empty()) out += ' ';
        // A submenu is shown by its contents alone, its own ID left out: in "11004 [11005 12000]"
        // the second item recurses and returns "11005 12000" for the brackets.
        if (HMENU sub = GetSubMenu(menu, i)) {
            out += '[' + Describe(sub) + ']';
            continue;
        }
        MENUITEMINFOW info{};
        // GetMenuItemInfoW needs the structure's size set beforehand; TRUE makes it take i as a
        // position, not a command ID.
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        out += std::to_string(info.wID);
    }
    return out;
}

std::string Built(int kind) {
    HMENU menu = CApplication::BuildDialogMenu(kind);
    if (menu == nullptr) return "none";
    const std::string described = Describe(menu);
    // Destroying the menu also destroys its submenus, so the text is taken first.
    DestroyMenu(menu);
    return described;
}

struct KindRow {
    int kind;
    const char* pocketPC;
    const char* smartphone;
};

// Kinds 3 and 7 expect no menu at all. The two columns differ only for DIALOGMENU_TEXT_EDIT, where
// the smartphone lacks 13000, 13001 and 13004.
const KindRow kKinds[] = {
    {DIALOGMENU_DONE, "11004", "11004"},
    {DIALOGMENU_DONE_CANCEL, "11004 11005", "11004 11005"},
    {3, "none", "none"},
    {DIALOGMENU_SELECT_CLOSE, "11000 11003", "11000 11003"},
    {DIALOGMENU_TEXT_EDIT, "11004 [12110 [12101 12102] 13000 13001 13002 13004 13005 11005]",
     "11004 [12110 [12101 12102] 13002 13005 11005]"},
    {DIALOGMENU_DONE_CANCEL_RESET, "11004 [11005 12000]", "11004 [11005 12000]"},
    {7, "none", "none"},
};

TEST(DialogMenus, PocketPcKinds) {
    pal::testing::TempDevice device("pocketpc");
    for (const KindRow& row : kKinds) EXPECT_EQ(Built(row.kind), row.pocketPC) << "kind " << row.kind;
}

TEST(DialogMenus, SmartphoneKindsLeaveOutTheClipboardCommandsButPaste) {
    // The device must exist before Built runs, as its profile is all that differs from the test
    // above.
    pal::testing::TempDevice device("smartphone");
    for (const KindRow& row : kKinds) EXPECT_EQ(Built(row.kind), row.smartphone) << "kind " << row.kind;
}

TEST(DialogMenus, TheDialogsReachThemThroughTheirRecord) {
    pal::testing::TempDevice device("pocketpc");
    EXPECT_EQ(BuildDialogMenu(DIALOGMENU_DONE), nullptr) << "no builder handed over yet";
    CUiServices services;
    services.buildDialogMenu = &CApplication::BuildDialogMenu;
    SetUiServices(services);
    HMENU menu = BuildDialogMenu(DIALOGMENU_DONE_CANCEL);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Describe(menu), "11004 11005");
    DestroyMenu(menu);
    // The record outlives the test, so an empty one replaces it; the null check at the start
    // relies on no builder being left set.
    SetUiServices(CUiServices());
}

}  // namespace
