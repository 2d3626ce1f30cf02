// The reminder lead-time control through its window: lead times set and read
// and what they show, stepping with the arrows and the action key, typed
// numbers, Enter, the fields' focus, taps, the ideal size and what it paints,
// at 96 and 192 dpi, on a touch screen and on a Smartphone.
#include "ui/RemindSelCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "SelectorTesting.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"

namespace {

// Indexed by the unit column of the rows below: 0 is minutes, 3 is weeks. The wording must match
// what the control shows letter for letter, since these texts are measured for the layout and
// drawn for the pixel comparison.
constexpr const WCHAR* kUnitTexts[] = {u"minutes", u"hours", u"days", u"weeks"};

class RemindSelCtrlTest : public uitest::SelectorFixture {
protected:
    // Open has to run first: it sets up the device, the services and the owner window that the
    // control becomes a child of. The class must be registered before the fixture's own Make,
    // which this one hides, can create the control. A dpi of 0 keeps the profile's resolution, and
    // a null font means no WM_SETFONT is sent. The return type stays void because ASSERT_TRUE can
    // only be used in a void function.
    void Make(const std::string& profile, int dpi = 0, HFONT font = nullptr) {
        Open(profile, dpi, uitest::kEnglishUS);
        ASSERT_TRUE(CRemindSelCtrl::RegisterWindowClass(TRUE, nullptr));
        SelectorFixture::Make(CRemindSelCtrl::kClassName, font);
    }
    // The number itself travels in WPARAM, not a pointer to it, so a negative lead time goes
    // through the cast and must be recognised as negative again at the other end.
    void SetMinutes(int minutes) {
        EXPECT_EQ(SendMessageW(control, SELM_SETVALUE, static_cast<WPARAM>(minutes), 0), 0);
    }
    // Here WPARAM carries the address that receives the value. It starts at -99, a number the
    // control has no reason to answer because negative lead times read back as 0, so a control
    // that left the variable untouched would show up in the comparison.
    int GetMinutes() {
        int minutes = -99;
        EXPECT_EQ(SendMessageW(control, SELM_GETVALUE, reinterpret_cast<WPARAM>(&minutes), 0), 1);
        return minutes;
    }
    // The detour over the owner matters: SetFocus on a window that already has the focus sends no
    // WM_SETFOCUS, and the control would stay on whichever field it was on. From the number one
    // Right reaches the unit; any field other than 1 leaves the number focused.
    void FocusField(int field) {
        // Focusing the control starts at the number.
        SetFocus(owner);
        SetFocus(control);
        if (field == 1) Key(VK_RIGHT);
    }
};

// Where the fields lie, worked out from the font as the control should: the
// number as wide as "999" (or as many nines as it has digits) plus 2 pixels,
// the unit 4 pixels on, as wide as the widest unit text plus 2 pixels on
// each side, both one and a half times the tallest unit text high, 10 pixels
// from the top, with as much room again below.
struct ExpectedLayout {
    // Both rectangles are in the control's client pixels, with right and bottom exclusive as usual
    // for a RECT.
    RECT number{}, unit{};
    int width = 0;
    int height = 0;
};

// WCHAR is a 16-bit char16_t here, hence the length from char_traits rather than from a wchar_t
// function.
SIZE Extent(HDC dc, const WCHAR* text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
    return size;
}

// With a null font the screen DC's default font is measured, and DrawnAlone draws with the default
// font in the same case. Worked at 96 dpi with nines 21 wide, a widest unit of 45 and a tallest of
// 16: the number spans 0 to 23, the unit 27 to 76, both from 10 to 34, which gives a width of 77
// and a height of 44.
ExpectedLayout WorkOutLayout(HFONT font, int dpi, int numberDigits = 3) {
    const int scale = dpi / 96;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    int widest = 0, tallest = 0;
    for (const WCHAR* text : kUnitTexts) {
        widest = std::max<int>(widest, Extent(dc, text).cx);
        tallest = std::max<int>(tallest, Extent(dc, text).cy);
    }
    // Short numbers are measured as three nines, so 2 and 95 get the same field as 999; 1441
    // passes 4 digits and is measured as "9999".
    const std::u16string nines(static_cast<size_t>(std::max(numberDigits, 3)), u'9');
    const int numberWidth = Extent(dc, nines.c_str()).cx;
    // The font belongs to the caller, so it is taken out of the DC before the DC is given back.
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    ExpectedLayout layout;
    // Multiplying before dividing keeps the half in whole numbers: a text 17 high gives 17 * 150 /
    // 100 = 25, while 150 / 100 on its own would be 1.
    const int top = 10 * scale, bottom = top + tallest * 150 / 100;
    layout.number = {0, top, 2 * scale + numberWidth, bottom};
    const int unitLeft = layout.number.right + 4 * scale;
    layout.unit = {unitLeft, top, unitLeft + widest + 4 * scale, bottom};
    // The ideal width takes in one more pixel column to the right of the unit field.
    layout.width = layout.unit.right + 1;
    layout.height = bottom + top;
    return layout;
}

// The pixels of `field` in the window.
std::vector<COLORREF> OnScreen(HWND window, const RECT& field) {
    // Pixels are collected row by row from the top left, the same order DrawnAlone uses, so the
    // two vectors can be compared directly. Their sizes agree only because both are given the same
    // rectangle.
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(window);
    for (int y = field.top; y < field.bottom; ++y)
        for (int x = field.left; x < field.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

// `text` as an unfocused field shows it: black, centred on one line, on
// white, in a field of `field`'s size.
std::vector<COLORREF> DrawnAlone(HFONT font, const RECT& field, const WCHAR* text) {
    const int width = field.right - field.left, height = field.bottom - field.top;
    HDC screen = GetDC(nullptr);
    const ScopedMemoryDc memory(CreateCompatibleDC(screen));
    // The bitmap is made compatible with the screen and not with the memory DC: a new memory DC
    // holds a monochrome bitmap of one pixel, and a bitmap modelled on it would be monochrome too.
    const ScopedBitmap bitmap(CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(memory.Get(), bitmap.Get());
    HGDIOBJ oldFont = font != nullptr ? SelectObject(memory.Get(), font) : nullptr;
    // Drawing starts at (0, 0) whatever the field's place in the window; only the field's size is
    // taken over. OnScreen supplies the position, so a control that puts the field elsewhere fails
    // the comparison.
    RECT all{0, 0, width, height};
    FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory.Get(), TRANSPARENT);
    SetTextColor(memory.Get(), RGB(0, 0, 0));
    // DT_VCENTER works only together with DT_SINGLELINE. The -1 lets DrawTextW find the end of the
    // text itself.
    DrawTextW(memory.Get(), text, -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory.Get(), x, y));
    // Both old objects go back before the function ends. The bitmap was declared after the memory
    // DC and is therefore destroyed first, and GDI does not delete a bitmap that is still selected
    // into a DC.
    if (oldFont != nullptr) SelectObject(memory.Get(), oldFont);
    SelectObject(memory.Get(), oldBitmap);
    return pixels;
}

// A lead time set in minutes: what comes back and what the two fields show.
// A number that is not whole hours stays in minutes and is shown in full,
// however many digits it has; a negative lead time is none.
struct ValueRow {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters, digits and underscores only.
    const char* edge;
    int dpi;
    int minutes;
    // Differs from the minutes set only for negative lead times, which come back as 0.
    int back;
    // Its length also decides how many nines the expected number field is measured with.
    const char16_t* number;
    int unit;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would list the raw bytes of the struct.
void PrintTo(const ValueRow& row, std::ostream* out) { *out << row.edge; }

class RemindSelValues : public RemindSelCtrlTest, public ::testing::WithParamInterface<ValueRow> {};

TEST_P(RemindSelValues, AreReadBackAndShownInFull) {
    const ValueRow& row = GetParam();
    Make("pocketpc", row.dpi);
    SetMinutes(row.minutes);
    EXPECT_EQ(GetMinutes(), row.back);
    // The focus has to leave the control before the pixels are compared, because DrawnAlone draws
    // the unfocused look and a focused field is highlighted. Pump then lets the repaint happen.
    SetFocus(owner);
    pal::testing::Pump();

    const int digits = static_cast<int>(std::char_traits<char16_t>::length(row.number));
    const ExpectedLayout layout = WorkOutLayout(nullptr, row.dpi, digits);
    RECT client{};
    GetClientRect(control, &client);
    // The window was sized while the control still held its starting 15 minutes, so for 1441 or
    // 100001 this holds only if setting the value widened it.
    EXPECT_GE(client.right, layout.width) << "the control is wide enough for both fields";
    EXPECT_EQ(LOWORD(SendMessageW(control, SELM_GETIDEALSIZE, 0, 0)), layout.width);
    EXPECT_EQ(OnScreen(control, layout.number), DrawnAlone(nullptr, layout.number, row.number))
        << "the number field shows " << std::string(row.number, row.number + digits);
    EXPECT_EQ(OnScreen(control, layout.unit), DrawnAlone(nullptr, layout.unit, kUnitTexts[row.unit]));
}

// The largest unit that divides the minutes evenly is expected: 20160 is 2 * 10080 and so 2 weeks,
// 4320 is 3 * 1440 and so 3 days, and 1500 is no whole number of days but 25 * 60, so 25 hours.
// 1441 leaves a remainder of 1 even for hours and stays in minutes.
const ValueRow kValueRows[] = {
    {"WholeWeeks", 96, 20160, 20160, u"2", 3},
    {"WholeDays", 96, 4320, 4320, u"3", 2},
    {"WholeHoursBeyondADay", 96, 1500, 1500, u"25", 1},
    {"MinutesBelowAHundred", 96, 95, 95, u"95", 0},
    {"Nothing", 96, 0, 0, u"0", 0},
    {"ThreeDigitMinutes", 96, 999, 999, u"999", 0},
    {"FourDigitMinutesInFull", 96, 1441, 1441, u"1441", 0},
    {"SixDigitMinutesInFull", 96, 100001, 100001, u"100001", 0},
    {"FourDigitMinutesInFullAt192", 192, 1441, 1441, u"1441", 0},
    {"NegativeIsNone", 96, -1, 0, u"0", 0},
    {"LargeNegativeIsNone", 96, -20160, 0, u"0", 0},
    {"NegativeIsNoneAt192", 192, -5, 0, u"0", 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, RemindSelValues, ::testing::ValuesIn(kValueRows),
                         [](const ::testing::TestParamInfo<ValueRow>& info) { return info.param.edge; });

TEST_F(RemindSelCtrlTest, StartsAtFifteenMinutesAndWantsAllKeys) {
    Make("pocketpc");
    EXPECT_EQ(GetMinutes(), 15);
    // A null address is allowed: nothing is written, and the answer is still 1.
    EXPECT_EQ(SendMessageW(control, SELM_GETVALUE, 0, 0), 1);
    EXPECT_EQ(SendMessageW(control, SELM_REFRESH, 0, 0), 0);
    // DLGC_WANTALLKEYS makes a dialog's keyboard handling leave arrows and Enter to the control,
    // which needs them for its fields.
    EXPECT_EQ(SendMessageW(control, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

// A control sized for a small number and then given a large one widens
// about its centre, so that a dialog's centred control stays centred.
TEST_F(RemindSelCtrlTest, ALargeNumberWidensTheControlAboutItsCentre) {
    Make("pocketpc");
    const int idealSmall = LOWORD(SendMessageW(control, SELM_GETIDEALSIZE, 0, 0));
    const int height = HIWORD(SendMessageW(control, SELM_GETIDEALSIZE, 0, 0));
    // The position of 60 leaves room on the left for the control to grow into, since half of the
    // growth goes that way.
    MoveWindow(control, 60, 30, idealSmall, height, TRUE);
    SetMinutes(1441);
    const ExpectedLayout layout = WorkOutLayout(nullptr, 96, 4);
    const int growth = layout.width - idealSmall;
    ASSERT_GT(growth, 0);
    // GetWindowRect answers in screen coordinates, while the control was placed in the owner's.
    // Mapping two points converts both corners of the rectangle at once.
    auto inOwner = [&] {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT rect = inOwner();
    // An odd growth is rounded down on the left: with 7 more pixels the left edge moves by 3 to
    // 57, and the right edge takes the other 4.
    EXPECT_EQ(rect.left, 60 - growth / 2);
    EXPECT_EQ(rect.right - rect.left, layout.width);
    EXPECT_EQ(rect.top, 30);
    EXPECT_EQ(rect.bottom - rect.top, height);
    SetMinutes(15);
    EXPECT_EQ(inOwner().right - inOwner().left, layout.width) << "a smaller number keeps the room";
}

struct KeyRow {
    const char* edge;
    const char* profile;
    int minutes;
    int field;               // 0 the number, 1 the unit
    std::vector<UINT> keys;  // 0: the action key (prefix, then Enter)
    // The lead time in minutes after all the keys, not after each one.
    int stepped;
};
void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.edge; }

class RemindSelKeys : public RemindSelCtrlTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(RemindSelKeys, StepAndTypeTheFocusedField) {
    const KeyRow& row = GetParam();
    Make(row.profile);
    // Setting the value comes before focusing, so the keys act on the row's number and unit and
    // not on the starting 15 minutes.
    SetMinutes(row.minutes);
    FocusField(row.field);
    for (UINT key : row.keys) {
        if (key == 0)
            Action();
        else
            Key(key);
    }
    EXPECT_EQ(GetMinutes(), row.stepped);
    EXPECT_EQ(okCommands(), 0) << "stepping and typing confirm nothing";
}

// Stepping the unit keeps the number, so 5 minutes become 5 hours (300) or, going down, 5 weeks
// (50400), and 2 weeks going up become 2 minutes. Stepping the number keeps the unit: 120 is 2
// hours and goes to 3, or 180. In the row that ends a typed number, 4 is stepped to 5 and the next
// 5 begins a new number instead of making 55.
const KeyRow kKeyRows[] = {
    {"NumberDownFromZeroIsSixty", "pocketpc", 0, 0, {VK_DOWN}, 60},
    {"NumberUpFromNinetyEightIsZero", "pocketpc", 98, 0, {VK_UP}, 0},
    {"NumberUpInHours", "pocketpc", 120, 0, {VK_UP}, 180},
    {"UnitUpFromMinutesToHours", "pocketpc", 5, 1, {VK_UP}, 300},
    {"UnitDownFromMinutesToWeeks", "pocketpc", 5, 1, {VK_DOWN}, 50400},
    {"UnitUpFromWeeksToMinutes", "pocketpc", 20160, 1, {VK_UP}, 2},
    {"ActionToTheNextQuarter", "pocketpc", 20, 0, {0}, 30},
    {"ActionNinetyToZero", "pocketpc", 90, 0, {0}, 0},
    {"ActionAboveNinetyToZero", "pocketpc", 93, 0, {0}, 0},
    {"ActionHoursByOne", "pocketpc", 120, 0, {0}, 180},
    {"ActionOnTheUnitStepsIt", "pocketpc", 2, 1, {0}, 120},
    {"TypedTwoDigits", "pocketpc", 3, 0, {'4', '5'}, 45},
    {"TypedThirdDigitStartsAgain", "pocketpc", 3, 0, {'9', '9', '7'}, 7},
    {"TypedKeepsTheUnit", "pocketpc", 120, 0, {'4'}, 240},
    {"TypedOnTheUnitIgnored", "pocketpc", 3, 1, {'4', '5'}, 3},
    {"LeftFromTheNumberToTheUnit", "pocketpc", 5, 0, {VK_LEFT, VK_UP}, 300},
    {"LeftFromTheUnitToTheNumber", "pocketpc", 5, 1, {VK_LEFT, VK_UP}, 6},
    {"RightFromTheUnitRoundsToTheNumber", "pocketpc", 5, 1, {VK_RIGHT, VK_UP}, 6},
    {"ArrowsEndATypedNumber", "pocketpc", 3, 0, {'4', VK_UP, '5'}, 5},
    {"SmartphoneEnterSteps", "smartphone", 20, 0, {VK_RETURN}, 30},
    {"SmartphoneEnterStepsTheUnit", "smartphone", 2, 1, {VK_RETURN}, 120},
    {"SmartphoneDigitsTypedOnce", "smartphone", 3, 0, {'4', '5'}, 45},
    {"SmartphoneLetterKeyTypesItsDigit", "smartphone", 3, 0, {'J', 'W'}, 59},
};
INSTANTIATE_TEST_SUITE_P(Rows, RemindSelKeys, ::testing::ValuesIn(kKeyRows),
                         [](const ::testing::TestParamInfo<KeyRow>& info) { return info.param.edge; });

TEST_F(RemindSelCtrlTest, EnterOnATouchScreenConfirmsTheDialog) {
    Make("pocketpc");
    SetMinutes(20);
    // Make has left the focus on the number. Without the prefix, Enter sends IDOK to the owner,
    // where OwnerProc counts it, and the 20 minutes stay.
    Key(VK_RETURN);
    EXPECT_EQ(okCommands(), 1);
    EXPECT_EQ(GetMinutes(), 20);
    Action();
    EXPECT_EQ(okCommands(), 1) << "after the action prefix Enter steps";
    EXPECT_EQ(GetMinutes(), 30);
    Key(VK_RETURN);
    EXPECT_EQ(okCommands(), 2) << "the prefix counts for one Enter";
}

TEST_F(RemindSelCtrlTest, RightOnTheUnitGoesToTheNextControl) {
    Make("pocketpc");
    // The sibling borrows the window class that Open registered for the owner. It needs WS_TABSTOP
    // to be found as the next control; with no such sibling, Right on the unit goes round to the
    // number.
    HWND next = CreateWindowExW(0, u"SelectorTest.Owner", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 200, 20, 20,
                                owner, nullptr, nullptr, nullptr);
    FocusField(1);
    Key(VK_RIGHT);
    EXPECT_EQ(GetFocus(), next);
}

struct SizeRow {
    const char* edge;
    int dpi;
};
void PrintTo(const SizeRow& row, std::ostream* out) { *out << row.edge; }

class RemindSelScreens : public RemindSelCtrlTest, public ::testing::WithParamInterface<SizeRow> {};

TEST_P(RemindSelScreens, IdealSizeIsMeasuredFromTheFont) {
    const int dpi = GetParam().dpi;
    LOGFONTW logFont{};
    // A negative height asks for a character height rather than a cell height; it is 13 at 96 dpi
    // and 26 at 192. The font reaches the control before its size is asked for, so the result must
    // follow WM_SETFONT.
    logFont.lfHeight = -ScaleMulDiv(13, dpi, 96);
    logFont.lfWeight = FW_BOLD;
    const ScopedFont font(CreateFontIndirectW(&logFont));
    Make("pocketpc", dpi, font.Get());
    const ExpectedLayout layout = WorkOutLayout(font.Get(), dpi);
    const LRESULT ideal = SendMessageW(control, SELM_GETIDEALSIZE, 0, 0);
    EXPECT_EQ(LOWORD(ideal), layout.width);
    EXPECT_EQ(HIWORD(ideal), layout.height);
}

// A tap on a field focuses it; above the focused field steps it up, below
// it down.
TEST_P(RemindSelScreens, TapsFocusAndStepFields) {
    Make("pocketpc", GetParam().dpi);
    SetMinutes(5);
    const ExpectedLayout layout = WorkOutLayout(nullptr, GetParam().dpi);
    const int middle = (layout.number.top + layout.number.bottom) / 2;
    // The number already has the focus from Make, so this tap in the top row steps at once, from 5
    // to 6. The two taps in the last row then go from 6 over 5 to 4.
    Tap(layout.number.right / 2, 0);
    EXPECT_EQ(GetMinutes(), 6) << "above the number";
    Tap(layout.number.right / 2, layout.height - 1);
    Tap(layout.number.right / 2, layout.height - 1);
    EXPECT_EQ(GetMinutes(), 4) << "below the number";
    Tap(layout.unit.left + 1, middle);
    EXPECT_EQ(GetMinutes(), 4) << "a tap on a field only focuses it";
    // Column 1 lies over the number, yet the unit has the focus and is what steps: 4 minutes
    // become 4 hours, or 240. Only the height of a tap outside the fields' row counts.
    Tap(1, layout.number.top - 1);
    EXPECT_EQ(GetMinutes(), 240) << "above the unit's row, anywhere across";
}

// The focused field is a highlight with arrows above and below.
TEST_P(RemindSelScreens, PaintsTheFocusedFieldWithItsArrows) {
    const int scale = GetParam().dpi / 96;
    Make("pocketpc", GetParam().dpi);
    const ExpectedLayout layout = WorkOutLayout(nullptr, GetParam().dpi);
    auto centre = [](const RECT& field) {
        const int width = field.right - field.left;
        return (field.left + field.right + (width % 2 == 0 ? 1 : 0)) / 2;
    };
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    auto pixel = [&](int x, int y) {
        HDC dc = GetDC(control);
        const COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(control, dc);
        return color;
    };
    // Three scaled pixels outside the field lies well within the margin of ten, at a height where
    // the arrow's stem is expected.
    const int aboveY = layout.number.top - 3 * scale, belowY = layout.number.bottom + 3 * scale;
    // One pixel below the field's top edge is above the centred text, because the field is half as
    // high again as the text. The sample therefore shows the background and not a part of a digit.
    EXPECT_EQ(pixel(centre(layout.number), layout.number.top + 1), highlight);
    EXPECT_EQ(pixel(centre(layout.number), aboveY), black);
    EXPECT_EQ(pixel(centre(layout.number), belowY), black);
    EXPECT_EQ(pixel(centre(layout.unit), layout.unit.top + 1), white);
    Key(VK_RIGHT);
    EXPECT_EQ(pixel(centre(layout.unit), layout.unit.top + 1), highlight);
    EXPECT_EQ(pixel(centre(layout.unit), aboveY), black);
    // The arrows move with the focus, so the place above the number has to be painted over in
    // white.
    EXPECT_EQ(pixel(centre(layout.number), aboveY), white);
}

INSTANTIATE_TEST_SUITE_P(Rows, RemindSelScreens, ::testing::Values(SizeRow{"At96", 96}, SizeRow{"At192", 192}),
                         [](const ::testing::TestParamInfo<SizeRow>& info) { return info.param.edge; });

}  // namespace
