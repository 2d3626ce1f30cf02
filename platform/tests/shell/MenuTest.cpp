// Menus as data: building, finding items by command (in submenus too) and
// by position, their state, item information, and handles that fail
// harmlessly once destroyed.
#include "ShellTestSupport.h"

namespace pal::testing {
namespace {

std::u16string TextOf(HMENU menu, UINT item, BOOL byPosition) {
    WCHAR text[64] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = 64;
    if (!GetMenuItemInfoW(menu, item, byPosition, &info)) return u"<none>";
    return text;
}

// Reports failure as all bits set, because zero is a valid state: that of an enabled, unchecked
// item.
UINT StateOf(HMENU menu, UINT item, BOOL byPosition) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    return GetMenuItemInfoW(menu, item, byPosition, &info) ? info.fState : 0xFFFFFFFFu;
}

// A bar menu: "File" opening {Open 11, separator, Recent opening {A 21, B 22}}, and "Quit" 12.
struct Sample {
    // The member initialisers run before the constructor's body, so all three handles exist when
    // the items are appended. Positions afterwards are File 0 and Quit 1 in the bar, and Open 0,
    // the separator 1 and Recent 2 in the file menu.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    Sample() {
        AppendMenuW(recent, MF_STRING, 21, u"A");
        AppendMenuW(recent, MF_STRING, 22, u"B");
        AppendMenuW(file, MF_STRING, 11, u"&Open");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        // With MF_POPUP the identifier argument carries the submenu's handle, hence the cast.
        AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"Recent");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"File");
        AppendMenuW(bar, MF_STRING, 12, u"Quit");
    }
};

TEST(MenuTest, ItemsAreFoundByPositionAndByCommandInSubmenusToo) {
    Sample s;
    EXPECT_EQ(GetMenuItemCount(s.bar), 2);
    EXPECT_EQ(GetMenuItemCount(s.file), 3);
    EXPECT_EQ(GetSubMenu(s.bar, 0), s.file);
    EXPECT_EQ(GetSubMenu(s.file, 2), s.recent);
    // Position 1 is Quit, which has no submenu, and position 5 is past the end. Both give null.
    EXPECT_EQ(GetSubMenu(s.bar, 1), nullptr);
    EXPECT_EQ(GetSubMenu(s.bar, 5), nullptr);
    EXPECT_EQ(TextOf(s.bar, 22, FALSE), u"B") << "by command, two submenus down";
    EXPECT_EQ(TextOf(s.file, 0, TRUE), u"&Open");
    EXPECT_EQ(TextOf(s.bar, 99, FALSE), u"<none>");
    // This reads the error of the failed lookup inside TextOf, so TextOf must make no further API
    // call after that failure.
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);

    // Inserting before an item named by command puts it in that item's menu.
    ASSERT_TRUE(InsertMenuW(s.bar, 22, MF_BYCOMMAND | MF_STRING, 23, u"Between"));
    // The bar was passed, but 22 lives in the recent menu, so that one grows: A, Between, B.
    EXPECT_EQ(GetMenuItemCount(s.recent), 3);
    EXPECT_EQ(TextOf(s.recent, 1, TRUE), u"Between");
    // By position; a position past the end appends.
    ASSERT_TRUE(InsertMenuW(s.bar, 0, MF_BYPOSITION | MF_STRING, 10, u"First"));
    // The bar now holds First, File and Quit, so the appended item lands at position 3.
    ASSERT_TRUE(InsertMenuW(s.bar, 0xFFFFFFFFu, MF_BYPOSITION | MF_STRING, 13, u"Last"));
    EXPECT_EQ(TextOf(s.bar, 0, TRUE), u"First");
    EXPECT_EQ(TextOf(s.bar, 3, TRUE), u"Last");
    // No item in the bar or its submenus has identifier 77, so there is no place to insert and the
    // call fails.
    EXPECT_FALSE(InsertMenuW(s.bar, 77, MF_BYCOMMAND, 14, u"Nowhere"));
    // A separator is found by its identifier too: items go in front of it in
    // the order they are inserted.
    ASSERT_TRUE(InsertMenuW(s.bar, 0, MF_BYCOMMAND | MF_STRING, 15, u"Save"));
    ASSERT_TRUE(InsertMenuW(s.bar, 0, MF_BYCOMMAND | MF_STRING, 16, u"Save As"));
    // The separator was appended with identifier 0 and is found from the bar, inside the file
    // menu. The order is now Open, Save, Save As, separator, Recent, so the separator moved from
    // position 1 to 3.
    ASSERT_EQ(GetMenuItemCount(s.file), 5);
    EXPECT_EQ(TextOf(s.file, 1, TRUE), u"Save");
    EXPECT_EQ(TextOf(s.file, 2, TRUE), u"Save As");
    EXPECT_EQ(TextOf(s.file, 3, TRUE), u"");
}

TEST(MenuTest, DeleteDestroysTheSubmenuRemoveLeavesItAndDestroyGoesDown) {
    Sample s;
    HMENU other = CreatePopupMenu();
    AppendMenuW(other, MF_STRING, 31, u"X");
    AppendMenuW(s.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(other), u"Other");

    // Position 2 is the Other item, after File and Quit.
    ASSERT_TRUE(RemoveMenu(s.bar, 2, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(other), 1) << "a removed item's submenu is the caller's";
    ASSERT_TRUE(DeleteMenu(s.file, 2, MF_BYPOSITION));
    // The count of a destroyed menu is -1 rather than 0, so it can't be taken for an empty menu.
    EXPECT_EQ(GetMenuItemCount(s.recent), -1) << "a deleted item's submenu is destroyed with it";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    // Open is reached from the bar because the file menu still hangs there. Recent went just
    // before, so only the separator is left, and repeating the same deletion finds nothing.
    ASSERT_TRUE(DeleteMenu(s.bar, 11, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(s.file), 1);
    EXPECT_FALSE(DeleteMenu(s.bar, 11, MF_BYCOMMAND));

    ASSERT_TRUE(DestroyMenu(s.bar));
    EXPECT_EQ(GetMenuItemCount(s.bar), -1);
    EXPECT_EQ(GetMenuItemCount(s.file), -1) << "DestroyMenu takes the submenus along";
    // Each call on the dead handle returns its own failure value: FALSE here and from AppendMenuW,
    // -1 from GetMenuItemCount, 0xFFFFFFFF from CheckMenuItem.
    EXPECT_FALSE(DestroyMenu(s.bar));
    EXPECT_FALSE(AppendMenuW(s.bar, MF_STRING, 1, u"late"));
    EXPECT_EQ(CheckMenuItem(s.bar, 12, MF_CHECKED), 0xFFFFFFFFu);

    // A new menu never gets a handle that was used before.
    HMENU fresh = CreateMenu();
    // If a handle were reused, a stale copy kept by a caller would quietly act on the new menu.
    EXPECT_NE(fresh, s.bar);
    EXPECT_NE(fresh, s.file);
    EXPECT_NE(fresh, s.recent);
    // nToolBarId is a 32-bit field, so a handle with any higher bit set would be cut when stored
    // there.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(fresh) >> 32, 0u) << "fits SHMENUBARINFO's nToolBarId";
}

TEST(MenuTest, ChecksAndGreyingReportThePreviousState) {
    Sample s;
    // The return value is the state before the call: unchecked the first time, checked the second.
    // The third call reaches the same item A through its own menu by position and still sees the
    // check, so the state belongs to the item and not to the way it was found.
    EXPECT_EQ(CheckMenuItem(s.bar, 21, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(s.bar, 21, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(s.recent, 0, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(s.bar, 99, MF_CHECKED), 0xFFFFFFFFu);

    // EnableMenuItem returns a signed BOOL, so the flag is cast to compare. Its failure value is
    // -1, checked below with an unknown identifier.
    EXPECT_EQ(EnableMenuItem(s.bar, 12, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(StateOf(s.bar, 12, FALSE) & MFS_GRAYED, MFS_GRAYED);
    EXPECT_NE(EnableMenuItem(s.bar, 12, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(StateOf(s.bar, 12, FALSE) & MFS_GRAYED, 0u);
    EXPECT_EQ(EnableMenuItem(s.bar, 99, MF_GRAYED), -1);

    // Radio checks by command: one of the range checked, with a dot.
    HMENU modes = CreatePopupMenu();
    // Identifiers 40 to 43 end up at positions 0 to 3, which the call by position below relies on.
    for (UINT id = 40; id < 44; ++id) AppendMenuW(modes, MF_STRING, id, u"mode");
    ASSERT_TRUE(CheckMenuRadioItem(modes, 40, 43, 42, MF_BYCOMMAND));
    // Moving the mark from 42 to 41 must also clear 42, or two items of the range would be checked
    // at once.
    ASSERT_TRUE(CheckMenuRadioItem(modes, 40, 43, 41, MF_BYCOMMAND));
    EXPECT_EQ(StateOf(modes, 42, FALSE) & MFS_CHECKED, 0u);
    EXPECT_EQ(StateOf(modes, 41, FALSE) & MFS_CHECKED, MFS_CHECKED);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    // The text buffer is left null with a zero size: the type flags are still filled in without
    // one.
    ASSERT_TRUE(GetMenuItemInfoW(modes, 41, FALSE, &info));
    EXPECT_EQ(info.fType & MFT_RADIOCHECK, MFT_RADIOCHECK);
    // By position, only the range is touched.
    ASSERT_TRUE(CheckMenuRadioItem(modes, 0, 1, 0, MF_BYPOSITION));
    // Positions 0 and 1 are identifiers 40 and 41, so the mark moves to 40.
    EXPECT_EQ(StateOf(modes, 40, FALSE) & MFS_CHECKED, MFS_CHECKED);
    // The item to check must exist: 77 isn't in the menu, so the call fails.
    EXPECT_FALSE(CheckMenuRadioItem(modes, 40, 43, 77, MF_BYCOMMAND));
}

TEST(MenuTest, ItemInformationIsReadAndWrittenByItsMask) {
    Sample s;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    // Only the groups named in the mask are written, so each field set below needs its flag here.
    info.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_DATA;
    info.fType = MFT_STRING;
    info.dwTypeData = const_cast<LPWSTR>(u"Renamed");
    info.wID = 15;
    info.fState = MFS_CHECKED;
    info.dwItemData = 0xABCD;
    // This also changes the identifier from 12 to 15, so later lookups must use 15 or position 1.
    ASSERT_TRUE(SetMenuItemInfoW(s.bar, 12, FALSE, &info));

    WCHAR shortBuffer[4];
    MENUITEMINFOW read{};
    read.cbSize = sizeof read;
    read.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_SUBMENU;
    read.dwTypeData = shortBuffer;
    // On input cch is the buffer's size including the terminator, on output the number of
    // characters copied. With 4 going in, "Renamed" comes back as "Ren" and cch as 3.
    read.cch = 4;
    ASSERT_TRUE(GetMenuItemInfoW(s.bar, 1, TRUE, &read));
    EXPECT_EQ(std::u16string(shortBuffer), u"Ren") << "cut to the buffer, terminated";
    EXPECT_EQ(read.cch, 3u);
    EXPECT_EQ(read.wID, 15u);
    EXPECT_EQ(read.fState, MFS_CHECKED);
    EXPECT_EQ(read.dwItemData, 0xABCDu);
    EXPECT_EQ(read.hSubMenu, nullptr);

    // The last call left cch at 3, so it is reset along with the buffer. The call then reports the
    // full length, 7 for "Renamed".
    read.dwTypeData = nullptr;
    read.cch = 0;
    ASSERT_TRUE(GetMenuItemInfoW(s.bar, 15, FALSE, &read));
    EXPECT_EQ(read.cch, 7u) << "without a buffer, the text's length";

    read.cbSize = 12;  // not the structure's size
    // Everything else in the structure is still valid, so the wrong size alone causes the refusal.
    EXPECT_FALSE(GetMenuItemInfoW(s.bar, 15, FALSE, &read));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(MenuTest, TheDefaultStateIsKeptBesideTheCheck) {
    Sample s;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = MFS_DEFAULT | MFS_CHECKED;
    ASSERT_TRUE(SetMenuItemInfoW(s.bar, 12, FALSE, &info));
    CheckMenuItem(s.bar, 12, MF_BYCOMMAND | MF_UNCHECKED);
    MENUITEMINFOW read{};
    read.cbSize = sizeof read;
    read.fMask = MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoW(s.bar, 12, FALSE, &read));
    // The whole state is compared, not just one bit, so a leftover check or a stray flag would
    // fail here too.
    EXPECT_EQ(read.fState, MFS_DEFAULT) << "unchecking leaves the default state";
}

TEST(MenuTest, AMenuCannotOpenOneThatHoldsItAndUnsupportedItemsAreRefused) {
    Sample s;
    // The bar already holds the recent menu by way of the file menu. Accepting this would close a
    // ring, and searches by command or DestroyMenu, which both go down through submenus, would
    // have no end.
    EXPECT_FALSE(AppendMenuW(s.recent, MF_POPUP, reinterpret_cast<UINT_PTR>(s.bar), u"Loop"));
    EXPECT_FALSE(AppendMenuW(s.file, MF_POPUP, reinterpret_cast<UINT_PTR>(s.file), u"Self"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = s.bar;
    // The same rule has to hold when an existing item is given a submenu, not only when one is
    // appended.
    EXPECT_FALSE(SetMenuItemInfoW(s.recent, 0, TRUE, &info));
    EXPECT_FALSE(AppendMenuW(s.bar, MF_POPUP, 0x12345678, u"Bogus"));
    EXPECT_FALSE(AppendMenuW(s.bar, MF_OWNERDRAW, 5, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // The refused appends must leave nothing behind: the bar still has just File and Quit.
    EXPECT_EQ(GetMenuItemCount(s.bar), 2);
}

}  // namespace
}  // namespace pal::testing
