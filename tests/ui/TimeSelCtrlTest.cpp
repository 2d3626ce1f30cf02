// The time control through its window: the time set and read, digits typed
// into each field, stepping with the arrows and the action key across
// midnight, noon and the hour, AM/PM, Enter, the fields' focus, taps, the
// ideal size and what it paints, in 12- and 24-hour locales, at 96 and 192
// dpi, on a touch screen and on a Smartphone.
#include "ui/TimeSelCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MessagePump.h"
#include "SelectorTesting.h"
#include "platform/locale.h"
#include "ui/TimeSelValue.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"

namespace {

using uitest::LocaleRow;

// A time of day on the 24-hour clock, whatever clock the locale shows: 8:10 PM is {20, 10}.
struct Time {
    int hour;
    int minute;
    // EXPECT_EQ compares whole times through this, so hour and minute are checked together.
    bool operator==(const Time&) const = default;
};

// For the messages of failed checks only. Nothing is padded, so five past eight is printed as 8:5.
std::ostream& operator<<(std::ostream& out, const Time& time) { return out << time.hour << ":" << time.minute; }

class TimeSelCtrlTest : public uitest::SelectorFixture {
protected:
    // The locale has to be in place before the control exists, because it decides between two and
    // three fields and what they measure. Open therefore comes first, then the class, then the
    // window, which the fixture's Make sizes and focuses.
    void Make(const std::string& profile, const LocaleRow& locale, int dpi = 0, HFONT font = nullptr) {
        Open(profile, dpi, locale);
        ASSERT_TRUE(CTimeSelCtrl::RegisterWindowClass(TRUE, nullptr));
        SelectorFixture::Make(CTimeSelCtrl::kClassName, font);
    }
    // The message takes the address of a SYSTEMTIME, of which only the hour and minute are filled
    // in here. SendMessageW returns after the control has handled it, so a local variable will do.
    void SetTime(Time time) {
        SYSTEMTIME value{};
        value.wHour = static_cast<WORD>(time.hour);
        value.wMinute = static_cast<WORD>(time.minute);
        EXPECT_EQ(SendMessageW(control, SELM_SETVALUE, reinterpret_cast<WPARAM>(&value), 0), 0);
    }
    // The answer 1 is checked on each reading, so a test that reads the time several times also
    // checks the message's result several times.
    Time GetTime() {
        SYSTEMTIME value{};
        EXPECT_EQ(SendMessageW(control, SELM_GETVALUE, reinterpret_cast<WPARAM>(&value), 0), 1);
        return {value.wHour, value.wMinute};
    }
    // Presses every character of `keys` as its key ('1' is the key '1').
    void Keys(const std::string& keys) {
        // For digits and capital letters the virtual key code equals the character code, and only
        // for them: a small 'a' would be the code of a key on the number pad. The strings passed
        // in must keep to 0-9 and A-Z.
        for (char key : keys) Key(static_cast<UINT>(key));
    }
    // Taking the focus away first makes the control receive it anew and begin at the hour, even if
    // another field was focused. The field must exist in the locale: 2, AM/PM, is there on a
    // 12-hour clock only, and on a 24-hour clock the second Right would leave the minute again.
    void FocusField(int field) {
        // Focusing the control starts at the hour.
        SetFocus(owner);
        SetFocus(control);
        for (int i = 0; i < field; ++i) Key(VK_RIGHT);
    }
};

TEST_F(TimeSelCtrlTest, StartsAtTheDeviceTimeAndSetsAndReadsOnlyHourAndMinute) {
    Make("pocketpc", uitest::kEnglishUS);
    EXPECT_EQ(GetTime(), (Time{15, 0})) << "the device's clock stands at 15:00";
    SetTime({7, 42});
    SYSTEMTIME value{};
    // Year and second get values that the control would not put there by itself, so any write to
    // them is noticed.
    value.wYear = 2031;
    value.wSecond = 9;
    SendMessageW(control, SELM_GETVALUE, reinterpret_cast<WPARAM>(&value), 0);
    EXPECT_EQ(value.wHour, 7);
    EXPECT_EQ(value.wMinute, 42);
    EXPECT_EQ(value.wYear, 2031) << "other members are left alone";
    EXPECT_EQ(value.wSecond, 9);
    // A null address neither changes the time nor fails; the reading two lines on still gives
    // 7:42.
    EXPECT_EQ(SendMessageW(control, SELM_SETVALUE, 0, 0), 0) << "no time, no change";
    EXPECT_EQ(SendMessageW(control, SELM_GETVALUE, 0, 0), 1);
    EXPECT_EQ(GetTime(), (Time{7, 42}));
    EXPECT_EQ(SendMessageW(control, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

struct TypingRow {
    const char* edge;
    const char* profile;
    LocaleRow locale;
    // The half of the day in the start time counts on a 12-hour clock, since typing an hour keeps
    // it.
    Time start;
    int field;  // 0 hour, 1 minute, 2 AM/PM
    const char* keys;
    Time typed;
};
void PrintTo(const TypingRow& row, std::ostream* out) { *out << row.edge; }

class TimeSelTyping : public TimeSelCtrlTest, public ::testing::WithParamInterface<TypingRow> {};

TEST_P(TimeSelTyping, DigitsTypeIntoTheFocusedField) {
    const TypingRow& row = GetParam();
    Make(row.profile, row.locale);
    // The time is set before the field is chosen, so the digits meet the row's start and not the
    // device's 15:00.
    SetTime(row.start);
    FocusField(row.field);
    Keys(row.keys);
    EXPECT_EQ(GetTime(), row.typed) << row.edge;
}

constexpr LocaleRow kUS = uitest::kEnglishUS;
constexpr LocaleRow kDE = uitest::kGerman;

// On the 12-hour clock the half of the day is kept: from 15:00 a 9 gives 21:00 and "12" gives
// noon, while from 3:00 "12" gives midnight. A second digit that would exceed the field's range
// begins a new number, so "13" ends at 3, "25" on the 24-hour clock at 5 and "75" in the minutes
// at 5. In "114" the 11 is complete, and the 4 starts again. AM/PM toggles once per key, so "55"
// ends where it began.
const TypingRow kTypingRows[] = {
    {"Hour12OneThenTwoInTheAfternoonIsNoon", "pocketpc", kUS, {15, 0}, 0, "12", {12, 0}},
    {"Hour12OneThenTwoInTheMorningIsMidnight", "pocketpc", kUS, {3, 0}, 0, "12", {0, 0}},
    {"Hour12LeadingZeroIgnored", "pocketpc", kUS, {3, 0}, 0, "05", {5, 0}},
    {"Hour12OneDigitKeepsTheAfternoon", "pocketpc", kUS, {15, 0}, 0, "9", {21, 0}},
    {"Hour12ElevenInTheAfternoon", "pocketpc", kUS, {15, 0}, 0, "11", {23, 0}},
    {"Hour12TenInTheMorning", "pocketpc", kUS, {3, 0}, 0, "10", {10, 0}},
    {"Hour12ThirteenStartsAgainFromTheDigit", "pocketpc", kUS, {3, 0}, 0, "13", {3, 0}},
    {"Hour12ThreeDigitsStartAgain", "pocketpc", kUS, {3, 0}, 0, "114", {4, 0}},
    {"Hour24TwoDigits", "pocketpc", kDE, {3, 0}, 0, "23", {23, 0}},
    {"Hour24AboveTwentyThreeStartsAgain", "pocketpc", kDE, {3, 0}, 0, "25", {5, 0}},
    {"Hour24LeadingZero", "pocketpc", kDE, {15, 0}, 0, "07", {7, 0}},
    {"Hour24Midnight", "pocketpc", kDE, {15, 0}, 0, "00", {0, 0}},
    {"MinuteTwoDigits", "pocketpc", kUS, {8, 10}, 1, "45", {8, 45}},
    {"MinuteAboveFiftyNineStartsAgain", "pocketpc", kUS, {8, 10}, 1, "75", {8, 5}},
    {"MinuteOneDigit", "pocketpc", kDE, {8, 10}, 1, "7", {8, 7}},
    {"MinuteLettersIgnored", "pocketpc", kUS, {8, 10}, 1, "X", {8, 10}},
    {"AmPmDigitTogglesOnce", "pocketpc", kUS, {8, 10}, 2, "5", {20, 10}},
    {"AmPmTwoDigitsToggleTwice", "pocketpc", kUS, {8, 10}, 2, "55", {8, 10}},
    {"AmPmLetterToggles", "pocketpc", kUS, {20, 10}, 2, "A", {8, 10}},
    {"SmartphoneHourDigitsTypedOnce", "smartphone", kUS, {3, 0}, 0, "10", {10, 0}},
    {"SmartphoneMinuteDigits", "smartphone", kDE, {3, 0}, 1, "59", {3, 59}},
    {"SmartphoneLetterKeyTypesItsDigit", "smartphone", kDE, {3, 0}, 1, "J", {3, 5}},
    {"SmartphoneAmPmDigitTogglesOnce", "smartphone", kUS, {8, 10}, 2, "5", {20, 10}},
    {"SmartphoneAmPmLetterKeyTogglesOnce", "smartphone", kUS, {20, 10}, 2, "J", {8, 10}},
};
INSTANTIATE_TEST_SUITE_P(Rows, TimeSelTyping, ::testing::ValuesIn(kTypingRows),
                         [](const ::testing::TestParamInfo<TypingRow>& info) { return info.param.edge; });

// Back (Escape), Backspace, Tab and Enter are no answer to AM or PM: only a
// printable character toggles.
class TimeSelAmPmKeys : public TimeSelCtrlTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TimeSelAmPmKeys, ControlKeysLeaveAmPmAlone) {
    Make(GetParam(), kUS);
    SetTime({8, 10});
    FocusField(2);
    // Enter is missing from these keys because it has a meaning of its own: it confirms on a touch
    // screen and steps on a Smartphone.
    for (UINT key : {VK_ESCAPE, VK_BACK, VK_TAB}) {
        Key(key);
        EXPECT_EQ(GetTime(), (Time{8, 10})) << "key " << key;
    }
    // Sent straight to the control as characters, past the message loop, so the check does not
    // depend on which characters the keys produce. Delete, 0x7F, lies above the space and has to
    // be excluded as well as the codes below it.
    for (WCHAR c : {u'\x1B', u'\b', u'\t', u'\r', u'\x7F'}) {
        SendMessageW(control, WM_CHAR, c, 1);
        EXPECT_EQ(GetTime(), (Time{8, 10})) << "character " << static_cast<int>(c);
    }
    // The space is the lowest printable character and so marks the edge of what toggles.
    SendMessageW(control, WM_CHAR, u' ', 1);
    EXPECT_EQ(GetTime(), (Time{20, 10})) << "a printable character toggles";
}
INSTANTIATE_TEST_SUITE_P(Profiles, TimeSelAmPmKeys, ::testing::Values("pocketpc", "smartphone"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

struct StepRow {
    const char* edge;
    const char* profile;
    LocaleRow locale;
    Time start;
    int field;
    UINT key;  // 0: the action key (prefix, then Enter)
    // Stepping one field leaves the others alone: 9:59 plus a minute is 9:00, not 10:00.
    Time stepped;
};
void PrintTo(const StepRow& row, std::ostream* out) { *out << row.edge; }

class TimeSelStepping : public TimeSelCtrlTest, public ::testing::WithParamInterface<StepRow> {};

TEST_P(TimeSelStepping, KeysStepTheFocusedField) {
    const StepRow& row = GetParam();
    Make(row.profile, row.locale);
    SetTime(row.start);
    FocusField(row.field);
    // One key or one action per row, so the result shows a single step.
    if (row.key == 0)
        Action();
    else
        Key(row.key);
    EXPECT_EQ(GetTime(), row.stepped) << row.edge;
    EXPECT_EQ(okCommands(), 0) << "stepping confirms nothing";
}

// Up and Down step by one and wrap within the field: the hour from 23 to 0, the minute from 59 to
// 0. The action key takes the minute to the next quarter, 20 to 30 and 15 to 30, and from 45 on to
// 0 with the hour unchanged. AM/PM moves the time by twelve hours, 11:30 to 23:30 and noon to
// midnight. On a Smartphone plain Enter does what the action key does.
const StepRow kStepRows[] = {
    {"HourUpPastMidnight12", "pocketpc", kUS, {23, 30}, 0, VK_UP, {0, 30}},
    {"HourDownBeforeMidnight24", "pocketpc", kDE, {0, 30}, 0, VK_DOWN, {23, 30}},
    {"HourUpToNoon", "pocketpc", kUS, {11, 0}, 0, VK_UP, {12, 0}},
    {"HourDownFromNoon", "pocketpc", kDE, {12, 0}, 0, VK_DOWN, {11, 0}},
    {"MinuteUpWrapsWithoutTheHour", "pocketpc", kUS, {9, 59}, 1, VK_UP, {9, 0}},
    {"MinuteDownWrapsWithoutTheHour", "pocketpc", kDE, {9, 0}, 1, VK_DOWN, {9, 59}},
    {"AmPmUpToAfternoon", "pocketpc", kUS, {11, 30}, 2, VK_UP, {23, 30}},
    {"AmPmDownFromNoonToMidnight", "pocketpc", kUS, {12, 0}, 2, VK_DOWN, {0, 0}},
    {"ActionMinuteToNextQuarter", "pocketpc", kUS, {9, 20}, 1, 0, {9, 30}},
    {"ActionMinuteQuarterStepsAQuarter", "pocketpc", kUS, {9, 15}, 1, 0, {9, 30}},
    {"ActionMinuteLastQuarterToZeroKeepsHour", "pocketpc", kDE, {9, 45}, 1, 0, {9, 0}},
    {"ActionMinutePastLastQuarterToZero", "pocketpc", kDE, {9, 46}, 1, 0, {9, 0}},
    {"ActionHourPastMidnight", "pocketpc", kDE, {23, 5}, 0, 0, {0, 5}},
    {"ActionAmPmToggles", "pocketpc", kUS, {23, 5}, 2, 0, {11, 5}},
    {"SmartphoneEnterSteps", "smartphone", kUS, {9, 20}, 1, VK_RETURN, {9, 30}},
    {"SmartphoneEnterStepsHour", "smartphone", kDE, {23, 0}, 0, VK_RETURN, {0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Rows, TimeSelStepping, ::testing::ValuesIn(kStepRows),
                         [](const ::testing::TestParamInfo<StepRow>& info) { return info.param.edge; });

TEST_F(TimeSelCtrlTest, EnterOnATouchScreenConfirmsTheDialog) {
    Make("pocketpc", kUS);
    SetTime({9, 20});
    // The minute is chosen because its quarter step, 20 to 30, is easy to tell from an unchanged
    // time.
    FocusField(1);
    Key(VK_RETURN);
    EXPECT_EQ(okCommands(), 1);
    EXPECT_EQ(GetTime(), (Time{9, 20}));
    Action();
    EXPECT_EQ(okCommands(), 1) << "after the action prefix Enter steps";
    // The time is read after this second plain Enter, so 9:30 shows both that the action stepped
    // once and that this Enter stepped nothing.
    Key(VK_RETURN);
    EXPECT_EQ(okCommands(), 2) << "the prefix counts for one Enter";
    EXPECT_EQ(GetTime(), (Time{9, 30}));
}

// Left and Right move between the fields, wrapping at the hour; Right on the
// last field hands the focus to the next control of the parent.
struct ClockRow {
    const char* edge;
    LocaleRow locale;
    // The index for FocusField, and it must fit the locale: 2 is AM/PM on the 12-hour clock, 1 the
    // minute on the 24-hour clock.
    int lastField;
};
void PrintTo(const ClockRow& row, std::ostream* out) { *out << row.edge; }

class TimeSelFieldMoves : public TimeSelCtrlTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(TimeSelFieldMoves, LeftAndRightMoveBetweenTheFields) {
    const ClockRow& row = GetParam();
    Make("pocketpc", row.locale);
    SetTime({8, 10});
    FocusField(0);
    Key(VK_LEFT);
    Key(VK_UP);
    // Up reveals which field Left arrived at. From 8:10 it gives 20:10 if that was AM/PM and 8:11
    // if it was the minute.
    const Time fromLast = row.lastField == 2 ? Time{20, 10} : Time{8, 11};
    EXPECT_EQ(GetTime(), fromLast) << "Left on the hour goes to the last field";
    Key(VK_RIGHT);
    // The control is still the owner's only child here, so Right on the last field finds nowhere
    // else to go.
    EXPECT_EQ(GetFocus(), control) << "no other control: round to the hour";
    Key(VK_UP);
    // Up now has to step the hour, 20 to 21 or 8 to 9, which shows that Right came round to the
    // first field.
    EXPECT_EQ(GetTime().hour, fromLast.hour + 1);

    // Created only now, because the wrap checked above needs an owner without a second control.
    // From here on the same Right has a tab stop to go to.
    HWND next = CreateWindowExW(0, u"SelectorTest.Owner", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 200, 20, 20,
                                owner, nullptr, nullptr, nullptr);
    FocusField(row.lastField);
    Key(VK_RIGHT);
    EXPECT_EQ(GetFocus(), next);
}
INSTANTIATE_TEST_SUITE_P(Rows, TimeSelFieldMoves,
                         ::testing::Values(ClockRow{"TwelveHour", uitest::kEnglishUS, 2},
                                           ClockRow{"TwentyFourHour", uitest::kGerman, 1}),
                         [](const ::testing::TestParamInfo<ClockRow>& info) { return info.param.edge; });

// Where the fields lie, worked out from the font as the control should:
// fields as wide as the widest of "24", the separator, AM and PM plus 2
// pixels, 4 pixels apart, one and a half times the text's height, 10 pixels
// from the top, and as much room again below.
struct ExpectedLayout {
    // One width shared by hour, minute and AM/PM, whichever of the texts is the widest.
    int field = 0;
    int separator = 0;
    int gap = 0;
    int top = 0;
    int bottom = 0;
    // The AM/PM rectangle is filled in for a 24-hour clock too, but does not count towards the
    // width there.
    RECT hour{}, minute{}, ampm{};
    int width = 0;
    int height = 0;
};

// Must be called after Make, since the AM, PM and separator texts are those of the device's
// locale. Worked at 96 dpi with digits 14 by 16, a separator of 4 and AM as the widest at 20: a
// field is 22 wide, the hour spans 0 to 22, the minute 34 to 56 and AM/PM 60 to 82, so the width
// is 82 or, without AM/PM, 56. Rows 10 to 34 hold the fields and the height is 44.
ExpectedLayout WorkOutLayout(HFONT font, bool twelveHour, int dpi) {
    const int scale = dpi / 96;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    auto extent = [&](const WCHAR* text) {
        SIZE size{};
        const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
        // A locale may have no AM and PM texts; an empty one keeps the zero size and has no say in
        // the widest.
        if (length > 0) GetTextExtentPoint32W(dc, text, length, &size);
        return size;
    };
    WCHAR am[16] = {}, pm[16] = {}, separator[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S1159, am, 16);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S2359, pm, 16);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 16);
    const SIZE digits = extent(u"24");
    ExpectedLayout layout;
    // The separator keeps its own width between hour and minute, but also takes part in the widest
    // text, so a very wide separator would widen the fields.
    layout.separator = extent(separator).cx;
    const int widest = std::max<int>({digits.cx, layout.separator, extent(am).cx, extent(pm).cx});
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    layout.field = widest + 2 * scale;
    layout.gap = 4 * scale;
    layout.top = 10 * scale;
    // The height comes from the digits alone, unlike the width. Multiplying first keeps the half:
    // 17 gives 25.
    layout.bottom = layout.top + digits.cy * 150 / 100;
    layout.hour = {0, layout.top, layout.field, layout.bottom};
    // The separator stands between two gaps: 22 + 4 + 4 + 4 gives 34 in the example above.
    const int minuteLeft = layout.field + layout.gap + layout.separator + layout.gap;
    layout.minute = {minuteLeft, layout.top, minuteLeft + layout.field, layout.bottom};
    layout.ampm = {layout.minute.right + layout.gap, layout.top, layout.minute.right + layout.gap + layout.field,
                   layout.bottom};
    layout.width = twelveHour ? layout.ampm.right : layout.minute.right;
    layout.height = layout.bottom + layout.top;
    return layout;
}

// A field's centre column, where its arrows' stems stand.
int CentreColumn(const RECT& field) {
    const int width = field.right - field.left;
    return (field.left + field.right + (width % 2 == 0 ? 1 : 0)) / 2;
}
// Halfway down a field, so a tap there lands on the field and not above or below it.
int Middle(const RECT& field) { return (field.top + field.bottom) / 2; }

struct SizeRow {
    const char* edge;
    LocaleRow locale;
    // Has to agree with the locale beside it, because WorkOutLayout does not look the clock up but
    // takes it from the row.
    bool twelveHour;
    int dpi;
};
void PrintTo(const SizeRow& row, std::ostream* out) { *out << row.edge; }

class TimeSelIdealSize : public TimeSelCtrlTest, public ::testing::WithParamInterface<SizeRow> {};

TEST_P(TimeSelIdealSize, IsMeasuredFromTheFontAndTheLocale) {
    const SizeRow& row = GetParam();
    LOGFONTW logFont{};
    logFont.lfHeight = -ScaleMulDiv(13, row.dpi, 96);
    logFont.lfWeight = FW_BOLD;
    const ScopedFont font(CreateFontIndirectW(&logFont));
    // The font is handed over before the fixture asks for the ideal size. Bold text at 13 or 26
    // pixels, depending on the dpi, must then be what the control measures.
    Make("pocketpc", row.locale, row.dpi, font.Get());
    const ExpectedLayout layout = WorkOutLayout(font.Get(), row.twelveHour, row.dpi);
    const LRESULT ideal = SendMessageW(control, SELM_GETIDEALSIZE, 0, 0);
    // The ideal size comes back packed in one result, the width in the low word and the height in
    // the high word.
    EXPECT_EQ(LOWORD(ideal), layout.width);
    EXPECT_EQ(HIWORD(ideal), layout.height);
}

const SizeRow kSizeRows[] = {
    {"TwelveHourAt96", kUS, true, 96},
    {"TwelveHourAt192", kUS, true, 192},
    {"TwentyFourHourAt96", kDE, false, 96},
    {"TwentyFourHourAt192", kDE, false, 192},
};
INSTANTIATE_TEST_SUITE_P(Rows, TimeSelIdealSize, ::testing::ValuesIn(kSizeRows),
                         [](const ::testing::TestParamInfo<SizeRow>& info) { return info.param.edge; });

struct ScreenRow {
    const char* edge;
    const char* profile;
    int dpi;
};
void PrintTo(const ScreenRow& row, std::ostream* out) { *out << row.edge; }

class TimeSelScreens : public TimeSelCtrlTest, public ::testing::WithParamInterface<ScreenRow> {};

// Taps: on a field it takes the focus, on AM/PM once focused it toggles;
// above the focused field it steps up, below it down.
TEST_P(TimeSelScreens, TapsFocusAndStepFields) {
    Make(GetParam().profile, kUS, GetParam().dpi);
    SetTime({8, 10});
    // The null font matches a control that was never sent WM_SETFONT.
    const ExpectedLayout layout = WorkOutLayout(nullptr, true, GetParam().dpi);
    // The hour has the focus at first, so this tap only moves it to the minute; the time is 8:10
    // until the next tap, in the row just above the field, makes it 8:11.
    Tap(CentreColumn(layout.minute), Middle(layout.minute));
    Tap(CentreColumn(layout.minute), layout.top - 1);
    EXPECT_EQ(GetTime(), (Time{8, 11})) << "above the minute";
    // Column 1 is under the hour, but the minute has the focus and steps back to 10. The bottom
    // edge is exclusive, so this is the first row below the field.
    Tap(1, layout.bottom);
    EXPECT_EQ(GetTime(), (Time{8, 10})) << "below the focused field, anywhere across";
    Tap(CentreColumn(layout.ampm), Middle(layout.ampm));
    EXPECT_EQ(GetTime(), (Time{8, 10})) << "the first tap focuses";
    Tap(CentreColumn(layout.ampm), Middle(layout.ampm));
    EXPECT_EQ(GetTime(), (Time{20, 10})) << "the second toggles";
    // This tap focuses the hour without changing it. The one in the last row then steps 20 down to
    // 19, and the one in the first row brings it back.
    Tap(CentreColumn(layout.hour), Middle(layout.hour));
    Tap(CentreColumn(layout.hour), layout.height - 1);
    EXPECT_EQ(GetTime(), (Time{19, 10})) << "below the hour";
    Tap(CentreColumn(layout.hour), 0);
    EXPECT_EQ(GetTime(), (Time{20, 10})) << "above the hour";
}

// The focused field is a highlight with arrows above and below; the others
// stay white. Without the focus nothing is highlighted.
TEST_P(TimeSelScreens, PaintsTheFocusedFieldWithItsArrows) {
    const int scale = GetParam().dpi / 96;
    // The 24-hour locale leaves two fields, so one Right moves the focus from the first to the
    // last.
    Make(GetParam().profile, kDE, GetParam().dpi);
    SetTime({8, 10});
    const ExpectedLayout layout = WorkOutLayout(nullptr, false, GetParam().dpi);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // A new DC for each sample reads what is on the window now, after any repaint the last key or
    // focus change caused.
    auto pixel = [&](int x, int y) {
        HDC dc = GetDC(control);
        const COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(control, dc);
        return color;
    };
    const int hourX = CentreColumn(layout.hour), minuteX = CentreColumn(layout.minute);
    // Scaled with the dpi like the arrows' margin: 3 pixels outside the field at 96 and 6 at 192,
    // out of margins of 10 and 20.
    const int aboveY = layout.top - 3 * scale, belowY = layout.bottom + 3 * scale;
    EXPECT_EQ(pixel(hourX, layout.top + 1), highlight);
    EXPECT_EQ(pixel(hourX, aboveY), black) << "the up arrow";
    EXPECT_EQ(pixel(hourX, belowY), black) << "the down arrow";
    // Just inside the top edge there is no text yet, since the field is half as high again as its
    // digits, so this samples the background.
    EXPECT_EQ(pixel(minuteX, layout.top + 1), white);
    EXPECT_EQ(pixel(minuteX, aboveY), white);
    Key(VK_RIGHT);
    EXPECT_EQ(pixel(minuteX, layout.top + 1), highlight);
    EXPECT_EQ(pixel(minuteX, aboveY), black);
    EXPECT_EQ(pixel(minuteX, belowY), black);
    // The field that lost the focus has to be repainted as well, its highlight and its arrow both
    // gone.
    EXPECT_EQ(pixel(hourX, layout.top + 1), white);
    EXPECT_EQ(pixel(hourX, aboveY), white);
    // Moving the focus to the owner leaves the control no focused field. Pump is needed so that
    // the repaint is done before the pixels are read.
    SetFocus(owner);
    pal::testing::Pump();
    EXPECT_EQ(pixel(minuteX, layout.top + 1), white) << "without the focus";
    EXPECT_EQ(pixel(minuteX, aboveY), white);
}

INSTANTIATE_TEST_SUITE_P(Rows, TimeSelScreens,
                         ::testing::Values(ScreenRow{"TouchAt96", "pocketpc", 96},
                                           ScreenRow{"TouchAt192", "pocketpc", 192},
                                           ScreenRow{"SmartphoneAt96", "smartphone", 96},
                                           ScreenRow{"SmartphoneAt192", "smartphone", 192}),
                         [](const ::testing::TestParamInfo<ScreenRow>& info) { return info.param.edge; });

TEST(TimeSelValue, HoursAreShownInTheLocaleClock) {
    struct Row {
        const char* edge;
        int hour;
        CTimeSelValue::Clock clock;
        // Applies to the hour only; the minute is expected as "05" in all the rows, with or
        // without it.
        bool leadingZero;
        const char16_t* shown;
    } rows[] = {
        {"midnight is 12", 0, CTimeSelValue::Clock::TwelveHour, false, u"12"},
        {"noon is 12", 12, CTimeSelValue::Clock::TwelveHour, false, u"12"},
        {"11 PM", 23, CTimeSelValue::Clock::TwelveHour, false, u"11"},
        {"morning with a leading zero", 5, CTimeSelValue::Clock::TwelveHour, true, u"05"},
        {"24-hour midnight", 0, CTimeSelValue::Clock::TwentyFourHour, true, u"00"},
        {"24-hour evening", 23, CTimeSelValue::Clock::TwentyFourHour, false, u"23"},
        {"24-hour morning without zero", 7, CTimeSelValue::Clock::TwentyFourHour, false, u"7"},
    };
    for (const Row& row : rows) {
        CTimeSelValue value;
        // The minute is fixed at 5, a single digit, so that its padding is visible.
        value.Set(row.hour, 5);
        WCHAR text[8];
        value.FormatHour(text, 8, row.clock, row.leadingZero);
        EXPECT_EQ(std::u16string(text), row.shown) << row.edge;
        value.FormatMinute(text, 8);
        EXPECT_EQ(std::u16string(text), u"05") << row.edge;
        // Noon already counts as afternoon and midnight does not, which tells the two hours shown
        // as "12" apart.
        EXPECT_EQ(value.IsAfternoon(), row.hour >= 12) << row.edge;
    }
}

}  // namespace
