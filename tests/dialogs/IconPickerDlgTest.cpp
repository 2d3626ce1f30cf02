// The icon picker: how the grid's columns share the width, the icon size by
// dpi, and the real dialog on 96 and 192 dpi touch screens and a keys-only
// Smartphone over an Icons folder of nine icons and a set folder: Done on
// the chosen cell, the moves (Left and Right wrap within the row), an empty
// cell chosen, the sets in the Menu with "App.IconSet", and taps.
#include "dialogs/IconPickerDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaletteTesting.h"
#include "utilities/FileListIcons.h"
#include "utilities/ScreenScale.h"

namespace {

// The count is the usable width divided by the minimum, but at least 1; the width is then shared
// equally and the last column takes what is left. For 240 and 32: 7 columns, 240 / 7 = 34, and the
// last gets 240 - 6 * 34 = 36. For 226 the 2 spare pixels cannot widen all 7, so the last has 34
// and the others 32.
TEST(IconPickerLayoutTest, ColumnsShareTheWidth) {
    struct Row {
        const char* name;
        int usable;
        int minimum;
        CIconGridColumns expected;
    };
    const Row rows[] = {
        {"a remainder of a pixel per column widens each", 240, 32, {7, 34, 36}},
        {"a smaller remainder is left to the last", 226, 32, {7, 32, 34}},
        {"an exact fit", 224, 32, {7, 32, 32}},
        {"narrower than a cell: one column", 20, 32, {1, 20, 20}},
    };
    for (const Row& row : rows) {
        const CIconGridColumns got = CIconPickerDlg::LayOutColumns(row.usable, row.minimum);
        EXPECT_EQ(got.count, row.expected.count) << row.name;
        EXPECT_EQ(got.width, row.expected.width) << row.name;
        EXPECT_EQ(got.lastWidth, row.expected.lastWidth) << row.name;
    }
}

// The size does not simply grow with the dpi: 128 and 131 give 22, yet 130 between them gives 16.
TEST(IconPickerLayoutTest, IconSizeByDpi) {
    EXPECT_EQ(CIconPickerDlg::IconSizeForDpi(96), 16);
    EXPECT_EQ(CIconPickerDlg::IconSizeForDpi(128), 22);
    EXPECT_EQ(CIconPickerDlg::IconSizeForDpi(131), 22);
    EXPECT_EQ(CIconPickerDlg::IconSizeForDpi(130), 16);
    EXPECT_EQ(CIconPickerDlg::IconSizeForDpi(192), 32);
}

constexpr WCHAR kIcons[] = u"\\Program Files\\Palvero\\Icons\\";

class IconPickerDlgTest : public pickertest::PickerFixture {
protected:
    void SetUp() override {
        // The base opens the device first; the files are written into its program folder.
        pickertest::PickerFixture::SetUp();
        // Not pictures: cells whose icon cannot be read stay empty.
        for (int i = 1; i <= 9; ++i) WriteProgramFile("Icons/icon" + std::to_string(i) + ".ico", "not an icon");
        // A file of another type beside the icons, which the count of nine must leave out.
        WriteProgramFile("Icons/readme.txt", "text");
        WriteProgramFile("Icons/Animals/cat.ico", "x");
        WriteProgramFile("Icons/Animals/dog.ico", "x");
        // This file is there to make the folder exist: a set that the menu lists but that has no
        // icon to show.
        WriteProgramFile("Icons/Empty/readme.txt", "x");
    }
    HWND List() { return picker.GetList(); }
    void Key(UINT key) { SendMessageW(List(), WM_KEYDOWN, key, 0); }
    // The full path of the default set's icon `index`.
    static std::u16string DefaultIcon(int index) {
        // The expected path comes from loading the folder through CFileListIcons, so the tests
        // don't assume in which order the files are listed.
        CFileListIcons icons;
        icons.Load(kIcons, nullptr);
        return icons.GetItemPath(index);
    }

    CIconPickerDlg picker;
    // A marker instead of an empty text, so that a test can tell "left alone" from "emptied".
    CeString path{u"(unchanged)"};
};

INSTANTIATE_TEST_SUITE_P(Screens, IconPickerDlgTest, ::testing::ValuesIn(pickertest::kScreens), pickertest::ScreenName);

// No key is sent before Done: the first cell must be selected as the dialog opens. The values are
// copied out inside the step, because the focus can only be checked while the dialog runs.
TEST_P(IconPickerDlgTest, DoneChoosesTheFirstIconAtOnce) {
    int count = 0;
    int rows = 0;
    int columns = 0;
    bool focused = false;
    Later([&] {
        count = picker.GetIconCount();
        rows = picker.GetRowCount();
        columns = picker.GetColumnCount();
        focused = GetFocus() == List();
        SoftKey(1);
    });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 1);
    EXPECT_EQ(count, 9) << "only the .ico files";
    // Nine icons divided by the columns, rounded up: 7 columns would give (9 + 6) / 7 = 2 rows.
    EXPECT_EQ(rows, (9 + columns - 1) / columns);
    EXPECT_TRUE(focused);
    EXPECT_EQ(std::u16string(path.c_str()), DefaultIcon(0));
}

TEST_P(IconPickerDlgTest, TheColumnsFillTheListLessItsScrollBar) {
    CIconGridColumns columns{};
    int usable = 0;
    Later([&] {
        RECT client{};
        GetClientRect(List(), &client);
        // The scroll bar's width is taken off the client area, and the columns must add up to
        // exactly the rest.
        usable = client.right - GetSystemMetrics(SM_CXVSCROLL);
        columns = picker.GetColumns();
        Command(CMD_CANCEL);
    });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 0);
    EXPECT_EQ(columns.width * (columns.count - 1) + columns.lastWidth, usable);
    // A cell is at least twice as wide as its icon, so 32 pixels at 96 dpi, where the icon is 16.
    EXPECT_GE(columns.width, 2 * CIconPickerDlg::IconSizeForDpi(GetScreenDpiX()));
}

// Starting at column 0, the three keys should lead to the last column, back to 0 and then to 1,
// all in row 0. Done then takes icon 1.
TEST_P(IconPickerDlgTest, LeftAndRightWrapWithinTheRow) {
    std::vector<int> seen;
    Later([&] {
        Key(VK_LEFT);
        seen.push_back(picker.GetSelectedColumn());
        Key(VK_RIGHT);
        seen.push_back(picker.GetSelectedColumn());
        Key(VK_RIGHT);
        seen.push_back(picker.GetSelectedColumn());
        seen.push_back(picker.GetSelectedRow());
        Command(CMD_DONE);
    });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 1);
    ASSERT_EQ(seen.size(), 4u);
    // The picker still knows its column count after the dialog has closed; several tests rely on
    // this.
    EXPECT_EQ(seen[0], picker.GetColumnCount() - 1) << "Left on the first column goes to the last";
    EXPECT_EQ(seen[1], 0) << "Right on the last column returns to the first";
    EXPECT_EQ(seen[2], 1);
    EXPECT_EQ(seen[3], 0) << "the row is kept";
    EXPECT_EQ(std::u16string(path.c_str()), DefaultIcon(1));
}

TEST_P(IconPickerDlgTest, EnterChoosesTheSelectedCell) {
    Later([&] {
        Key(VK_RIGHT);
        Key(VK_RIGHT);
        Key(VK_RETURN);
    });
    // Enter closes the dialog by itself, with no Done sent. Two moves right from the first cell
    // reach icon 2, which takes at least three columns.
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 1);
    EXPECT_EQ(std::u16string(path.c_str()), DefaultIcon(2)) << "a key's activation keeps the selection";
}

// A cell's icon is row * columns + column, so row 1, column 1 is icon columns + 1. With nine icons
// that cell is filled only up to 7 columns.
TEST_P(IconPickerDlgTest, DownMovesARowAndKeepsTheColumn) {
    int row = -1;
    Later([&] {
        Key(VK_RIGHT);
        Key(VK_DOWN);
        // The row is read in a further step, posted behind the messages already waiting, so that
        // whatever Down has queued is handled first. The inner lambda refers to the test's own
        // locals, which live until Pick returns.
        Later([&] {
            row = picker.GetSelectedRow();
            Command(CMD_DONE);
        });
    });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(std::u16string(path.c_str()), DefaultIcon(picker.GetColumnCount() + 1));
}

TEST_P(IconPickerDlgTest, AnEmptyCellChosenIsNoChoice) {
    Later([&] {
        Key(VK_DOWN);
        Later([&] {
            // Down leads to column 0 of row 1, and Left wraps to that row's last cell, number 2 *
            // columns - 1. With 7 columns this is 13, while the icons end at 8. Fewer than 5
            // columns would put an icon there and break the test.
            Key(VK_LEFT);  // the last column of the second row: past the ninth icon
            Command(CMD_DONE);
        });
    });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 0) << "the caller would drop the category's icon";
    // Done on an empty cell looks like a cancel to the caller: the result is 0 and the path is not
    // touched.
    EXPECT_EQ(std::u16string(path.c_str()), u"(unchanged)");
}

TEST_P(IconPickerDlgTest, EveryWayOutWithoutDoneCancels) {
    // The same picker is opened three times in this test, so Pick must be able to run again after
    // a cancel.
    for (UINT command : {CMD_CANCEL, static_cast<UINT>(IDCANCEL)}) {
        Later([&] { Command(command); });
        EXPECT_EQ(picker.Pick(owner, u"Work", path), 0);
    }
    // The release of Back alone is enough to close the picker.
    Later([&] { SendMessageW(Dialog(), WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_TBACK)); });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 0);
    EXPECT_EQ(std::u16string(path.c_str()), u"(unchanged)");
}

TEST_P(IconPickerDlgTest, TheMenuListsTheSets) {
    std::vector<std::string> lines;
    Later([&] {
        // The test asks for a menu of its own and so has to destroy it; the one on the dialog's
        // bar is not involved.
        const HMENU menu = picker.CreateSoftKeyMenu();
        lines = dlgtest::MenuLines(menu, dlgtest::GreyMarks::Yes);
        DestroyMenu(menu);
        Command(CMD_CANCEL);
    });
    picker.Pick(owner, u"Work", path);
    // The folders in the order the file system lists them.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "11004 Done");
    EXPECT_EQ(lines[1], "> Menu");
    EXPECT_EQ(lines[2], "  15000 Icon sets (grey)");
    EXPECT_EQ(lines[3], "  15001 Palvero");
    // The sets are numbered from 15002 as they are found, so either folder may come first.
    EXPECT_TRUE((lines[4] == "  15002 Animals" && lines[5] == "  15003 Empty") ||
                (lines[4] == "  15002 Empty" && lines[5] == "  15003 Animals"));
    EXPECT_EQ(lines[6], "  15050 About Icon Sets");
    EXPECT_EQ(lines[7], "  -");
    EXPECT_EQ(lines[8], "  11005 Cancel");
}

TEST_P(IconPickerDlgTest, ASetFromTheMenuIsLoadedAndRemembered) {
    int count = 0;
    CeString remembered;
    UINT animals = 0;
    Later([&] {
        const HMENU menu = picker.CreateSoftKeyMenu();
        // Position 1 is the popup, after Done at position 0.
        const HMENU popup = GetSubMenu(menu, 1);
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            WCHAR text[32] = {};
            MENUITEMINFOW info{sizeof info, MIIM_ID | MIIM_TYPE};
            info.dwTypeData = text;
            info.cch = 32;
            GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info);
            // The set is looked up by its caption because its id depends on the folder order. The
            // id is kept, since DestroyMenu takes the popup away together with the menu.
            if (std::u16string(text) == u"Animals") animals = info.wID;
        }
        DestroyMenu(menu);
        Command(animals);
        // Count and option are read one step later, once messages queued by the command have been
        // handled.
        Later([&] {
            count = picker.GetIconCount();
            remembered = options->app.iconSet.GetText();
            Key(VK_RIGHT);
            Command(CMD_DONE);
        });
    });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::u16string(remembered.c_str()), u"Animals");
    // The prefix is 36 characters long, up to the end of "Animals". The file name is left open, as
    // either of the two icons may be second.
    EXPECT_EQ(std::u16string(path.c_str()).substr(0, 36), u"\\Program Files\\Palvero\\Icons\\Animals");
}

TEST_P(IconPickerDlgTest, ASetWithoutIconsOrGoneGivesTheDefaultSet) {
    // "Empty" is a folder without icons and "Gone" has no folder at all. Both must fall back to
    // the nine default icons. The option is set anew in each pass because the dialog empties it.
    for (const WCHAR* set : {u"Empty", u"Gone"}) {
        options->app.iconSet.SetText(set);
        int count = 0;
        Later([&] {
            count = picker.GetIconCount();
            Command(CMD_CANCEL);
        });
        picker.Pick(owner, u"Work", path);
        EXPECT_EQ(count, 9);
        EXPECT_TRUE(options->app.iconSet.GetText().IsEmpty()) << "the option is emptied";
    }
}

TEST_P(IconPickerDlgTest, TheMenuChecksTheRememberedSet) {
    struct Row {
        const WCHAR* remembered;
        bool defaultChecked;
        bool animalsChecked;
    };
    // With nothing remembered, or a name that matches no folder, the default set is checked; names
    // are compared without regard to case.
    const Row rows[] = {{u"", true, false}, {u"aNiMaLs", false, true}, {u"Gone", true, false}};
    for (const Row& row : rows) {
        // The dialog opens with a set that exists, and the row's value is put in only afterwards.
        // Opening with "Gone" would empty the option before the menu could be tested with it.
        options->app.iconSet.SetText(u"Animals");
        bool defaultChecked = false;
        bool animalsChecked = false;
        bool defaultItem = false;
        Later([&] {
            options->app.iconSet.SetText(row.remembered);
            const HMENU menu = picker.CreateSoftKeyMenu();
            const HMENU popup = GetSubMenu(menu, 1);
            // The menu is never shown, so the message that precedes a popup's opening is sent by
            // hand, with the popup and its position 1. It must come before the states are read.
            SendMessageW(Dialog(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 1);
            for (int i = 0; i < GetMenuItemCount(popup); ++i) {
                WCHAR text[32] = {};
                MENUITEMINFOW info{sizeof info, MIIM_ID | MIIM_TYPE | MIIM_STATE};
                info.dwTypeData = text;
                info.cch = 32;
                GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info);
                const bool checked = (info.fState & MFS_CHECKED) != 0;
                if (info.wID == CIconPickerDlg::kCmdDefaultSet) {
                    defaultChecked = checked;
                    // The default state stays on the default set's item in all three rows,
                    // whichever set is checked.
                    defaultItem = (info.fState & MFS_DEFAULT) != 0;
                }
                if (std::u16string(text) == u"Animals") animalsChecked = checked;
            }
            DestroyMenu(menu);
            Command(CMD_CANCEL);
        });
        picker.Pick(owner, u"Work", path);
        EXPECT_EQ(defaultChecked, row.defaultChecked);
        EXPECT_EQ(animalsChecked, row.animalsChecked);
        EXPECT_TRUE(defaultItem);
    }
}

// What only a stylus does.
class IconPickerTapTest : public IconPickerDlgTest {};

// Only the first two screens, which have touch. The derived class reuses the set-up and helpers
// without running the tests of IconPickerDlgTest again.
INSTANTIATE_TEST_SUITE_P(TouchScreens, IconPickerTapTest,
                         ::testing::Values(pickertest::kScreens[0], pickertest::kScreens[1]), pickertest::ScreenName);

TEST_P(IconPickerTapTest, ATapOnAnIconChoosesItAtOnce) {
    Later([&] {
        // LVM_GETITEMRECT reads the wanted part from `left` and then overwrites the rectangle with
        // the bounds of row 1.
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(List(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        const int width = picker.GetColumns().width;
        // The middle of column 1: with a width of 34 this is 34 + 17 = 51. Row 1, column 1 is icon
        // columns + 1.
        const LPARAM at = MAKELPARAM(width + width / 2, (row.top + row.bottom) / 2);
        SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        // No Done follows: the tap alone has to end the dialog, or Pick would not return.
        SendMessageW(List(), WM_LBUTTONUP, 0, at);
    });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 1);
    EXPECT_EQ(std::u16string(path.c_str()), DefaultIcon(picker.GetColumnCount() + 1));
}

TEST_P(IconPickerTapTest, ATapOnAnEmptyCellOnlySelectsIt) {
    int column = -1;
    Later([&] {
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(List(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        const int last = picker.GetColumnCount() - 1;
        // All columns before the last share one width, so the last one begins at width * last; 4
        // pixels further is inside it. With 7 columns of 34 this is 204 + 4 = 208.
        const LPARAM at = MAKELPARAM(picker.GetColumns().width * last + 4, (row.top + row.bottom) / 2);
        SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(List(), WM_LBUTTONUP, 0, at);
        // This step finds the picker still open, with the tapped cell selected, and cancels it.
        // The tap itself must not have closed it.
        Later([&] {
            column = picker.GetSelectedColumn();
            Command(CMD_CANCEL);
        });
    });
    EXPECT_EQ(picker.Pick(owner, u"Work", path), 0);
    EXPECT_EQ(column, picker.GetColumnCount() - 1);
}

}  // namespace
