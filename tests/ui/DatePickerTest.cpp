// The date picker's week numbers: for each week rule and first day of the
// week, and for the user locale's first-week value.
#include "ui/DatePicker.h"

#include <gtest/gtest.h>

#include <array>

#include "DatePickerTesting.h"
#include "utilities/DateTime.h"

namespace {

using datepicktest::Day;
using datepicktest::PickerFixture;

using Weeks = std::array<int, 6>;

// January 2027: 1 January is a Friday, and 2026 has 53 ISO weeks. The rows'
// Mondays are 28 December 2026 and 4, 11, 18, 25 January and 1 February
// 2027, whichever day the weeks start on.
struct WeekRow {
    const char* name;
    int rule;
    int firstDay;
    // The expected number of each grid row, from top to bottom.
    Weeks weeks;
};

// The first row tells the rules apart. Its Monday, 28 December 2026, lies in ISO week 53 because
// that week's Thursday is 31 December. Counted in blocks of seven days from 1 January it is day
// 362, and (362 - 1) / 7 + 1 = 52. By full weeks from Monday, week 1 of 2026 starts on 5 January,
// so it is again 52. The week also holds 1 January 2027, which makes it week 1 under the last
// rule.
const WeekRow kWeekRows[] = {
    {"IsoMonday", WEEKRULE_ISO, 1, {53, 1, 2, 3, 4, 5}},
    {"IsoSunday", WEEKRULE_ISO, 0, {53, 1, 2, 3, 4, 5}},
    {"IsoSaturday", WEEKRULE_ISO, 6, {53, 1, 2, 3, 4, 5}},
    {"IsoFourDaysMonday", WEEKRULE_ISO_FOURDAYS, 1, {53, 1, 2, 3, 4, 5}},
    {"January1BlocksMonday", WEEKRULE_JANUARY1, 1, {52, 1, 2, 3, 4, 5}},
    {"January1BlocksSunday", WEEKRULE_JANUARY1, 0, {52, 1, 2, 3, 4, 5}},
    {"FirstFullWeekMonday", WEEKRULE_FIRSTFULLWEEK, 1, {52, 1, 2, 3, 4, 5}},
    {"FirstFullWeekSunday", WEEKRULE_FIRSTFULLWEEK, 0, {52, 1, 2, 3, 4, 5}},
    {"FirstFullWeekSaturday", WEEKRULE_FIRSTFULLWEEK, 6, {52, 1, 2, 3, 4, 5}},
    {"HoldsJanuary1Monday", WEEKRULE_HOLDSJANUARY1, 1, {1, 2, 3, 4, 5, 6}},
    {"HoldsJanuary1Sunday", WEEKRULE_HOLDSJANUARY1, 0, {1, 2, 3, 4, 5, 6}},
    {"HoldsJanuary1Saturday", WEEKRULE_HOLDSJANUARY1, 6, {1, 2, 3, 4, 5, 6}},
};

struct WeekScreen {
    const char* name;
    const char* profile;
};
const WeekScreen kWeekScreens[] = {{"Qvga", "pocketpc"}, {"Vga", "pocketpc-vga"}, {"Smartphone", "smartphone"}};

// Combine pairs each of the 12 rule rows with each of the 3 screens, 36 cases in all; the expected
// weeks are the same on every screen.
class WeekNumberTest : public PickerFixture, public ::testing::WithParamInterface<std::tuple<WeekRow, WeekScreen>> {};

TEST_P(WeekNumberTest, EachRowShowsTheWeekOfItsMonday) {
    const auto& [row, screen] = GetParam();
    Open(screen.profile, {}, Day(2027, 1, 15), row.rule, row.firstDay);
    Weeks got{};
    for (int i = 0; i < 6; ++i) {
        // A row's Monday is not always in its first column: it is column 0 when weeks start on
        // Monday, 1 for Sunday and 2 for Saturday. The weekday check below confirms that the right
        // cell was read.
        const DATE monday = CDatePicker::State().cells[i * 7 + CDatePicker::MondayColumn(row.firstDay)];
        EXPECT_EQ(GetWeekday(monday), 1);
        got[i] = CDatePicker::RowWeekNumber(i);
    }
    EXPECT_EQ(got, row.weeks);
}

INSTANTIATE_TEST_SUITE_P(Rules, WeekNumberTest,
                         ::testing::Combine(::testing::ValuesIn(kWeekRows), ::testing::ValuesIn(kWeekScreens)),
                         [](const ::testing::TestParamInfo<std::tuple<WeekRow, WeekScreen>>& info) {
                             // Gives names such as IsoMondayOnQvga. Test names have to be unique
                             // and hold only letters, digits and underscores.
                             return std::string(std::get<0>(info.param).name) + "On" + std::get<1>(info.param).name;
                         });

// Week rule -1: the user locale's first-week value (0 the week that holds
// 1 January, 1 the first full week, 2 the first week of four days).
struct LocaleRow {
    const char* name;
    const char* locale;
    int rule;
    Weeks weeks;  // January 2027 on a Monday grid
};

const LocaleRow kLocaleRows[] = {
    {"UnitedStatesWeekHoldingJanuary1", "en-US", WEEKRULE_HOLDSJANUARY1, {1, 2, 3, 4, 5, 6}},
    {"GermanyFirstFourDayWeek", "de-DE", WEEKRULE_ISO, {53, 1, 2, 3, 4, 5}},
};

class LocaleWeekRuleTest : public PickerFixture, public ::testing::WithParamInterface<LocaleRow> {};

TEST_P(LocaleWeekRuleTest, MapsTheLocaleValueToItsRule) {
    const LocaleRow& row = GetParam();
    // The locale is a fact of the device, so it is in place before the picker resolves rule -1.
    Open("pocketpc", {{"LocaleName", row.locale}}, Day(2027, 1, 15), -1, 1);
    // The resolved rule is checked as well as the numbers, because two rules can number this month
    // alike.
    EXPECT_EQ(CDatePicker::State().weekRule, row.rule);
    Weeks got{};
    for (int i = 0; i < 6; ++i) got[i] = CDatePicker::RowWeekNumber(i);
    EXPECT_EQ(got, row.weeks);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleWeekRuleTest, ::testing::ValuesIn(kLocaleRows),
                         [](const ::testing::TestParamInfo<LocaleRow>& info) { return info.param.name; });

TEST(DatePickerWeekRule, GivenRulesAreKept) {
    for (int rule : {0, 1, 2, 3, 4}) EXPECT_EQ(CDatePicker::ResolveWeekRule(rule), rule);
}

// Any other day, including the out-of-range -1 and 7, falls back to Monday.
TEST(DatePickerFirstDay, OnlySundayMondayAndSaturdayAreKept) {
    EXPECT_EQ(CDatePicker::ResolveFirstDay(0), 0);
    EXPECT_EQ(CDatePicker::ResolveFirstDay(1), 1);
    EXPECT_EQ(CDatePicker::ResolveFirstDay(6), 6);
    for (int other : {-1, 2, 3, 5, 7}) EXPECT_EQ(CDatePicker::ResolveFirstDay(other), 1);
}

}  // namespace
