// The recurrence row's choices: which choice a stored pattern shows as, the
// list offered for a start day, and the pattern each choice writes, which
// must map back onto the same choice.
#include "dialogs/RecurrenceChoices.h"

#include <gtest/gtest.h>

#include <string>

#include "SettingsTesting.h"
#include "platform/poom.h"
#include "utilities/DateTime.h"

namespace {

// Checks the two directions between a stored recurrence pattern and the number of its choice, and
// the list of choices between them. MapRecurrenceToChoice turns a pattern into a number,
// ApplyRecurrenceChoice writes the pattern for a number and a start day, and CRecurrenceChoiceList
// holds the texts offered. Numbers 1 to 4 are weekly, 5 to 8 monthly by day, 9 to 13 monthly by
// weekday and 14 yearly. A recurring pattern that fits none of these maps to
// RECURCHOICE_AS_LOADED.
struct PatternCase {
    const char* name;
    BOOL recurring;
    LONG type;
    LONG interval;
    LONG mask;
    LONG instance;
    DWORD expected;
};

// Each weekday is one bit of the mask, so a pattern on several days has them joined with |.
constexpr LONG kMonday = 0x02;
constexpr LONG kFriday = 0x20;

// A weekly pattern's number is its interval, up to 4. A monthly weekday pattern's number is 8 +
// instance, so the first Monday is 9 and the last Friday, instance 5, is 13; it needs interval 1
// and a single weekday. The first row carries a complete weekly pattern to show that the recurring
// flag decides before the rest.
const PatternCase kPatterns[] = {
    {"NotRecurring", FALSE, olRecursWeekly, 1, kMonday, 0, RECURCHOICE_NONE},
    {"EveryWeek", TRUE, olRecursWeekly, 1, kMonday, 0, 1},
    {"EveryFourWeeks", TRUE, olRecursWeekly, 4, kMonday, 0, 4},
    {"EveryFiveWeeks", TRUE, olRecursWeekly, 5, kMonday, 0, RECURCHOICE_AS_LOADED},
    {"TwoWeekdays", TRUE, olRecursWeekly, 1, kMonday | kFriday, 0, RECURCHOICE_AS_LOADED},
    {"MonthlyEveryMonth", TRUE, olRecursMonthly, 1, 0, 0, 5},
    {"MonthlyEveryTwoMonths", TRUE, olRecursMonthly, 2, 0, 0, 6},
    {"MonthlyEverySixMonths", TRUE, olRecursMonthly, 6, 0, 0, 8},
    {"MonthlyEveryFourMonths", TRUE, olRecursMonthly, 4, 0, 0, RECURCHOICE_AS_LOADED},
    {"FirstMondayEveryMonth", TRUE, olRecursMonthNth, 1, kMonday, 1, 9},
    {"LastFridayEveryMonth", TRUE, olRecursMonthNth, 1, kFriday, 5, 13},
    {"SecondMondayEveryTwoMonths", TRUE, olRecursMonthNth, 2, kMonday, 2, RECURCHOICE_AS_LOADED},
    {"NthOnTwoWeekdays", TRUE, olRecursMonthNth, 1, kMonday | kFriday, 2, RECURCHOICE_AS_LOADED},
    {"Yearly", TRUE, olRecursYearly, 1, 0, 0, RECURCHOICE_YEARLY},
    {"Daily", TRUE, olRecursDaily, 1, 0, 0, RECURCHOICE_AS_LOADED},
    {"YearlyNth", TRUE, olRecursYearNth, 1, kMonday, 1, RECURCHOICE_AS_LOADED},
};

void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }

class RecurrenceMapping : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RecurrenceMapping, PatternShowsAsItsChoice) {
    const PatternCase& c = GetParam();
    CRecurrenceInfo p;
    p.recurring = c.recurring;
    p.type = c.type;
    p.interval = c.interval;
    p.dayOfWeekMask = c.mask;
    p.instance = c.instance;
    p.dayOfMonth = 14;
    p.monthOfYear = 3;
    EXPECT_EQ(MapRecurrenceToChoice(p), c.expected);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Patterns, RecurrenceMapping, ::testing::ValuesIn(kPatterns),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the tests of the list's texts open a device; mapping and writing patterns work without one.
class RecurrenceChoices : public ::testing::Test, protected dialogstest::DeviceFixture {
protected:
    void SetUp() override { OpenDevice(dialogstest::kScreens[0]); }
    void TearDown() override { CloseDevice(); }
};

// A choice that is not in the list gives an empty text, which the tests use to show that it is not
// offered.
std::u16string ChoiceText(const CRecurrenceChoiceList& list, DWORD value) {
    return std::u16string(list.GetText(value).c_str());
}

TEST_F(RecurrenceChoices, ListForATuesdayOffersItsOwnNthWeekday) {
    // Tuesday 14 March 2028: the second Tuesday of its month.
    const CRecurrenceChoiceList list(MakeDate(3, 14, 2028, 9, 0), FALSE);
    // One for "Once", four weekly, four monthly by day, one monthly by weekday and one yearly make
    // 11.
    ASSERT_EQ(list.GetCount(), 11);
    EXPECT_EQ(ChoiceText(list, 0), u"Once");
    EXPECT_EQ(ChoiceText(list, 1), u"Every Tuesday");
    EXPECT_EQ(ChoiceText(list, 3), u"Every 3 weeks on Tuesday");
    EXPECT_EQ(ChoiceText(list, 5), u"Day 14 of every month");
    EXPECT_EQ(ChoiceText(list, 8), u"Day 14 of every 6 months");
    EXPECT_EQ(ChoiceText(list, 10), u"The second Tuesday of every month");
    // Choice 9 is the first weekday of the month, and the 14th is a second one, so only choice 10
    // is offered.
    EXPECT_EQ(ChoiceText(list, 9), u"");
    EXPECT_EQ(ChoiceText(list, 14), u"Every year on March 14");
    EXPECT_EQ(ChoiceText(list, RECURCHOICE_AS_LOADED), u"");
}

TEST_F(RecurrenceChoices, OtherIsOfferedOnlyWhenAsked) {
    const CRecurrenceChoiceList list(MakeDate(3, 14, 2028, 9, 0), TRUE);
    ASSERT_EQ(list.GetCount(), 12);
    EXPECT_EQ(ChoiceText(list, RECURCHOICE_AS_LOADED), u"Other...");
    // "Other..." comes after all the regular choices.
    EXPECT_EQ(list.Table().back().value, RECURCHOICE_AS_LOADED);
}

struct NthCase {
    int day;
    DWORD expected;
};

// The number is 9 + (day - 1) / 7 in whole numbers: day 14 gives 9 + 1 = 10 and day 15 gives 11.
// Day 28 is still 12, the fourth, although it is also the last Tuesday of March 2028; only days 29
// to 31 give 13.
TEST(RecurrenceNthChoice, FollowsTheWeekOfTheMonth) {
    const NthCase cases[] = {{1, 9},   {7, 9},   {8, 10},  {14, 10}, {15, 11},
                             {21, 11}, {22, 12}, {28, 12}, {29, 13}, {31, 13}};
    for (const NthCase& c : cases)
        EXPECT_EQ(MonthNthChoiceFor(MakeDate(3, c.day, 2028, 0, 0)), c.expected) << "day " << c.day;
}

// Every writable choice, written for a start and read back, is the same
// choice again, recurring from the start's day for ever.
TEST(RecurrenceChoiceWrite, EveryChoiceMapsBack) {
    // The starts include days that not every month or year has, the 31st and 29 February, and
    // times of day that must not get into the pattern.
    const DATE starts[] = {MakeDate(3, 14, 2028, 9, 30), MakeDate(1, 31, 2029, 0, 0), MakeDate(2, 29, 2028, 23, 0)};
    for (const DATE start : starts) {
        for (DWORD choice = 0; choice <= RECURCHOICE_YEARLY; ++choice) {
            // Of the five weekday choices only the start's own can be checked: for 14 March that
            // is 10, and 9, 11, 12 and 13 are skipped.
            if (choice >= RECURCHOICE_MONTH_NTH && choice < RECURCHOICE_YEARLY && choice != MonthNthChoiceFor(start))
                continue;
            CRecurrenceInfo p;
            ASSERT_TRUE(ApplyRecurrenceChoice(choice, start, RecurrenceEnd::Never, p));
            EXPECT_EQ(MapRecurrenceToChoice(p), choice) << "choice " << choice << " start " << start;
            // An appointment that does not recur has no pattern start to check.
            if (choice == RECURCHOICE_NONE) continue;
            SYSTEMTIME day{};
            DateToSystemTime(start, day);
            EXPECT_EQ(p.patternStart.wYear, day.wYear);
            EXPECT_EQ(p.patternStart.wMonth, day.wMonth);
            EXPECT_EQ(p.patternStart.wDay, day.wDay);
            // The pattern starts at midnight of the start's day, even for the start at 23:00.
            EXPECT_EQ(p.patternStart.wHour, 0);
            EXPECT_NE(p.noEnd, 0);
        }
    }
}

// The same pattern is written three times without being cleared, so each call must overwrite what
// the last one left: the interval of 2 from the weekly choice has to be 1 again for choice 13.
TEST(RecurrenceChoiceWrite, WritesTheStartsWeekdayAndDay) {
    CRecurrenceInfo p;
    // Friday 31 March 2028.
    ASSERT_TRUE(ApplyRecurrenceChoice(2, MakeDate(3, 31, 2028, 8, 0), RecurrenceEnd::Never, p));
    EXPECT_EQ(p.type, olRecursWeekly);
    EXPECT_EQ(p.interval, 2);
    EXPECT_EQ(p.dayOfWeekMask, kFriday);
    ASSERT_TRUE(ApplyRecurrenceChoice(13, MakeDate(3, 31, 2028, 8, 0), RecurrenceEnd::Never, p));
    EXPECT_EQ(p.type, olRecursMonthNth);
    // The 31st is the fifth Friday of its month, as (31 - 1) / 7 + 1 = 5.
    EXPECT_EQ(p.instance, 5);
    EXPECT_EQ(p.interval, 1);
    EXPECT_EQ(p.dayOfWeekMask, kFriday);
    ASSERT_TRUE(ApplyRecurrenceChoice(14, MakeDate(3, 31, 2028, 8, 0), RecurrenceEnd::Never, p));
    EXPECT_EQ(p.type, olRecursYearly);
    EXPECT_EQ(p.dayOfMonth, 31);
    EXPECT_EQ(p.monthOfYear, 3);
}

// Each case ends in one way: noEnd set, a number of occurrences, or, with neither, an end date.
struct EndCase {
    const char* name;
    SHORT noEnd;
    LONG occurrences;
    WORD endYear;
};

// A pattern written again for a moved start keeps how it ends; a newly
// chosen one never ends.
TEST(RecurrenceChoiceWrite, KeepsOrDropsTheEnd) {
    const EndCase cases[] = {{"ByCount", 0, 10, 0}, {"ByDate", 0, 0, 2029}, {"Never", 1, 0, 0}};
    for (const EndCase& c : cases) {
        CRecurrenceInfo loaded;
        loaded.noEnd = c.noEnd;
        loaded.occurrences = c.occurrences;
        loaded.patternEnd.wYear = c.endYear;
        // Keep and Never each work on their own copy of the loaded pattern, so one result cannot
        // affect the other.
        CRecurrenceInfo kept = loaded;
        ASSERT_TRUE(ApplyRecurrenceChoice(1, MakeDate(3, 14, 2028, 9, 0), RecurrenceEnd::Keep, kept));
        EXPECT_EQ(kept.noEnd, c.noEnd) << c.name;
        EXPECT_EQ(kept.occurrences, c.occurrences) << c.name;
        EXPECT_EQ(kept.patternEnd.wYear, c.endYear) << c.name;
        CRecurrenceInfo fresh = loaded;
        ASSERT_TRUE(ApplyRecurrenceChoice(1, MakeDate(3, 14, 2028, 9, 0), RecurrenceEnd::Never, fresh));
        EXPECT_NE(fresh.noEnd, 0) << c.name;
        // Setting noEnd is not enough: the 10 occurrences of the first case must be cleared as
        // well.
        EXPECT_EQ(fresh.occurrences, 0) << c.name;
    }
}

// There is no pattern to write for this choice, so the call fails and must leave the caller's
// pattern alone. Daily serves as the trace, since it belongs to no regular choice.
TEST(RecurrenceChoiceWrite, RefusesTheLoadedPatternsChoice) {
    CRecurrenceInfo p;
    p.type = olRecursDaily;
    EXPECT_FALSE(ApplyRecurrenceChoice(RECURCHOICE_AS_LOADED, MakeDate(3, 14, 2028, 9, 0), RecurrenceEnd::Never, p));
    EXPECT_EQ(p.type, olRecursDaily);
}

}  // namespace
