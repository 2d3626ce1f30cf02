// The view picker's grid: its metrics at 96 and 192 dpi, the highlight moved
// by arrow keys (by rows while the key is held, as Left and Right
// otherwise), the keypad shortcuts with and without a device key map, Enter,
// taps that highlight first and confirm on the second, what it paints, and
// the cap of sixteen items.
#include "ui/ViewPickerWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../utilities/PhoneKeyMap.h"
#include "MessagePump.h"
#include "TempDevice.h"
#include "UiTesting.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"
#include "utilities/ScreenScale.h"

namespace {

// Child-window id given to the picker. Keypad and Enter reports carry it with VPN_SELECTED, while
// a confirming tap arrives as IDOK, so the id tells a test which way the choice was made.
constexpr int kPickerId = 2000;

// One WM_COMMAND as the parent received it: the low and high words of wParam, and lParam, which
// the keypad test compares with the picker's window handle.
struct Command {
    WORD id;
    WORD code;
    LPARAM from;
};

// The log is a function-local static because a plain window procedure has no fixture to write to.
// It outlives a single test, so Open empties it.
std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

// Records commands and passes everything else to the default procedure. A command that is sent is
// in the log as soon as the triggering call returns; one that is posted gets here only once the
// messages are pumped, and the tests rely on that difference.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        Commands().push_back({LOWORD(wParam), HIWORD(wParam), lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The picker with the key state in the test's hands: Up and Down read as
// held while `held` is set.
class HeldKeyPicker : public CViewPickerWnd {
public:
    bool held = true;

protected:
    // The key argument is ignored, so the answer is the same for Up and Down. The messages sent by
    // Key do not change the system's key state, which is why the held case needs this override.
    bool IsKeyHeld(UINT) const override { return held; }
};

// A test calls Open first, then Show with a picker of its own, then sends messages to the picker's
// window and looks at the highlight and at the Commands log. Show needs the parent that Open
// creates.
class ViewPickerWndTest : public ::testing::Test {
protected:
    // A dpi of 0 keeps the profile's own value. The device comes first because the system calls
    // below are to see its screen, and the services are set before any window that might draw with
    // them.
    void Open(const std::string& profile = "pocketpc", int dpi = 0) {
        device = std::make_unique<pal::testing::TempDevice>(
            profile,
            dpi != 0 ? pal::testing::ProfileFacts{{"Dpi", std::to_string(dpi)}} : pal::testing::ProfileFacts{});
        fonts = std::make_unique<CFontCache>();
        CUiServices services;
        // The service holds a bare pointer; the fixture keeps ownership of the cache, so the
        // pointer has to be withdrawn before the cache goes.
        services.systemFonts = fonts.get();
        SetUiServices(services);
        Commands().clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"PickerTest.Parent";
        RegisterClassW(&wc);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        parent = CreateWindowExW(0, u"PickerTest.Parent", u"Views", WS_VISIBLE, work.left, work.top,
                                 work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    // The order matters: the window goes while its services still stand, then the services are
    // replaced by empty ones, and only then is the font cache freed, so the services never point
    // at a dead cache. The device goes last, with the fixture's members.
    void TearDown() override {
        if (parent != nullptr && IsWindow(parent)) DestroyWindow(parent);
        SetUiServices(CUiServices());
        fonts.reset();
    }

    // `count` items valued 101, 102, ... with captions "View 1", "View 2", ...
    // and no icons, `preselect` highlighted, in a picker of its ideal size.
    void Show(CViewPickerWnd& picker, int count, int preselect = 0, int iconSize = 32) {
        // Items point into the caption strings, so both are members and outlive this call.
        // `preselect` is an item's value, not its index: the default 0 matches no item, since
        // values start at 101, and the first item is highlighted.
        items.clear();
        captions.clear();
        captions.reserve(count);
        for (int i = 0; i < count; ++i)
            captions.push_back(u"View " + std::u16string(1, static_cast<char16_t>(u'1' + i % 10)));
        // A second loop, run when all captions are in place: a short string can keep its
        // characters inside itself, so a pointer taken while the vector was still growing could be
        // left dangling.
        for (int i = 0; i < count; ++i) items.push_back({101 + i, captions[i].c_str(), nullptr});
        SIZE ideal{};
        // Init comes before Create because it works out the ideal size that the window is created
        // with.
        picker.Init(parent, count, items.data(), preselect, iconSize, 3, &ideal, nullptr);
        ASSERT_NE(picker.Create(WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0, 0, ideal.cx, ideal.cy, parent,
                                kPickerId, nullptr),
                  nullptr);
        SetFocus(picker.GetHandle());
        // Paints at once instead of waiting for the message loop, so pixels can be read straight
        // after Show.
        UpdateWindow(picker.GetHandle());
    }
    // Sends both halves of a key press directly to the window procedure. Both are needed for a
    // pick, as a release without its press is ignored.
    static void Key(HWND window, UINT key) {
        SendMessageW(window, WM_KEYDOWN, key, 0);
        SendMessageW(window, WM_KEYUP, key, 0);
    }
    static void Press(HWND window, int x, int y) { SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    static void Release(HWND window, int x, int y) { SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    static POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    // Takes the spot from the picker's own cell rectangle, so a tap lands in the middle of the
    // item at whatever dpi or icon size is in use.
    static void Tap(CViewPickerWnd& picker, int index) {
        const POINT at = Centre(picker.GetCellRect(index));
        Press(picker.GetHandle(), at.x, at.y);
        Release(picker.GetHandle(), at.x, at.y);
    }

    std::unique_ptr<pal::testing::TempDevice> device;
    std::unique_ptr<CFontCache> fonts;
    HWND parent = nullptr;
    std::vector<std::u16string> captions;
    std::vector<CViewPickerItem> items;
};

// One arrow key from one item to the next, among `count` items.
struct MoveRow {
    // The row's name becomes part of the test's name, so it must be unique and made of letters,
    // digits or underscores. `from` and `to` are indexes from 0.
    const char* name;
    int count;
    int from;
    UINT key;
    int to;
};

// Seven items stand as 0 1 2 / 3 4 5 / 6. Down from 6 leaves the column and lands on 1, the top of
// the next; Down from 5 has no next column and goes to 0. Up from 0 wraps to the last column,
// where the third row would be index 8; that cell is empty, so the row above gives 5. With four
// items, Up from 2 looks for index 4, finds none and settles on 1.
const MoveRow kHeldMoves[] = {
    {"DownFromTheLastRowToTheNextColumnsTop", 7, 6, VK_DOWN, 1},
    {"DownFromTheLastColumnToTheFirstItem", 7, 5, VK_DOWN, 0},
    {"DownOneRow", 7, 2, VK_DOWN, 5},
    {"DownWhereTheNextColumnIsEmpty", 2, 1, VK_DOWN, 0},
    {"DownFromTheOnlyItemStays", 1, 0, VK_DOWN, 0},
    {"UpFromTheFirstRowIntoTheLastRowOneColumnLeft", 7, 1, VK_UP, 6},
    {"UpFromTheFirstItemIntoTheRowAboveAnEmptyCell", 7, 0, VK_UP, 5},
    {"UpOneRow", 7, 4, VK_UP, 1},
    {"UpStaysInTheFirstRowWhenTheLastRowIsShort", 4, 2, VK_UP, 1},
    {"UpWithThreeItemsIsThePreviousItem", 3, 0, VK_UP, 2},
    {"LeftWrapsFromTheFirstToTheLast", 7, 0, VK_LEFT, 6},
    {"LeftIsThePreviousItem", 7, 4, VK_LEFT, 3},
    {"RightWrapsFromTheLastToTheFirst", 7, 6, VK_RIGHT, 0},
    {"RightIsTheNextItem", 7, 2, VK_RIGHT, 3},
};

// The parameter is mixed in through WithParamInterface because the base is an ordinary fixture
// that the TEST_F tests use as well.
class HeldMoveTest : public ViewPickerWndTest, public ::testing::WithParamInterface<MoveRow> {};

TEST_P(HeldMoveTest, MovesTheHighlight) {
    const MoveRow& row = GetParam();
    Open();
    HeldKeyPicker picker;
    // Turns the starting index into the value Show expects: index 6 is asked for as 107.
    Show(picker, row.count, 101 + row.from);
    ASSERT_EQ(picker.GetSelectedIndex(), row.from);
    Key(picker.GetHandle(), row.key);
    EXPECT_EQ(picker.GetSelectedIndex(), row.to);
    EXPECT_EQ(picker.GetSelectedValue(), 101 + row.to);
    // Asks for the same move directly, from the starting index and with the key given as held, so
    // the arithmetic is checked apart from the key handling.
    EXPECT_EQ(picker.MoveIndex(row.from, row.key, true), row.to);
    // Without pumping, a report that was posted would not have arrived yet and the check below
    // would prove nothing.
    pal::testing::Pump();
    EXPECT_TRUE(Commands().empty()) << "a move reports nothing";
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldMoveTest, ::testing::ValuesIn(kHeldMoves),
                         [](const ::testing::TestParamInfo<MoveRow>& info) { return info.param.name; });

// A key message that no key press stands behind (the key reads as up) moves
// Up and Down like Left and Right.
TEST_F(ViewPickerWndTest, UpAndDownWithoutAKeyHeldActAsLeftAndRight) {
    Open();
    CViewPickerWnd picker;
    // Value 105 is index 4. From there a held Down would leave the column and go to 2; the single
    // steps expected here are 5, 6 and then 0.
    Show(picker, 7, 105);
    Key(picker.GetHandle(), VK_DOWN);
    EXPECT_EQ(picker.GetSelectedIndex(), 5);
    Key(picker.GetHandle(), VK_DOWN);
    EXPECT_EQ(picker.GetSelectedIndex(), 6);
    Key(picker.GetHandle(), VK_DOWN);
    EXPECT_EQ(picker.GetSelectedIndex(), 0);
    Key(picker.GetHandle(), VK_UP);
    EXPECT_EQ(picker.GetSelectedIndex(), 6);
    Key(picker.GetHandle(), VK_UP);
    EXPECT_EQ(picker.GetSelectedIndex(), 5);
}

TEST_F(ViewPickerWndTest, EveryKeyDownIsTakenAndTheDialogCodeAsksForAllKeys) {
    Open();
    CViewPickerWnd picker;
    Show(picker, 4);
    EXPECT_EQ(SendMessageW(picker.GetHandle(), WM_GETDLGCODE, 0, 0), 0x97);
    // A result of 0 means the key was handled, even though 'Q' picks nothing and leaves the
    // highlight alone.
    EXPECT_EQ(SendMessageW(picker.GetHandle(), WM_KEYDOWN, 'Q', 0), 0);
    EXPECT_EQ(picker.GetSelectedIndex(), 0);
}

// A keypad key: the item it picks among `count` items, -1 for none.
struct KeypadRow {
    const char* name;
    int count;
    UINT key;
    int picked;
};

// Items follow the keypad's reading order: 1 to 9 are indexes 0 to 8, then star is 9, zero 10 and
// pound 11. Among ten items the last index is 9, so zero has nothing to pick.
const KeypadRow kKeypadRows[] = {
    {"SevenPicksTheSeventhOfSeven", 7, '7', 6},
    {"EightPicksNothingOfSeven", 7, '8', -1},
    {"OnePicksTheFirst", 7, '1', 0},
    {"NinePicksTheNinth", 12, '9', 8},
    {"StarPicksTheTenth", 12, VK_F8, 9},
    {"ZeroPicksTheEleventh", 12, '0', 10},
    {"PoundPicksTheTwelfth", 12, VK_F9, 11},
    {"ZeroPicksNothingOfTen", 10, '0', -1},
    {"ALetterPicksNothing", 7, 'Q', -1},
};

class KeypadTest : public ViewPickerWndTest, public ::testing::WithParamInterface<KeypadRow> {};

TEST_P(KeypadTest, PicksAndReportsAtOnce) {
    const KeypadRow& row = GetParam();
    Open();
    CViewPickerWnd picker;
    // Value 102 highlights index 1, which no row picks, so an untouched highlight cannot be
    // mistaken for a pick or for the fallback to the first item.
    Show(picker, row.count, 102);
    Key(picker.GetHandle(), row.key);
    EXPECT_TRUE(Commands().empty()) << "the report is posted, after the highlight is painted";
    pal::testing::Pump();
    // A key without an item must leave the highlight where it was and report nothing, even after
    // pumping.
    if (row.picked < 0) {
        EXPECT_EQ(picker.GetSelectedIndex(), 1);
        EXPECT_TRUE(Commands().empty());
        return;
    }
    EXPECT_EQ(picker.GetSelectedIndex(), row.picked);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].id, kPickerId);
    EXPECT_EQ(Commands()[0].code, VPN_SELECTED);
    EXPECT_EQ(Commands()[0].from, reinterpret_cast<LPARAM>(picker.GetHandle()));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeypadTest, ::testing::ValuesIn(kKeypadRows),
                         [](const ::testing::TestParamInfo<KeypadRow>& info) { return info.param.name; });

// A Pocket PC has no key map: the look-up finds nothing and a hardware
// keyboard's digits still pick their items.
TEST_F(ViewPickerWndTest, DigitsPickWithoutADeviceKeyMap) {
    Open("pocketpc");
    CViewPickerWnd picker;
    Show(picker, 7);
    Key(picker.GetHandle(), '3');
    pal::testing::Pump();
    EXPECT_EQ(picker.GetSelectedIndex(), 2);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].code, VPN_SELECTED);
}

// On a Smartphone a letter stands for the digit key that carries it.
TEST_F(ViewPickerWndTest, ALetterPicksTheItemOfTheKeyThatCarriesIt) {
    Open("smartphone");
    // The map lists 45, the hexadecimal code of 'E', under key 3, so the letter acts as the digit
    // 3 and picks index 2.
    keypad_testing::SetKeyMap({{u"3", u"44,45,46"}});
    CViewPickerWnd picker;
    Show(picker, 7);
    Key(picker.GetHandle(), 'E');
    pal::testing::Pump();
    EXPECT_EQ(picker.GetSelectedIndex(), 2);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].code, VPN_SELECTED);
}

TEST_F(ViewPickerWndTest, EnterReportsTheHighlightedItemAtOnce) {
    Open();
    CViewPickerWnd picker;
    Show(picker, 5, 104);
    Key(picker.GetHandle(), VK_RETURN);
    // Nothing is pumped before this check: Enter's report is sent straight away, unlike the posted
    // one of a keypad pick.
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].id, kPickerId);
    EXPECT_EQ(Commands()[0].code, VPN_SELECTED);
    EXPECT_EQ(picker.GetSelectedValue(), 104);
}

// The release of a key pressed elsewhere (the key that opened the dialog)
// picks nothing.
TEST_F(ViewPickerWndTest, AReleaseWithoutItsPressPicksNothing) {
    Open();
    CViewPickerWnd picker;
    Show(picker, 7);
    // Either release would have something to report if its press had come first: Enter the
    // highlighted item, and '5' the fifth of seven.
    SendMessageW(picker.GetHandle(), WM_KEYUP, VK_RETURN, 0);
    SendMessageW(picker.GetHandle(), WM_KEYUP, '5', 0);
    pal::testing::Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(picker.GetSelectedIndex(), 0);
}

TEST_F(ViewPickerWndTest, TheFirstTapHighlightsAndTheSecondConfirms) {
    Open();
    CViewPickerWnd picker;
    Show(picker, 7);
    Tap(picker, 4);
    pal::testing::Pump();
    EXPECT_EQ(picker.GetSelectedIndex(), 4);
    EXPECT_TRUE(Commands().empty()) << "a tap on an icon that was not highlighted only highlights it";
    Tap(picker, 4);
    pal::testing::Pump();
    ASSERT_EQ(Commands().size(), 1u);
    // Confirming by tap reaches the parent as IDOK, as an OK button's command would, not as
    // VPN_SELECTED with the picker's id.
    EXPECT_EQ(Commands()[0].id, IDOK);
    EXPECT_EQ(picker.GetSelectedValue(), 105);
}

TEST_F(ViewPickerWndTest, TapsOnTheHighlightedIconConfirmOnlyWhenReleasedOnIt) {
    Open();
    CViewPickerWnd picker;
    Show(picker, 7);
    const POINT first = Centre(picker.GetCellRect(0));
    const POINT other = Centre(picker.GetCellRect(1));
    // Item 0 is already highlighted, so this press could confirm. Letting go over item 1 cancels
    // that, and does not move the highlight to item 1 either.
    Press(picker.GetHandle(), first.x, first.y);
    Release(picker.GetHandle(), other.x, other.y);
    pal::testing::Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(picker.GetSelectedIndex(), 0);
    // Outside every cell: nothing is highlighted or confirmed.
    const RECT caption = picker.GetCaptionRect();
    // One pixel from the left edge lies within the margin, and the height is that of the caption,
    // so the point is in no cell.
    Press(picker.GetHandle(), 1, caption.top + 1);
    Release(picker.GetHandle(), 1, caption.top + 1);
    pal::testing::Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(picker.GetSelectedIndex(), 0);
    // A complete tap still confirms, so the two abandoned presses before it left no state behind.
    Tap(picker, 0);
    pal::testing::Pump();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].id, IDOK);
}

// Metrics at a dpi: margin and padding scaled from 6 and 3 pixels.
struct MetricsRow {
    // The icon size is in pixels and is not scaled; margin and padding are the results expected
    // after scaling.
    const char* name;
    int dpi;
    int count;
    int iconSize;
    int margin;
    int padding;
};

// At 131 dpi the margin is 6 * 131 / 96 = 8.19, rounded to 8, and the padding 3 * 131 / 96 = 4.09,
// rounded to 4.
const MetricsRow kMetricsRows[] = {
    {"SevenAt96Dpi", 96, 7, 32, 6, 3},
    {"ThreeAt96Dpi", 96, 3, 22, 6, 3},
    {"SevenAt192Dpi", 192, 7, 64, 12, 6},
    {"SixteenAt131Dpi", 131, 16, 32, 8, 4},
};

class MetricsTest : public ViewPickerWndTest, public ::testing::WithParamInterface<MetricsRow> {};

TEST_P(MetricsTest, LaysTheGridOutThreeToARowAboveTheCaption) {
    const MetricsRow& row = GetParam();
    Open("pocketpc", row.dpi);
    CViewPickerWnd picker;
    Show(picker, row.count, 0, row.iconSize);
    // The distance from one cell's left edge to the next: icon, padding on both sides and one
    // margin. At 96 dpi with 32-pixel icons that is 32 + 6 + 6 = 44, and the grid is 6 + 3 * 44 =
    // 138 wide.
    const int pitch = row.iconSize + 2 * row.padding + row.margin;
    // Rounds up, so a partly filled row counts in full: 7 items take 3 rows, 16 take 6.
    const int rows = (row.count + 2) / 3;
    const SIZE ideal = picker.GetIdealSize();
    const RECT caption = picker.GetCaptionRect();
    // Measured from the picker, not predicted; the checks ask only that it is above zero and fills
    // the space from the grid to the bottom edge.
    const int captionHeight = caption.bottom - caption.top;
    EXPECT_GT(captionHeight, 0);
    EXPECT_EQ(ideal.cx, row.margin + 3 * pitch);
    EXPECT_EQ(ideal.cy, row.margin + rows * pitch + captionHeight);
    EXPECT_EQ(caption.bottom, ideal.cy);
    for (int k = 0; k < row.count; ++k) {
        const RECT cell = picker.GetCellRect(k);
        EXPECT_EQ(cell.left, row.margin + (k % 3) * pitch) << k;
        EXPECT_EQ(cell.top, row.margin + (k / 3) * pitch) << k;
        EXPECT_EQ(cell.right - cell.left, row.iconSize + 2 * row.padding) << k;
        EXPECT_EQ(cell.bottom - cell.top, row.iconSize + 2 * row.padding) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, MetricsTest, ::testing::ValuesIn(kMetricsRows),
                         [](const ::testing::TestParamInfo<MetricsRow>& info) { return info.param.name; });

// The cells are a fixed array of sixteen: a longer list is cut, not written
// past its end.
TEST_F(ViewPickerWndTest, MoreThanSixteenItemsShowTheFirstSixteen) {
    Open();
    CViewPickerWnd picker;
    // Value 120 belongs to index 19, beyond the cut, so it counts as a value no item has.
    Show(picker, 20, 120);
    EXPECT_EQ(picker.GetCount(), 16);
    EXPECT_EQ(picker.GetSelectedIndex(), 0) << "the 20th item is not shown, so the first is highlighted";
    const SIZE ideal = picker.GetIdealSize();
    const RECT caption = picker.GetCaptionRect();
    // Sixteen items fill 6 rows of 44 pixels, so the grid takes 6 + 264 = 270 pixels above the
    // caption.
    EXPECT_EQ(ideal.cy, 6 + 6 * (32 + 6 + 6) + (caption.bottom - caption.top));
    // Going back from the first item wraps to 15, not 19, so the arrow keys work with the cut
    // count too.
    Key(picker.GetHandle(), VK_LEFT);
    EXPECT_EQ(picker.GetSelectedIndex(), 15);
}

TEST_F(ViewPickerWndTest, AValueNoItemHasHighlightsTheFirst) {
    Open();
    CViewPickerWnd picker;
    Show(picker, 5, 999);
    EXPECT_EQ(picker.GetSelectedIndex(), 0);
    EXPECT_EQ(picker.GetSelectedValue(), 101);
}

TEST_F(ViewPickerWndTest, PaintsTheHighlightedCellAndTheCaptionLine) {
    Open();
    CViewPickerWnd picker;
    Show(picker, 7, 102);
    UpdateWindow(picker.GetHandle());
    // Reads the screen at each call, so the same object also serves after the repaint further
    // down.
    uitest::Pixels pixels(picker.GetHandle());
    const RECT selected = picker.GetCellRect(1);
    const RECT other = picker.GetCellRect(0);
    const RECT caption = picker.GetCaptionRect();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(pixels.At(selected.left, selected.top), highlight);
    // The highlight takes the cell's right and bottom edges too.
    EXPECT_EQ(pixels.At(selected.right, selected.bottom), highlight);
    EXPECT_EQ(pixels.At(other.left, other.top), RGB(255, 255, 255));
    EXPECT_EQ(pixels.At(3, caption.top), RGB(0, 0, 0));
    EXPECT_EQ(pixels.At(3, caption.top + 1), RGB(255, 255, 255)) << "one line at 96 dpi";

    // Moving the highlight repaints both cells.
    Key(picker.GetHandle(), VK_RIGHT);
    // The key only changes the highlight; this forces the pending paint before the pixels are read
    // again.
    UpdateWindow(picker.GetHandle());
    const RECT moved = picker.GetCellRect(2);
    EXPECT_EQ(pixels.At(moved.left, moved.top), highlight);
    EXPECT_EQ(pixels.At(selected.left, selected.top), RGB(255, 255, 255));
}

TEST_F(ViewPickerWndTest, ATiledBackgroundGivesTheCaptionItsColourAndTwoLinesAt192Dpi) {
    Open("pocketpc", 192);
    // A 4 x 4 green picture to tile.
    HIMAGELIST tile = ImageList_Create(4, 4, ILC_COLOR24, 1, 0);
    ASSERT_NE(tile, nullptr);
    const HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    {
        const HDC memory = CreateCompatibleDC(screen);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        RECT all{0, 0, 4, 4};
        HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
        FillRect(memory, &all, green);
        DeleteObject(green);
        // The bitmap has to leave the memory context before the image list can use it.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    ASSERT_GE(ImageList_Add(tile, bitmap, nullptr), 0);
    // ImageList_Add copies the picture, so the bitmap is no longer needed.
    DeleteObject(bitmap);

    CViewPickerWnd picker;
    // Show passes no background, so this test sets up the picker itself. Preselecting value 1
    // highlights the first item and leaves the second cell free to show the tiles.
    items = {{1, u"One", nullptr}, {2, u"Two", nullptr}};
    SIZE ideal{};
    picker.Init(parent, 2, items.data(), 1, 64, 3, &ideal, tile);
    ASSERT_NE(picker.Create(WS_CHILD | WS_VISIBLE, 0, 0, ideal.cx, ideal.cy, parent, kPickerId, nullptr), nullptr);
    UpdateWindow(picker.GetHandle());
    uitest::Pixels pixels(picker.GetHandle());
    const RECT caption = picker.GetCaptionRect();
    const RECT unselected = picker.GetCellRect(1);
    EXPECT_EQ(pixels.At(unselected.left + 1, unselected.top + 1), RGB(0, 160, 0));
    EXPECT_EQ(pixels.At(1, caption.top), RGB(0, 0, 0));
    // Also black, where at 96 dpi the second row already has the background colour: the line is
    // twice as thick at twice the dpi.
    EXPECT_EQ(pixels.At(1, caption.top + 1), RGB(0, 0, 0));
    EXPECT_EQ(pixels.At(1, caption.bottom - 1), GetSysColor(COLOR_ACTIVECAPTION));
    // The window goes first because it paints from the tile list. The list remains the test's own,
    // so the test destroys it.
    DestroyWindow(picker.GetHandle());
    ImageList_Destroy(tile);
}

}  // namespace
