// The palette chooser: its cells (the built-in colours, palette files read
// over them, the key moves at the grid's edges, the cell arithmetic), and
// the real dialog on 96 and 192 dpi touch screens and a keys-only
// Smartphone: Done, Cancel, Back, Enter, taps, the preview, the Menu of
// palettes with "App.Palette", and a settings page's colour row opening it.
#include "dialogs/PaletteDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PaletteTesting.h"
#include "dialogs/PaletteDlg.h"
#include "dialogs/PaletteGrid.h"
#include "options/OptionColor.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

using pickertest::Utf16File;

// Checks the palette chooser from the inside out: cell arithmetic on a bare CPaletteGrid, palette
// files read into such a grid, then the whole dialog. A dialog test queues a step with Later and
// then calls Run, which does not return until the dialog closes. The step drives the dialog by
// messages and has to end it. What it sees goes into captured locals, which are checked after Run
// returns, when the windows are gone.
constexpr COLORREF kRed = RGB(0xFF, 0, 0);

// Cells are numbered from 0, eight to a row, so cell 11 is 1 * 8 + 3: row 2, cell 4 when counted
// from one. Pure red, pure blue and the uneven 99 4C 00 would each fail if red and blue were
// swapped.
TEST(PaletteGridTest, TheBuiltInColoursRunRedFirstInRowOrder) {
    CPaletteGrid grid;
    EXPECT_EQ(grid.GetColor(0), RGB(0, 0, 0));
    EXPECT_EQ(grid.GetColor(7), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(grid.GetColor(11), kRed) << "row 2, cell 4";
    EXPECT_EQ(grid.GetColor(27), RGB(0, 0, 0xFF)) << "row 4, cell 4";
    EXPECT_EQ(grid.GetColor(49), RGB(0x99, 0x4C, 0x00)) << "row 7, cell 2";
    EXPECT_EQ(grid.GetColor(63), RGB(0xFF, 0xFF, 0xCC));
}

// A missing colour gives 0, the same answer as black, which really is in cell 0. A caller that
// must tell the two apart has to compare the cell's colour itself.
TEST(PaletteGridTest, AColourInNoCellFindsTheFirst) {
    CPaletteGrid grid;
    EXPECT_EQ(grid.FindColor(kRed), 11);
    EXPECT_EQ(grid.FindColor(RGB(1, 2, 3)), 0);
}

// Keys work on the running cell number: Left and Right move by 1, Up and Down by 8. The ends are
// not symmetrical: Right on 63 wraps to 0, while Left on 0 stays. Down from 60 would be 68, past
// the last cell, so it stays too.
TEST(PaletteGridTest, KeysStopOrWrapAtTheEdges) {
    struct Row {
        const char* name;
        int from;
        UINT key;
        int to;
    };
    const Row rows[] = {
        {"Left on the first cell stays", 0, VK_LEFT, 0},
        {"Left goes back one", 9, VK_LEFT, 8},
        {"Left at a row's start goes to the row above's end", 8, VK_LEFT, 7},
        {"Right on the last cell wraps to the first", 63, VK_RIGHT, 0},
        {"Right at a row's end goes to the next row", 7, VK_RIGHT, 8},
        {"Up on the top row stays", 3, VK_UP, 3},
        {"Up moves a row", 11, VK_UP, 3},
        {"Down on the bottom row stays", 60, VK_DOWN, 60},
        {"Down moves a row", 3, VK_DOWN, 11},
        {"Other keys stay", 5, VK_TAB, 5},
    };
    for (const Row& row : rows) {
        CPaletteGrid grid;
        // CellAfterKey counts from the selected cell, so each row selects its start on a new grid.
        grid.Select(row.from);
        EXPECT_EQ(grid.CellAfterKey(row.key), row.to) << row.name;
    }
}

TEST(PaletteGridTest, CellsAt96DpiSpreadAcrossTheGrid) {
    CPaletteGrid grid;
    // 222 pixels across: cw = 217 / (8 + 7 x 3/17) = 23.4, pitch 23 + 4.
    grid.Layout(222, 200, 96, 96);
    const RECT first = grid.GetCellRect(0);
    const RECT second = grid.GetCellRect(1);
    const RECT below = grid.GetCellRect(8);
    EXPECT_EQ(second.left - first.left, 27);
    EXPECT_EQ(first.right - first.left, 22) << "the integer width less one";
    // Seven pitches and one cell take 7 * 27 + 23 = 212 of the 222 pixels. Less 5 more, 5 remain;
    // half of that is 2 in whole numbers, and adding 3 puts the first cell at 5.
    EXPECT_EQ(first.left, (222 - 7 * 27 - 23 - 5) / 2 + 3);
    EXPECT_EQ(first.top, 5);
    // ch = 195 / (8 + 7 x 3/11) = 19.6, pitch 19 + 5.
    EXPECT_EQ(below.top - first.top, 24);
    EXPECT_EQ(grid.HitTest(POINT{first.left + 2, first.top + 2}), 0);
    EXPECT_EQ(grid.HitTest(POINT{below.left + 2, below.top + 2}), 8);
    // The first cell ends at 27 and the second begins at 32, so the probe at 28 lies between them.
    EXPECT_EQ(grid.HitTest(POINT{first.right + 1, first.top + 2}), -1) << "the gap holds no cell";
}

// Palette files read over the cells.
class PaletteFileTest : public pickertest::PickerFixture {};

// One screen is enough, as these tests open no dialog. The fixture is there for the device that
// holds the files.
INSTANTIATE_TEST_SUITE_P(Pocket, PaletteFileTest, ::testing::Values(pickertest::kScreens[0]), pickertest::ScreenName);

// The file counts cells from 1, so "1=" sets cell 0 and "2=" sets cell 1. The numbers 0 and 65 lie
// outside 1 to 64, "x" is no number and "nothex" is no colour; each such line is passed over
// without stopping the read or spoiling a cell.
TEST_P(PaletteFileTest, AFileChangesTheCellsItNamesAndNothingElse) {
    WriteProgramFile("Themes/Blue/palette.dat", Utf16File("1=0000FF\r\n2=123456\r\n0=FFFFFF\r\n65=FFFFFF\r\n"
                                                          "x=FFFFFF\r\n3=nothex\r\n"));
    CPaletteGrid grid;
    EXPECT_GT(CPaletteDlg::ReadThemePalette(grid, u"\\Program Files\\Palvero\\Themes\\", u"Blue"), 0);
    // The text is red first, but a COLORREF keeps red in its lowest byte. Taking 0000FF over as a
    // plain number would give red instead of blue.
    EXPECT_EQ(grid.GetColor(0), RGB(0, 0, 0xFF));
    EXPECT_EQ(grid.GetColor(1), RGB(0x12, 0x34, 0x56));
    for (int cell = 2; cell < CPaletteGrid::kCellCount; ++cell)
        EXPECT_EQ(grid.GetColor(cell), CPaletteGrid::BuiltInColor(cell)) << "cell " << cell + 1;
}

// A result of 0 or less means that nothing was read; the grid then still holds its built-in
// colours and can be used.
TEST_P(PaletteFileTest, AMissingFileReadsNothing) {
    CPaletteGrid grid;
    EXPECT_LE(CPaletteDlg::ReadThemePalette(grid, u"\\Program Files\\Palvero\\Themes\\", u"Gone"), 0);
    EXPECT_EQ(grid.GetColor(0), RGB(0, 0, 0));
}

// The chooser's real dialog.
class PaletteDialogTest : public pickertest::PickerFixture {
protected:
    // The window helpers look the controls up anew at each call, so they work only inside a step,
    // while the dialog is open.
    static HWND Grid() { return GetDlgItem(Dialog(), CPaletteDlg::kGridId); }
    static HWND Preview() { return GetDlgItem(Dialog(), CPaletteDlg::kPreviewId); }
    // Sent, not posted: the grid has handled the key when this returns, so the next line of a step
    // can already read its effect.
    static void Key(UINT key) { SendMessageW(Grid(), WM_KEYDOWN, key, 0); }
    static COLORREF PreviewCentre() {
        const HWND preview = Preview();
        // Both windows are made to paint now. Otherwise the pixel read below could still show the
        // colour from before the last key.
        UpdateWindow(Dialog());
        UpdateWindow(preview);
        RECT rect{};
        GetClientRect(preview, &rect);
        const HDC dc = GetDC(preview);
        const COLORREF at = GetPixel(dc, rect.right / 2, rect.bottom / 2) & 0xFFFFFF;
        ReleaseDC(preview, dc);
        return at;
    }
    // Starts from a new request each time, so nothing is left over from an earlier run in the same
    // test. The value put in resultColor is a marker that shows whether the dialog wrote a result.
    // Returns 1 when a colour was confirmed and 0 when the dialog was cancelled.
    int Run(COLORREF initial) {
        request = CPaletteRequest();
        request.owner = owner;
        request.module = GetModuleHandleW(nullptr);
        request.initialColor = initial;
        request.resultColor = 0x0BADBAD;
        request.title = u"Background";
        request.titleIconId = IDI_COLORS;
        return RunPaletteDialog(&request);
    }
    CPaletteRequest request;
};

INSTANTIATE_TEST_SUITE_P(Screens, PaletteDialogTest, ::testing::ValuesIn(pickertest::kScreens), pickertest::ScreenName);

// A null request gives the same 0 as a cancelled dialog.
TEST(PaletteDialogRequestTest, NoRequestRunsNothing) { EXPECT_EQ(RunPaletteDialog(nullptr), 0); }

TEST_P(PaletteDialogTest, ALaidOutGridWithThePreviewBelowIt) {
    RECT grid{};
    RECT preview{};
    RECT client{};
    bool gridFocused = false;
    Later([&] {
        GetClientRect(Dialog(), &client);
        GetWindowRect(Grid(), &grid);
        GetWindowRect(Preview(), &preview);
        // A RECT is passed as its two corner points, which turns screen pixels into the dialog's
        // client pixels.
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&grid), 2);
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&preview), 2);
        gridFocused = GetFocus() == Grid();
        Command(CMD_CANCEL);
    });
    EXPECT_EQ(Run(kRed), 0);
    // Distances grow with the screen: this gap is 2 pixels at 96 dpi and 4 at 192.
    const int s = ScaleMulDiv(2, GetScreenDpiY(), 96);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(grid.left, ScaleMulDiv(4, GetScreenDpiY(), 96));
    EXPECT_EQ(client.right - grid.right, grid.left);
    EXPECT_GT(grid.bottom - grid.top, (client.bottom - client.top) / 2);
    EXPECT_EQ(preview.top, grid.bottom + s) << "the preview just below the grid";
    EXPECT_EQ(preview.bottom - preview.top, ScaleMulDiv(20, GetScreenDpiY(), 96));
    // The client area starts at 0, so left + right equals its width exactly when the margins on
    // both sides are equal.
    EXPECT_EQ(preview.left + preview.right, client.right) << "centred";
    EXPECT_LE(preview.bottom, client.bottom);
}

// The initial colour is kept apart from the selected cell. With no move made, Done returns it
// unchanged, not the colour of cell 0 where the selection starts.
TEST_P(PaletteDialogTest, DoneAtOnceGivesTheInitialColourEvenInNoCell) {
    const COLORREF odd = RGB(0x12, 0x34, 0x56);
    COLORREF shown = 0;
    Later([&] {
        shown = PreviewCentre();
        SoftKey(1);
    });
    EXPECT_EQ(Run(odd), 1);
    EXPECT_EQ(request.resultColor, odd);
    EXPECT_EQ(shown, odd) << "the preview shows the initial colour";
}

// Red is cell 11; Right goes to 12 and Down to 20. The preview is read before Enter, because Enter
// closes the dialog.
TEST_P(PaletteDialogTest, KeysMoveFromTheInitialColoursCellAndEnterConfirms) {
    COLORREF shown = 0;
    Later([&] {
        Key(VK_RIGHT);
        Key(VK_DOWN);
        shown = PreviewCentre();
        Key(VK_RETURN);
    });
    EXPECT_EQ(Run(kRed), 1);
    EXPECT_EQ(request.resultColor, CPaletteGrid::BuiltInColor(20));
    EXPECT_EQ(shown, CPaletteGrid::BuiltInColor(20)) << "the preview follows the moves";
}

// Left on cell 0 stays, so Right then ends on cell 1. Had the dialog started on cell 5, the two
// keys would have led back to 5.
TEST_P(PaletteDialogTest, ANotFoundColourStartsOnTheFirstCell) {
    Later([&] {
        Key(VK_LEFT);
        Key(VK_RIGHT);
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(RGB(1, 2, 3)), 1);
    EXPECT_EQ(request.resultColor, CPaletteGrid::BuiltInColor(1));
}

TEST_P(PaletteDialogTest, RightOnTheLastCellWrapsToTheFirst) {
    Later([&] {
        Key(VK_RIGHT);
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(CPaletteGrid::BuiltInColor(63)), 1);
    EXPECT_EQ(request.resultColor, CPaletteGrid::BuiltInColor(0));
}

// Each way out follows a key move, so there is a changed colour that could wrongly be returned.
// The marker from Run must still be in the request.
TEST_P(PaletteDialogTest, EveryWayOutWithoutDoneCancels) {
    struct Row {
        const char* name;
        std::function<void()> leave;
    };
    const Row rows[] = {
        {"Cancel", [] { Command(CMD_CANCEL); }},
        {"IDCANCEL", [] { Command(IDCANCEL); }},
        {"Back", [] { SendMessageW(Dialog(), WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_TBACK)); }},
    };
    for (const Row& row : rows) {
        Later([&] {
            Key(VK_RIGHT);
            row.leave();
        });
        EXPECT_EQ(Run(kRed), 0) << row.name;
        EXPECT_EQ(request.resultColor, 0x0BADBADu) << row.name << ": the result is left alone";
    }
}

// What only a stylus does.
class PaletteTapTest : public PaletteDialogTest {};

// The keys-only screen is left out. Deriving from PaletteDialogTest lends its helpers without
// running its tests again under this suite.
INSTANTIATE_TEST_SUITE_P(TouchScreens, PaletteTapTest,
                         ::testing::Values(pickertest::kScreens[0], pickertest::kScreens[1]), pickertest::ScreenName);

// No Done follows the tap: the tap alone ends the dialog with 1.
TEST_P(PaletteTapTest, ATapOnACellChoosesItAtOnce) {
    Later([&] {
        RECT client{};
        GetClientRect(Grid(), &client);
        CPaletteGrid cells;
        // A second grid with the same size and dpi as the real one gives the same cell positions,
        // so the tap finds the middle of cell 42 on either screen.
        cells.Layout(client.right, client.bottom, GetScreenDpiX(), GetScreenDpiY());
        const RECT cell = cells.GetCellRect(42);
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        SendMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(Grid(), WM_LBUTTONUP, 0, at);
    });
    EXPECT_EQ(Run(kRed), 1);
    EXPECT_EQ(request.resultColor, CPaletteGrid::BuiltInColor(42));
}

// Plain has a folder but no palette.dat, so it gets no line. The menu is built without running the
// dialog, and the test destroys it itself.
TEST_P(PaletteDialogTest, TheMenuOffersTheThemesThatHoldAPalette) {
    WriteProgramFile("Themes/Blue/palette.dat", Utf16File("1=0000FF\r\n"));
    WriteProgramFile("Themes/Plain/colors.dat", Utf16File("x=1\r\n"));
    CFileListFolders themes;
    themes.Load(u"\\Program Files\\Palvero\\Themes\\", nullptr);
    CPaletteDlg dialog(themes, kRed);
    const HMENU menu = dialog.CreateSoftKeyMenu();
    EXPECT_EQ(dlgtest::MenuLines(menu, dlgtest::GreyMarks::Yes), (std::vector<std::string>{
                                                                     "11004 Done",
                                                                     "> Menu",
                                                                     "  15100 About Palettes",
                                                                     "  15101 Palvero",
                                                                     "  15102 Blue",
                                                                 }));
    DestroyMenu(menu);
}

// After Blue is chosen, Right leads to its second cell, 000080; a selection still on red's cell 11
// would have led to 12. The option is read while the dialog is still open, which shows that the
// choice is stored at once and not on Done.
TEST_P(PaletteDialogTest, TheMenuSwitchesPalettesAndRemembersTheChoice) {
    WriteProgramFile("Themes/Blue/palette.dat", Utf16File("1=0000FF\r\n2=000080\r\n"));
    COLORREF afterBlue = 0;
    COLORREF afterBuiltIn = 0;
    CeString optionAfterBlue;
    Later([&] {
        Command(CPaletteDlg::kCmdFirstPalette);
        Key(VK_RIGHT);
        afterBlue = PreviewCentre();
        optionAfterBlue = options->app.palette.GetText();
        Command(CPaletteDlg::kCmdBuiltInPalette);
        afterBuiltIn = PreviewCentre();
        Command(CPaletteDlg::kCmdFirstPalette);
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(kRed), 1);
    EXPECT_EQ(afterBlue, RGB(0, 0, 0x80)) << "a palette starts on its first cell";
    EXPECT_EQ(std::u16string(optionAfterBlue.c_str()), u"Blue");
    EXPECT_EQ(afterBuiltIn, RGB(0, 0, 0)) << "the built-in palette's first cell";
    EXPECT_EQ(request.resultColor, RGB(0, 0, 0xFF));
    EXPECT_EQ(std::u16string(options->app.palette.GetText().c_str()), u"Blue");
}

// "12=" sets cell 11, so the initial colour is found there and Right gives cell 12. If the palette
// were not read, the colour would be in no cell and Right would end on cell 1.
TEST_P(PaletteDialogTest, TheRememberedPaletteIsReadAtTheStart) {
    WriteProgramFile("Themes/Blue/palette.dat", Utf16File("12=010203\r\n"));
    options->app.palette.SetText(u"Blue");
    Later([&] { Command(CMD_DONE); });
    EXPECT_EQ(Run(RGB(1, 2, 3)), 1);
    Later([&] {
        Key(VK_RIGHT);
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(RGB(1, 2, 3)), 1);
    EXPECT_EQ(request.resultColor, CPaletteGrid::BuiltInColor(12)) << "the colour was found in cell 12";
}

// The first step stops inside Command while the message box is up. The box's own loop runs the
// second step, which closes it, and only then does the first step go on to cancel the dialog.
TEST_P(PaletteDialogTest, TheAboutCommandExplainsPalettes) {
    bool boxShown = false;
    Later([&] {
        const HWND dialog = Dialog();
        Command(CPaletteDlg::kCmdAboutPalettes);  // the box's loop runs the next step
        SendMessageW(dialog, WM_COMMAND, CMD_CANCEL, 0);
    });
    Later([&] {
        const HWND box = MessageBoxWindow();
        boxShown = box != nullptr;
        if (box != nullptr) SendMessageW(box, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(Run(kRed), 0);
    EXPECT_TRUE(boxShown);
}

}  // namespace
