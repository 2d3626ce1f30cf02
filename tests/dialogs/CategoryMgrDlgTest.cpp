// The category manager and chooser run through the dialog manager on each
// screen: the rows of each mode, the soft-key menus and their state for the
// selected row, check marks set by keys and handed back only by Done, the
// parts of a row a tap lands on, new and deleted categories in the store,
// icons and colours taken away, and each row drawn by the list itself.
#include "dialogs/CategoryMgrDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "PhraseEditorTesting.h"
#include "PimImport.h"
#include "dialogs/PaletteDlg.h"
#include "dialogs/PaletteGrid.h"
#include "dialogs/TextEditDlg.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/CategoryTable.h"
#include "pim/PimCategoryRecords.h"
#include "pim/PimText.h"
#include "ui/ImageCache.h"
#include "utilities/ScreenScale.h"

namespace {

using Names = std::vector<std::u16string>;

// The same folder is given to the fixture's table and to the tables loaded afresh in the
// new-category test.
constexpr const WCHAR* kIconFolder = u"\\Program Files\\Palvero\\Assigned";

// Business is borne by an appointment; the others by nothing.
constexpr const char* kData = R"({
  "categories": ["Personal", "Business", "Unused", "Holiday"],
  "appointments": [{"Subject": "Review", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00",
                    "Categories": "Business"}]
})";

// An .ico file of one plain 32-bit image of `size` pixels.
std::string IcoFile(int size) {
    // Writes a number low byte first, as the .ico format stores it. The value 40 over four bytes
    // becomes 28 00 00 00 in hex.
    auto put = [](std::string& out, size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const size_t side = static_cast<size_t>(size);
    // The mask has one bit per pixel and its rows are padded to four bytes: 16 pixels give 47 / 32
    // * 4 = 4 bytes, and 33 pixels would give 8.
    const size_t maskStride = (side + 31) / 32 * 4;
    // Header, colour pixels and mask in that order. For 16 pixels that is 40 + 1024 + 64 = 1128
    // bytes. The mask stays zero, so it hides no pixel.
    std::string image(40 + side * side * 4 + maskStride * side, '\0');
    put(image, 0, 40, 4);
    put(image, 4, static_cast<uint32_t>(size), 4);
    // The height in an icon's bitmap header covers the colour rows and the mask rows together, so
    // a 16-pixel icon states 32.
    put(image, 8, static_cast<uint32_t>(2 * size), 4);
    put(image, 12, 1, 2);
    put(image, 14, 32, 2);
    // Stored low byte first this is blue, green, red, alpha: full blue and fully opaque.
    for (size_t pixel = 0; pixel < side * side; ++pixel) put(image, 40 + 4 * pixel, 0xFF0000FFu, 4);
    // Six bytes of file header and one directory entry of sixteen make 22, which is also the
    // offset of the image written into the entry below.
    std::string out(22, '\0');
    put(out, 2, 1, 2);
    put(out, 4, 1, 2);
    // Width and height have one byte each here, so a size above 255 would not be stored as given.
    out[6] = out[7] = static_cast<char>(size);
    put(out, 10, 1, 2);
    put(out, 12, 32, 2);
    put(out, 14, static_cast<uint32_t>(image.size()), 4);
    put(out, 18, 22, 4);
    return out + image;
}

Names ItemNames(const CCategoryItemsBase& items) {
    Names names;
    for (int i = 0; i < items.GetCount(); ++i) names.emplace_back(items.GetItem(i));
    return names;
}

// Reads the category store itself, not a table, so the result shows what was really saved or
// deleted. Sorting makes the comparison independent of the store's order.
Names StoreNames() {
    std::vector<CPimCategoryEntry> entries;
    ReadPimCategories(entries);
    Names names;
    for (const auto& e : entries) names.emplace_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

struct ScreenRow {
    const char* profile;
};

// Names the profile when a check fails, where GoogleTest would otherwise print the raw bytes of
// the row.
void PrintTo(const ScreenRow& row, std::ostream* out) { *out << row.profile; }

class CategoryMgrDlgTest : public dlgtest::EditorFixture, public ::testing::WithParamInterface<ScreenRow> {
protected:
    void SetUp() override {
        OpenWithOptions(GetParam().profile);
        SetPimTextModule(texts);
        images = std::make_unique<CImageCache>();
        images->SetSources(nullptr, nullptr);
        // Starts from the services already in place and replaces the image cache alone, so the
        // others keep working.
        CUiServices services = UiServices();
        services.images = images.get();
        SetUiServices(services);
        // The import has to come before Load, which fills the table with the categories found in
        // the store.
        const pal::testing::PimImportResult imported = pal::testing::ImportPimJson(kData);
        ASSERT_TRUE(imported.ok) << imported.error;
        table.SetIconLoader(LoadCategoryIconFile);
        table.Load(nullptr, kIconFolder, FALSE);
    }
    void TearDown() override {
        // The base class goes first, while the image cache still exists. The UI services hold a
        // plain pointer to it, which would dangle during that work if the cache were freed
        // earlier.
        EditorFixture::TearDown();
        images.reset();
        SetPimTextModule(nullptr);
    }
    bool Touch() const { return std::string(GetParam().profile) != "smartphone"; }

    static HWND List() { return GetDlgItem(Dialog(), CCategoryMgrDlg::kListId); }
    static int Selected() {
        return static_cast<int>(SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    static void SelectRow(int row) {
        LVITEMW state{};
        // The state gives the new values and the mask names the bits to change, so both flags must
        // be in each. Without the mask the message would change nothing.
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
    static RECT RowRect(int row) {
        // The left field is an input here: it tells the list which rectangle of the row to return.
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
        return bounds;
    }
    static void TapList(int x, int y) {
        // The position is in the list's client coordinates, the same that RowRect returns, so the
        // two can be used together without conversion.
        const LPARAM at = MAKELPARAM(x, y);
        SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(List(), WM_LBUTTONUP, 0, at);
    }
    // Sends the press and then the release, told apart by MOD_KEYUP in the low word of lParam.
    static void Back() {
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    }
    // The rows' names, with "[x] " or "[ ] " in front in check-box mode.
    Names Rows() {
        Names rows;
        CCategoryManagerListView& view = dialog.GetListView();
        for (int row = 0; row < view.GetCount(); ++row) {
            // Takes names and check marks from the view, so the result follows the order and state
            // on display and not that of the table.
            CCategoryEntry entry;
            view.GetEntry(row, &entry, nullptr);
            std::u16string text = view.IsCheckBoxMode() ? (view.IsChecked(row) ? u"[x] " : u"[ ] ") : u"";
            rows.push_back(text + entry.name.c_str());
        }
        return rows;
    }
    INT_PTR Show(int mode, CCategoryItemsBase* checked = nullptr, const WCHAR* suffix = nullptr) {
        return dialog.Show(owner, mode, &table, checked, suffix);
    }
    // The states of the soft-key menu's entries once the dialog prepared
    // it for the selected row: the ids of the greyed ones.
    static std::vector<UINT> Greyed(int mode) {
        ScopedMenu menu(CCategoryMgrDlg::CreateSoftKeyMenu(mode));
        const HMENU popup = GetSubMenu(menu.Get(), 1);
        // Sends the dialog the message that Windows sends before it opens a popup, so the entries
        // get their state without a menu loop having to run.
        SendMessageW(Dialog(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        std::vector<UINT> greyed;
        // The ids run without a gap from the icon command to the delete command, so the result
        // comes out in ascending id order and expected lists must be written that way. An id the
        // menu does not hold is skipped, as the query for it fails.
        for (UINT id = CMD_CATEGORY_ICON; id <= CMD_CATEGORY_DELETE; ++id) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STATE;
            if (GetMenuItemInfoW(popup, id, FALSE, &info) && (info.fState & MFS_GRAYED)) greyed.push_back(id);
        }
        return greyed;
    }
    // Writes the file where the device sees it in its root folder, then assigns it to the
    // category. A failed assertion in here leaves this helper alone, which is why callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void GiveIcon(const WCHAR* name) {
        device->WriteHostFile("blue.ico", IcoFile(16));
        ASSERT_TRUE(table.SetCategoryIcon(name, u"\\blue.ico"));
    }

    std::unique_ptr<CImageCache> images;
    CCategoryTable table;
    CCategoryMgrDlg dialog;
};

TEST_P(CategoryMgrDlgTest, TheManagerListsThePseudoCategoriesFirstThenEveryCategory) {
    Names rows;
    std::u16string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT placed{};
    RECT client{};
    int selected = -1;
    bool focused = false;
    // Everything is read in one step while the manager is open, and Done comes last because the
    // list window does not outlive it.
    Then([&] {
        rows = Rows();
        title = dlgtest::TitleText(Dialog());
        style = static_cast<DWORD>(GetWindowLongW(List(), GWL_STYLE));
        exStyle = static_cast<DWORD>(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        GetWindowRect(List(), &placed);
        // Turns both corners from screen to dialog coordinates, so the edges can be compared with
        // the client area.
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&placed), 2);
        GetClientRect(Dialog(), &client);
        selected = Selected();
        focused = GetFocus() == List();
        Command(CMD_DONE);
    });
    EXPECT_EQ(Show(CCategoryMgrDlg::MODE_MANAGE), 1);
    EXPECT_EQ(rows,
              (Names{u"No category", u"Birthdays and anniversaries", u"Business", u"Holiday", u"Personal", u"Unused"}));
    EXPECT_EQ(title, u"Categories");
    EXPECT_EQ(style, 0x5000400Du);
    EXPECT_EQ(exStyle, 0x30000040u);
    EXPECT_EQ(placed.top, CDlgTitleBar::GetHeight());
    EXPECT_EQ(placed.bottom, client.bottom);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(focused);
}

TEST_P(CategoryMgrDlgTest, TheChoosersTitleAndCheckMarksComeFromTheCaller) {
    struct Row {
        const char* edge;
        int mode;
        const WCHAR* suffix;
        const WCHAR* title;
    };
    const Row rows[] = {
        {"choose", CCategoryMgrDlg::MODE_CHOOSE, nullptr, u"Choose Categories"},
        {"choose without new and delete", CCategoryMgrDlg::MODE_CHOOSE_ONLY, u"Agenda", u"Filter (Agenda)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        CCategoryItemsVariable checked;
        // The first name differs in case from the stored Holiday and must still check that row.
        // The second has no row at all and must survive Cancel, as must the caller's own spelling
        // of the first.
        checked.Parse(u"holiday, Somewhere else");
        Names shown;
        std::u16string title;
        Then([&] {
            shown = Rows();
            title = dlgtest::TitleText(Dialog());
            Command(CMD_CANCEL);
        });
        EXPECT_EQ(Show(row.mode, &checked, row.suffix), 0);
        // The chooser lists the four stored categories without the two pseudo-categories, so its
        // row numbers are two lower than in the manager.
        EXPECT_EQ(shown, (Names{u"[ ] Business", u"[x] Holiday", u"[ ] Personal", u"[ ] Unused"}));
        EXPECT_EQ(title, row.title);
        EXPECT_EQ(ItemNames(checked), (Names{u"holiday", u"Somewhere else"})) << "Cancel hands nothing back";
    }
}

TEST_P(CategoryMgrDlgTest, ACategoryTakenOutOfTheTableGetsNoRow) {
    // Done before Show, so the dialog must build its rows from the table as it stands at that
    // moment.
    table.Remove(u"Holiday");
    Names rows;
    Then([&] {
        rows = Rows();
        Command(CMD_DONE);
    });
    Show(CCategoryMgrDlg::MODE_MANAGE);
    EXPECT_EQ(rows, (Names{u"No category", u"Birthdays and anniversaries", u"Business", u"Personal", u"Unused"}));
}

TEST_P(CategoryMgrDlgTest, OnlyTheChooserWithoutNewAndDeleteHasACancel) {
    // The entries both menus share, in menu order. New, Delete and a separator go in front of them
    // where categories may be edited, and the plain chooser gets Cancel behind them instead.
    const std::vector<std::string> editing = {"  12100 Icon...", "  12101 Remove Icon", "  12102 Color...",
                                              "  12103 No Color", "  12104 Time-Based Filter"};
    std::vector<std::string> withNew = {"11004 Done", "> Menu", "  12105 New Category", "  12106 Delete Category",
                                        "  -"};
    withNew.insert(withNew.end(), editing.begin(), editing.end());
    std::vector<std::string> chooseOnly = {"11004 Done", "> Menu"};
    chooseOnly.insert(chooseOnly.end(), editing.begin(), editing.end());
    chooseOnly.push_back("  11005 Cancel");
    // The manager and the chooser with New and Delete must produce the same menu, so one expected
    // list serves both.
    for (const int mode : {CCategoryMgrDlg::MODE_MANAGE, CCategoryMgrDlg::MODE_CHOOSE}) {
        ScopedMenu menu(CCategoryMgrDlg::CreateSoftKeyMenu(mode));
        EXPECT_EQ(dlgtest::MenuLines(menu.Get()), withNew) << mode;
    }
    ScopedMenu menu(CCategoryMgrDlg::CreateSoftKeyMenu(CCategoryMgrDlg::MODE_CHOOSE_ONLY));
    EXPECT_EQ(dlgtest::MenuLines(menu.Get()), chooseOnly);
}

TEST_P(CategoryMgrDlgTest, TheMenuGreysWhatTheSelectedRowCannotDo) {
    // Business gets a colour but no icon, and Holiday an icon but no colour, so the two removing
    // commands can be seen to be greyed independently of each other.
    table.SetColor(u"Business", RGB(200, 0, 0));
    ASSERT_NO_FATAL_FAILURE(GiveIcon(u"Holiday"));
    struct Row {
        const char* edge;
        int row;
        std::vector<UINT> greyed;
    };
    // The rows are those of the manager: 0 is a pseudo-category, 2 is Business and 3 is Holiday.
    const Row rows[] = {
        {"a pseudo-category has no filter and is never deleted",
         0,
         {CMD_CATEGORY_REMOVE_ICON, CMD_CATEGORY_NO_COLOR, CMD_CATEGORY_TIME_FILTER, CMD_CATEGORY_DELETE}},
        {"a colour without an icon", 2, {CMD_CATEGORY_REMOVE_ICON}},
        {"an icon without a colour", 3, {CMD_CATEGORY_NO_COLOR}},
    };
    std::vector<std::vector<UINT>> seen;
    Then([&] {
        for (const Row& row : rows) {
            // The selection must come before the query, because the dialog sets the menu's state
            // for the row selected at that time.
            SelectRow(row.row);
            seen.push_back(Greyed(CCategoryMgrDlg::MODE_MANAGE));
        }
        Command(CMD_DONE);
    });
    Show(CCategoryMgrDlg::MODE_MANAGE);
    // Stops here if the step did not get through all rows, since the loop below uses one index for
    // both lists.
    ASSERT_EQ(seen.size(), std::size(rows));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], rows[i].greyed) << rows[i].edge;
}

TEST_P(CategoryMgrDlgTest, KeysSetTheCheckMarksAndDoneReplacesTheCallersList) {
    CCategoryItemsVariable checked;
    checked.Parse(u"Holiday, Somewhere else");
    Names before;
    Names after;
    // The keys start on row 0: Enter checks Business, Down moves to Holiday, Left changes nothing
    // and Right unchecks Holiday. One mark is set and one cleared, so both directions are covered.
    Then([&] {
        before = Rows();
        Key(VK_RETURN);  // Business
    });
    Then([] { Key(VK_DOWN); });
    Then([] { Key(VK_LEFT); });   // nothing
    Then([] { Key(VK_RIGHT); });  // Holiday, as Enter would
    Then([&] {
        after = Rows();
        // Done rebuilds the caller's list from the checked rows. That leaves Business alone,
        // because Holiday was unchecked and the other name has no row to be checked in.
        SoftKey(1);
    });
    EXPECT_EQ(Show(CCategoryMgrDlg::MODE_CHOOSE_ONLY, &checked), 1);
    EXPECT_EQ(before, (Names{u"[ ] Business", u"[x] Holiday", u"[ ] Personal", u"[ ] Unused"}));
    EXPECT_EQ(after, (Names{u"[x] Business", u"[ ] Holiday", u"[ ] Personal", u"[ ] Unused"}));
    EXPECT_EQ(ItemNames(checked), (Names{u"Business"})) << "a name with no row is no longer chosen either";
}

TEST_P(CategoryMgrDlgTest, EveryWayOutButDoneKeepsTheCallersList) {
    struct Row {
        const char* edge;
        std::function<void()> end;
    };
    const Row rows[] = {
        {"Back", [] { Back(); }},
        {"Cancel", [] { Command(CMD_CANCEL); }},
        {"IDCANCEL", [] { Command(IDCANCEL); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        CCategoryItemsVariable checked;
        checked.Parse(u"Holiday");
        // Checks Business first, so there is a change that a wrong ending would hand back.
        Then([] { Key(VK_RETURN); });
        Then([&] { row.end(); });
        EXPECT_EQ(Show(CCategoryMgrDlg::MODE_CHOOSE_ONLY, &checked), 0) << "the caller cannot take this for Done";
        EXPECT_EQ(ItemNames(checked), (Names{u"Holiday"}));
    }
}

TEST_P(CategoryMgrDlgTest, ATapFindsThePartOfTheRowItLandsOn) {
    struct Zone {
        const char* part;
        int row;
        int x;
        WPARAM zone;
    };
    std::vector<Zone> zones;
    std::vector<WPARAM> found;
    Then([&] {
        CCategoryManagerListView& view = dialog.GetListView();
        // Row 0 is a pseudo-category and row 2 an ordinary one, and they differ in whether a
        // time-filter box stands to the left of the icon.
        for (const int row : {0, 2}) {
            const RECT bounds = RowRect(row);
            const CCategoryRowLayout layout = view.LayoutRow(bounds, row != 0);
            // The points are derived from the row's own layout, not from fixed numbers, so they
            // land in the intended part at any screen scale.
            zones.push_back({"the name", row, layout.name.left + 1, CATROW_ZONE_NAME});
            zones.push_back({"the icon box", row, layout.icon.left + 1, CATROW_ZONE_ICON});
            zones.push_back({"the swatch", row, layout.swatch.right - 2, CATROW_ZONE_COLOR});
            // Three pixels left of the icon lies the time-filter box of an ordinary row. A
            // pseudo-category has none, and there the same spot counts as part of the name.
            zones.push_back({"the time-filter box (none on a pseudo-category)", row, layout.icon.left - 3,
                             row == 0 ? CATROW_ZONE_NAME : CATROW_ZONE_TIME_FILTER});
            // An x of -1 is no position in the row, and it must act like the name.
            zones.push_back({"the keyboard", row, -1, CATROW_ZONE_NAME});
        }
        // ZoneAt is asked directly, without a tap, so no menu or palette opens while the points
        // are tried.
        for (const Zone& zone : zones) found.push_back(view.ZoneAt(zone.row, zone.x));
        Command(CMD_DONE);
    });
    Show(CCategoryMgrDlg::MODE_MANAGE);
    ASSERT_EQ(found.size(), zones.size());
    for (size_t i = 0; i < zones.size(); ++i)
        EXPECT_EQ(found[i], zones[i].zone) << zones[i].part << " of row " << zones[i].row;
}

TEST_P(CategoryMgrDlgTest, ATapOnTheNameOpensTheRowsSmallMenu) {
    if (!Touch()) GTEST_SKIP() << "a Smartphone has no stylus";
    HWND popup = nullptr;
    RECT popupRect{};
    RECT listRect{};
    int rowBottom = 0;
    int selected = -1;
    Then([&] {
        const RECT bounds = RowRect(2);
        rowBottom = bounds.bottom;
        GetWindowRect(List(), &listRect);
        // This call comes back only after the menu has closed, so the next step must be queued
        // beforehand to close it.
        TapList(bounds.left + 4, (bounds.top + bounds.bottom) / 2);  // the menu's loop runs the next step
    });
    Then([&] {
        // #32768 is the window class that Windows gives to popup menus.
        popup = FindWindowW(u"#32768", nullptr);
        if (popup != nullptr) GetWindowRect(popup, &popupRect);
        selected = Selected();
        // Posted, not sent, so that the menu's own loop picks the key up and closes the menu.
        if (popup != nullptr) PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    Then([] { Command(CMD_DONE); });
    Show(CCategoryMgrDlg::MODE_MANAGE);
    ASSERT_NE(popup, nullptr) << "no menu";
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(popupRect.right, listRect.right - ScaledX(3)) << "right-aligned at the list's right edge";
    // The row's bottom counts from the top of the list, so the list's screen position is added to
    // compare it with the popup. A list at 26 with a row ending at 60 puts the menu's top at 87.
    EXPECT_EQ(popupRect.top, listRect.top + rowBottom + 1) << "below the row";
}

TEST_P(CategoryMgrDlgTest, ATapOnTheSwatchOpensThePaletteAndItsColourIsTheCategorys) {
    if (!Touch()) GTEST_SKIP() << "a Smartphone has no stylus";
    // Gives the palette a known starting colour. One step right from entry 0 and Enter must then
    // choose entry 1.
    table.SetColor(u"Holiday", CPaletteGrid::BuiltInColor(0));
    HWND popup = nullptr;
    std::u16string paletteTitle;
    int selected = -1;
    Then([&] {
        const RECT bounds = RowRect(3);
        const CCategoryRowLayout layout = dialog.GetListView().LayoutRow(bounds, TRUE);
        TapList(layout.swatch.left + 2, (bounds.top + bounds.bottom) / 2);  // the palette's loop runs the next step
    });
    Then([&] {
        popup = FindWindowW(u"#32768", nullptr);
        // Closes a name menu that opened by mistake, so the run can go on and the check on popup
        // reports it.
        if (popup != nullptr) PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        paletteTitle = dlgtest::TitleText(Dialog());
        const HWND grid = GetDlgItem(Dialog(), CPaletteDlg::kGridId);
        // Without a palette the keys are skipped, and the title check after Show reports what went
        // wrong.
        if (grid != nullptr) {
            SendMessageW(grid, WM_KEYDOWN, VK_RIGHT, 0);
            SendMessageW(grid, WM_KEYDOWN, VK_RETURN, 0);
        }
    });
    Then([&] {
        // Runs after the palette has closed: the tap must also have selected the row it landed on.
        selected = Selected();
        Command(CMD_DONE);
    });
    Show(CCategoryMgrDlg::MODE_MANAGE);
    EXPECT_EQ(popup, nullptr) << "the name's menu opened";
    EXPECT_EQ(paletteTitle, u"Holiday") << "no palette titled with the category";
    EXPECT_EQ(selected, 3);
    BOOL has = FALSE;
    EXPECT_EQ(table.GetColorByName(u"Holiday", 0, &has), CPaletteGrid::BuiltInColor(1));
    EXPECT_TRUE(has);
}

TEST_P(CategoryMgrDlgTest, TheMenusColourOfAPseudoCategoryGoesIntoTheTable) {
    // The palette's loop runs the second step.
    Later([] {
        SelectRow(1);  // birthdays and anniversaries
        // Waits in the palette until the second step has chosen a colour, so Done reaches the
        // manager and not the palette.
        Command(CMD_CATEGORY_COLOR);
        Command(CMD_DONE);
    });
    Later([] {
        const HWND grid = GetDlgItem(Dialog(), CPaletteDlg::kGridId);
        // A failure here leaves this step alone. The test goes on, and the colour check at the end
        // fails as well.
        ASSERT_NE(grid, nullptr) << "no palette";
        SendMessageW(grid, WM_KEYDOWN, VK_RIGHT, 0);
        SendMessageW(grid, WM_KEYDOWN, VK_RETURN, 0);
    });
    // Set after the steps are queued but still in time, as they do not run before Show. The
    // palette starts at entry 4, and one step right makes it 5.
    table.SetSpecialColor(CCategoryTable::kSpecialEvent, CPaletteGrid::BuiltInColor(4));
    EXPECT_EQ(Show(CCategoryMgrDlg::MODE_MANAGE), 1);
    BOOL has = FALSE;
    EXPECT_EQ(table.GetSpecialColor(CCategoryTable::kSpecialEvent, 0, &has), CPaletteGrid::BuiltInColor(5));
    EXPECT_TRUE(has);
}

TEST_P(CategoryMgrDlgTest, TheTimeFilterPageOpensForACategoryButNotForAPseudoOne) {
    CCategoryTimeFilter filter;
    filter.enabled = 1;
    filter.weekdayOn = 1;
    // Times are minutes since midnight, so 9 * 60 = 540 is nine o'clock and 17 * 60 = 1020 is five
    // in the afternoon.
    filter.weekdayStart = 9 * 60;
    filter.weekdayEnd = 17 * 60;
    table.SetTimeFilter(u"Holiday", &filter);
    std::u16string pageTitle;
    bool pageForSpecial = false;
    // The page's loop runs the second step.
    Later([&] {
        SelectRow(0);
        Command(CMD_CATEGORY_TIME_FILTER);
        // Read straight after the command for the pseudo-category. The manager must still be the
        // active window, which shows that no page was opened.
        pageForSpecial = GetActiveWindow() != dialog.GetHandle();
        SelectRow(3);  // Holiday
        // Returns once the second step has ended the page with Done, so the next command goes to
        // the manager.
        Command(CMD_CATEGORY_TIME_FILTER);
        Command(CMD_DONE);
    });
    Later([&] {
        pageTitle = dlgtest::TitleText(Dialog());
        Command(CMD_DONE);
    });
    EXPECT_EQ(Show(CCategoryMgrDlg::MODE_MANAGE), 1);
    EXPECT_FALSE(pageForSpecial);
    EXPECT_NE(pageTitle.find(u"(Holiday)"), std::u16string::npos) << "no page titled with the category";
    CCategoryTimeFilter after;
    ASSERT_TRUE(table.GetTimeFilter(u"Holiday", &after));
    // The page was ended with Done without touching anything, so its values were written from the
    // controls and must match what went in.
    EXPECT_EQ(after.enabled, 1u) << "the page kept the filter it was given";
    EXPECT_EQ(after.weekdayStart, 9u * 60);
    EXPECT_EQ(after.weekdayEnd, 17u * 60);
}

TEST_P(CategoryMgrDlgTest, ANewCategoryIsStoredAndAppendedSelected) {
    struct Row {
        const char* edge;
        int mode;
        const WCHAR* typed;
        std::u16string lastRow;
        int rows;
    };
    // The manager starts with 2 pseudo-categories and 4 stored ones, so a new one makes 7. The
    // chooser goes from 4 to 5. A name already held in another case and a blank name add nothing,
    // which leaves 6 rows with Unused last.
    const Row rows[] = {
        {"manager", CCategoryMgrDlg::MODE_MANAGE, u"  Travel ", u"Travel", 7},
        {"chooser: checked at once", CCategoryMgrDlg::MODE_CHOOSE, u"Travel", u"[x] Travel", 5},
        {"a name the table holds", CCategoryMgrDlg::MODE_MANAGE, u"business", u"Unused", 6},
        {"blanks only", CCategoryMgrDlg::MODE_MANAGE, u"   ", u"Unused", 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        // Each row gets a table loaded from the store again, so it does not depend on what the
        // fixture's table holds.
        CCategoryTable fresh;
        fresh.Load(nullptr, kIconFolder, FALSE);
        Names shown;
        int selected = -1;
        std::u16string editorTitle;
        // The name editor's loop runs the second step.
        Later([&] {
            // Waits until the second step has ended the name editor, so the rows read next already
            // include a stored category.
            Command(CMD_CATEGORY_NEW);
            shown = Rows();
            selected = Selected();
            Command(CMD_DONE);
        });
        Later([&] {
            editorTitle = dlgtest::TitleText(Dialog());
            SetWindowTextW(GetDlgItem(Dialog(), CTextEditDlg::kEditId), row.typed);
            Command(CMD_DONE);
        });
        CCategoryItemsVariable checked;
        // The manager gets no list of checked names, while the chooser gets an empty one, so the
        // only mark it can show is that of the new category.
        dialog.Show(owner, row.mode, &fresh, row.mode == CCategoryMgrDlg::MODE_MANAGE ? nullptr : &checked, nullptr);
        EXPECT_EQ(editorTitle, u"New Category");
        ASSERT_EQ(static_cast<int>(shown.size()), row.rows);
        EXPECT_EQ(shown.back(), row.lastRow);
        // Tells the rows that store a category from those that refuse it, as Unused is the last
        // row in the latter.
        if (row.lastRow.find(u"Travel") != std::u16string::npos) {
            EXPECT_EQ(selected, row.rows - 1);
            const Names store = StoreNames();
            EXPECT_NE(std::find(store.begin(), store.end(), u"Travel"), store.end());
            // Delete it again for the next row.
            fresh.DeleteIfUnused(u"Travel", nullptr, TRUE, nullptr);
        }
    }
    // The added categories were deleted again, so the original four must remain. This also shows
    // that the refused names never reached the store.
    EXPECT_EQ(StoreNames(), (Names{u"Business", u"Holiday", u"Personal", u"Unused"}));
}

TEST_P(CategoryMgrDlgTest, ACategoryInUseIsNotDeletedAndOneUnusedIsGoneFromTheStore) {
    HWND box = nullptr;
    std::u16string caption;
    Names afterRefusal;
    Names afterDelete;
    int selected = -1;
    // The message box's loop runs the second step.
    Later([&] {
        // Manager rows are fixed by the order checked above: 2 is Business, 5 is Unused, and 0 is
        // a pseudo-category.
        SelectRow(2);  // Business, which an appointment bears
        // Does not return until the message box has been closed by the second step, so the rows
        // are read after the refusal.
        Command(CMD_CATEGORY_DELETE);
        afterRefusal = Rows();
        SelectRow(5);  // Unused
        Command(CMD_CATEGORY_DELETE);
        afterDelete = Rows();
        // The deleted row 5 was the last and the selected one, so the selection must have moved to
        // row 4, Personal.
        selected = Selected();
        SelectRow(0);
        Command(CMD_CATEGORY_DELETE);  // a pseudo-category: nothing happens
        Command(CMD_DONE);
    });
    Later([&] {
        box = MessageBoxWindow();
        if (box != nullptr) {
            caption = dlgtest::WindowText(box);
            // Sent straight to the box, which ends its loop and lets the first step continue.
            SendMessageW(box, WM_CLOSE, 0, 0);
        }
    });
    Show(CCategoryMgrDlg::MODE_MANAGE);
    EXPECT_NE(box, nullptr) << "no message";
    EXPECT_EQ(caption, u"Category");
    EXPECT_EQ(afterRefusal,
              (Names{u"No category", u"Birthdays and anniversaries", u"Business", u"Holiday", u"Personal", u"Unused"}));
    EXPECT_EQ(afterDelete,
              (Names{u"No category", u"Birthdays and anniversaries", u"Business", u"Holiday", u"Personal"}));
    EXPECT_EQ(selected, 4) << "the row before takes the selection";
    // Checked in the store as well as in the rows: Business stays, and Unused is gone from both.
    EXPECT_EQ(StoreNames(), (Names{u"Business", u"Holiday", u"Personal"}));
}

TEST_P(CategoryMgrDlgTest, IconsAndColoursAreTakenAwayInTheTable) {
    table.SetColor(u"Business", RGB(200, 0, 0));
    table.SetSpecialColor(CCategoryTable::kSpecialEvent, RGB(0, 200, 0));
    ASSERT_NO_FATAL_FAILURE(GiveIcon(u"Holiday"));
    CeString iconPath;
    // The path is fetched while the icon is still assigned, so the file itself can be looked for
    // afterwards.
    ASSERT_TRUE(table.GetIconPath(u"Holiday", iconPath));
    ASSERT_NE(GetFileAttributesW(iconPath), INVALID_FILE_ATTRIBUTES);
    Then([] {
        SelectRow(2);
        Command(CMD_CATEGORY_NO_COLOR);
        // Row 1 is the pseudo-category for birthdays, whose colour is kept apart from those found
        // by name and has to be cleared there.
        SelectRow(1);
        Command(CMD_CATEGORY_NO_COLOR);
        SelectRow(3);
        Command(CMD_CATEGORY_REMOVE_ICON);
        Back();
    });
    // Back returns 0, yet the edits stay: they go into the table as each command runs, not when
    // the dialog ends.
    EXPECT_EQ(Show(CCategoryMgrDlg::MODE_MANAGE), 0);
    // Starts as TRUE, so FALSE afterwards must have been written by the call.
    BOOL has = TRUE;
    table.GetColorByName(u"Business", 0, &has);
    EXPECT_FALSE(has) << "kept after Back too";
    table.GetSpecialColor(CCategoryTable::kSpecialEvent, 0, &has);
    EXPECT_FALSE(has);
    EXPECT_EQ(GetFileAttributesW(iconPath), INVALID_FILE_ATTRIBUTES);
    int size = 0;
    EXPECT_EQ(table.GetIconByName(u"Holiday", 16, &size), nullptr);
}

// The colour in the middle of a row's swatch, and whether the check box's
// middle has ink, as the list painted them.
TEST_P(CategoryMgrDlgTest, EachRowIsDrawnWithItsCheckBoxAndColourSwatch) {
    table.SetColor(u"Holiday", RGB(0, 128, 255));
    CCategoryItemsVariable checked;
    checked.Parse(u"Holiday");
    COLORREF colored = 0;
    COLORREF plain = 0;
    int checkedInk = 0;
    int uncheckedInk = 0;
    Then([&] {
        // The rows must be painted before the pixels are read, so a pending paint is carried out
        // now.
        UpdateWindow(List());
        HDC dc = GetDC(List());
        CCategoryManagerListView& view = dialog.GetListView();
        auto middleOf = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
        // Counts the pixels that are not white, which lets the checked and the empty box be
        // compared by amount of ink.
        auto inkIn = [&](const RECT& r) {
            int ink = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (GetPixel(dc, x, y) != RGB(255, 255, 255)) ++ink;
            return ink;
        };
        // In the chooser Holiday is row 1 and Personal row 2. Row 0 is the selected one on opening
        // and is left out, because the selection has its own background.
        const CCategoryRowLayout holiday = view.LayoutRow(RowRect(1), TRUE);
        const CCategoryRowLayout personal = view.LayoutRow(RowRect(2), TRUE);
        const POINT swatch = middleOf(holiday.swatch);
        colored = GetPixel(dc, swatch.x, swatch.y);
        // Personal has no colour, so the middle of its swatch must show the white background
        // inside the frame.
        const POINT none = middleOf(personal.swatch);
        plain = GetPixel(dc, none.x, none.y);
        checkedInk = inkIn(holiday.checkBox);
        uncheckedInk = inkIn(personal.checkBox);
        ReleaseDC(List(), dc);
        Command(CMD_CANCEL);
    });
    Show(CCategoryMgrDlg::MODE_CHOOSE, &checked);
    EXPECT_EQ(colored, RGB(0, 128, 255));
    EXPECT_EQ(plain, RGB(255, 255, 255)) << "no colour: only a dotted frame";
    EXPECT_GT(uncheckedInk, 0) << "an empty box is drawn";
    EXPECT_GT(checkedInk, uncheckedInk) << "the mark adds ink";
}

// No step is queued here. A dialog that opened after all would have nothing to end it, so each
// call has to return 0 before running one. Modes 3 and -1 lie just outside the valid range.
TEST_P(CategoryMgrDlgTest, WithoutATableOrWithAnUnknownModeNothingRuns) {
    CCategoryItemsVariable checked;
    EXPECT_EQ(dialog.Show(owner, CCategoryMgrDlg::MODE_CHOOSE, nullptr, &checked, nullptr), 0);
    EXPECT_EQ(dialog.Show(owner, 3, &table, &checked, nullptr), 0);
    EXPECT_EQ(dialog.Show(owner, -1, &table, &checked, nullptr), 0);
}

// The profile name also decides which tests run: Touch compares it with smartphone, and the tap
// tests skip themselves there.
const ScreenRow kScreens[] = {{"pocketpc"}, {"pocketpc-vga"}, {"smartphone"}};

INSTANTIATE_TEST_SUITE_P(Screens, CategoryMgrDlgTest, ::testing::ValuesIn(kScreens),
                         dlgtest::ProfileTestName<ScreenRow>);

}  // namespace
