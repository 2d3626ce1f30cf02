// The reminder lead-time control's value: minutes in and out, stepping,
// typing, and the texts its fields show and are measured with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/RemindSelValue.h"
#include "utilities/ResourceIds.h"

namespace {

using Unit = CRemindSelValue::Unit;

// SetMinutes also picks the unit, so the argument decides more than the number: Showing(60) is 1
// hour, and Showing(95) is 95 minutes. Tests that step or type minutes need a start that is not a
// whole number of hours, or 0.
CRemindSelValue Showing(LONG minutes) {
    CRemindSelValue value;
    value.SetMinutes(minutes);
    return value;
}

// Sixteen characters hold any LONG in decimal, with its sign and the terminator.
std::u16string NumberText(const CRemindSelValue& value) {
    WCHAR out[16];
    value.FormatNumber(out, 16);
    return out;
}

// A smaller count than the array really has lets a test see how the text is cut, without any write
// going past the end.
std::u16string MeasureText(const CRemindSelValue& value, size_t chars = 16) {
    WCHAR out[16];
    value.FormatNumberMeasure(out, chars);
    return out;
}

TEST(RemindSelValue, StartsAtFifteenMinutes) {
    const CRemindSelValue value;
    EXPECT_EQ(value.GetNumber(), 15);
    EXPECT_EQ(value.GetUnit(), CRemindSelValue::UNIT_MINUTES);
    EXPECT_EQ(value.GetMinutes(), 15);
}

TEST(RemindSelValue, MinutesShowInTheLargestWholeUnit) {
    struct Case {
        // Printed when a check fails. The cases share one test and use EXPECT, so a failing case
        // does not stop those after it.
        const char* edge;
        LONG minutes;
        LONG number;
        Unit unit;
        // Equal to the minutes put in, except for negative values, which become 0 on the way in.
        LONG minutesBack;
    } cases[] = {
        {"nothing", 0, 0, CRemindSelValue::UNIT_MINUTES, 0},
        {"whole weeks", 20160, 2, CRemindSelValue::UNIT_WEEKS, 20160},
        {"whole days", 4320, 3, CRemindSelValue::UNIT_DAYS, 4320},
        {"whole hours beyond a day", 1500, 25, CRemindSelValue::UNIT_HOURS, 1500},
        {"one hour", 60, 1, CRemindSelValue::UNIT_HOURS, 60},
        {"minutes below 99", 95, 95, CRemindSelValue::UNIT_MINUTES, 95},
        {"minutes above 99 stay minutes", 1441, 1441, CRemindSelValue::UNIT_MINUTES, 1441},
        {"a negative value is none", -1, 0, CRemindSelValue::UNIT_MINUTES, 0},
        {"a large negative value", -20160, 0, CRemindSelValue::UNIT_MINUTES, 0},
    };
    for (const Case& c : cases) {
        const CRemindSelValue value = Showing(c.minutes);
        EXPECT_EQ(value.GetNumber(), c.number) << c.edge;
        EXPECT_EQ(value.GetUnit(), c.unit) << c.edge;
        EXPECT_EQ(value.GetMinutes(), c.minutesBack) << c.edge;
    }
}

// The number is shown in full and its field is measured for what it shows:
// a field sized for "999" alone would clip 1441 minutes.
TEST(RemindSelValue, NumbersAreShownInFullAndMeasuredForTheirWidth) {
    struct Case {
        const char* edge;
        LONG minutes;
        // What is drawn and what the field is measured with: one nine for each digit shown, but at
        // least three, so that 1441 gives "9999" and 5 gives "999".
        std::u16string shown, measure;
    } cases[] = {
        {"one digit", 5, u"5", u"999"},          {"three digits", 999, u"999", u"999"},
        {"four digits", 1441, u"1441", u"9999"}, {"many digits", 1000001, u"1000001", u"9999999"},
        {"negative shows 0", -5, u"0", u"999"},
    };
    for (const Case& c : cases) {
        const CRemindSelValue value = Showing(c.minutes);
        EXPECT_EQ(NumberText(value), c.shown) << c.edge;
        EXPECT_EQ(MeasureText(value), c.measure) << c.edge;
    }
    // A size of 3 includes the terminator, which leaves room for two of the four nines.
    EXPECT_EQ(MeasureText(Showing(1441), 3), u"99") << "cut to the buffer";
}

TEST(RemindSelValue, SteppingTheNumberWrapsAtItsEnds) {
    struct Case {
        const char* edge;
        // Passed to Showing as minutes. The values here are 0 or no whole hours, so the same
        // number is shown and the unit stays minutes.
        LONG number;
        int step;
        LONG stepped;
    } cases[] = {
        {"up", 5, 1, 6},
        {"down", 5, -1, 4},
        {"up from 98 to 0", 98, 1, 0},
        {"down from 0 to 60", 0, -1, 60},
        {"up to 98", 97, 1, 98},
        {"a large number up", 1441, 1, 0},
    };
    // The wrap is not symmetrical. Going up, 98 and anything above it, such as 1441, turn to 0;
    // going down, 0 turns to 60, not to 98.
    for (const Case& c : cases) {
        CRemindSelValue value = Showing(c.number);
        value.StepNumber(c.step);
        EXPECT_EQ(value.GetNumber(), c.stepped) << c.edge;
    }
}

TEST(RemindSelValue, SteppingTheUnitWrapsBothWays) {
    CRemindSelValue value = Showing(3);
    // Only the unit changes: 3 minutes become 3 weeks, that is 30240 minutes. The step back up
    // wraps from weeks to minutes with the 3 still in place.
    value.StepUnit(-1);
    EXPECT_EQ(value.GetUnit(), CRemindSelValue::UNIT_WEEKS);
    EXPECT_EQ(value.GetMinutes(), 3 * 10080);
    value.StepUnit(1);
    EXPECT_EQ(value.GetUnit(), CRemindSelValue::UNIT_MINUTES);
    // A step of 2 passes over hours: minutes to days, and 3 * 1440 is 4320.
    value.StepUnit(2);
    EXPECT_EQ(value.GetUnit(), CRemindSelValue::UNIT_DAYS);
    EXPECT_EQ(value.GetMinutes(), 4320);
}

TEST(RemindSelValue, TheActionKeyStepsMinutesByQuarterHours) {
    struct Case {
        const char* edge;
        LONG minutes;
        LONG number;
        // Checked beside the number because 45 steps to 60 minutes and must stay in minutes,
        // although setting 60 afresh would show 1 hour.
        Unit unit;
    } cases[] = {
        {"to the next quarter", 20, 30, CRemindSelValue::UNIT_MINUTES},
        {"from zero", 0, 15, CRemindSelValue::UNIT_MINUTES},
        {"a quarter steps by a quarter", 45, 60, CRemindSelValue::UNIT_MINUTES},
        {"90 to 0", 90, 0, CRemindSelValue::UNIT_MINUTES},
        {"above 90 to 0", 93, 0, CRemindSelValue::UNIT_MINUTES},
        {"hours by one", 120, 3, CRemindSelValue::UNIT_HOURS},
        {"weeks by one", 10080, 2, CRemindSelValue::UNIT_WEEKS},
    };
    for (const Case& c : cases) {
        CRemindSelValue value = Showing(c.minutes);
        value.StepNumberByAction();
        EXPECT_EQ(value.GetNumber(), c.number) << c.edge;
        EXPECT_EQ(value.GetUnit(), c.unit) << c.edge;
    }
    // It ends a number being typed.
    CRemindSelValue value = Showing(0);
    // One digit leaves the value waiting for a second. The action key then goes from 2 to the next
    // quarter, 15, and ends the wait, so that a later digit begins a new number.
    value.TypeDigit(2);
    value.StepNumberByAction();
    EXPECT_EQ(value.GetNumber(), 15);
    EXPECT_FALSE(value.IsDigitPending());
}

TEST(RemindSelValue, TypedDigitsMakeNumbersOfUpToTwoDigits) {
    struct Case {
        const char* edge;
        std::vector<int> digits;
        LONG number;
        // Whether the next digit would be appended. It is true after the first digit of a number
        // and false once a second one has completed it, even if the first was 0.
        bool pending;
    } cases[] = {
        {"one digit waits for a second", {4}, 4, true},
        {"two digits", {4, 5}, 45, false},
        {"a third digit starts again", {9, 9, 7}, 7, true},
        {"a leading zero", {0, 7}, 7, false},
        {"not a digit", {12}, 3, false},
    };
    // Starting from 3 shows that the first digit replaces the old number: 4 gives 4, not 34. In
    // the last case 12 is no digit, so the 3 stays and nothing is pending.
    for (const Case& c : cases) {
        CRemindSelValue value = Showing(3);
        for (int digit : c.digits) value.TypeDigit(digit);
        EXPECT_EQ(value.GetNumber(), c.number) << c.edge;
        EXPECT_EQ(value.IsDigitPending(), c.pending) << c.edge;
    }
    // Typing reaches 99, one more than stepping upwards does, since stepping wraps at 98.
    CRemindSelValue value = Showing(3);
    value.TypeDigit(9);
    value.TypeDigit(9);
    EXPECT_EQ(value.GetNumber(), 99);
}

TEST(RemindSelValue, UnitTextsAreThePlurals) {
    // The casts give both sides of the comparison the same unsigned type.
    EXPECT_EQ(CRemindSelValue::UnitTextId(CRemindSelValue::UNIT_MINUTES), static_cast<UINT>(IDS_UNIT_MINUTES));
    EXPECT_EQ(CRemindSelValue::UnitTextId(CRemindSelValue::UNIT_HOURS), static_cast<UINT>(IDS_UNIT_HOURS));
    EXPECT_EQ(CRemindSelValue::UnitTextId(CRemindSelValue::UNIT_DAYS), static_cast<UINT>(IDS_UNIT_DAYS));
    EXPECT_EQ(CRemindSelValue::UnitTextId(CRemindSelValue::UNIT_WEEKS), static_cast<UINT>(IDS_UNIT_WEEKS));
}

}  // namespace
