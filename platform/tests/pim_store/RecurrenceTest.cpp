// Recurrence patterns: the days each type gives, the two forms of a bounded
// end kept in step, expansion into a window with changed, moved and deleted
// exceptions, and the occurrence a day holds. The expansions are checked
// against golden files, one per query kind.
#include <gtest/gtest.h>

#include <sstream>

#include "GoldenFile.h"
#include "pim/store/Occurrences.h"
#include "pim/store/PimTime.h"
#include "pim/store/RecurrenceRule.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::pim;

std::int64_t Day(int y, int m, int d) { return DayOfCivil(y, m, d); }
LocalTicks At(int y, int m, int d, int h = 0, int mi = 0) {
    // The 60LL makes the minute count 64 bits wide before it is scaled to ticks. For 14:30 it is
    // 14 * 60 + 30 = 870 minutes after the start of the day.
    return StartOfDay(Day(y, m, d)) + (h * 60LL + mi) * kTicksPerMinute;
}
std::string Iso(LocalTicks t) { return FormatIsoLocal(t); }
std::string IsoDay(std::int64_t day) { return FormatIsoLocal(StartOfDay(day), true); }

// Builds a rule from positional fields; callers pass 0 for those their type doesn't use. Only the
// end that matches the end kind needs a value, a count for AfterCount or a day for ByDate, because
// the other one is derived from it.
RecurrenceRule Rule(RecurrenceType type, int interval, int mask, int dom, int instance, int month, std::int64_t start,
                    RecurrenceEnd end = RecurrenceEnd::Never, int count = 0, std::int64_t endDay = 0) {
    RecurrenceRule r;
    r.type = type;
    r.interval = interval;
    r.dayOfWeekMask = mask;
    r.dayOfMonth = dom;
    r.instance = instance;
    r.monthOfYear = month;
    r.startDay = start;
    r.end = end;
    r.occurrences = count;
    r.endDay = endDay;
    // Has to come last: deriving the count from the end day, or the end day from the count, needs
    // the start and the whole pattern.
    NormaliseEnd(r);
    return r;
}

// One bit for each weekday, so days combine with |. The 62 used in the cases below is 2 + 4 + 8 +
// 16 + 32, Monday to Friday.
constexpr int kSun = 1, kMon = 2, kTue = 4, kWed = 8, kThu = 16, kFri = 32, kSat = 64;

// The range from..until limits only what the test lists. Where the series itself ends is part of
// the rule, so a range may reach well past it.
struct PatternCase {
    const char* name;
    RecurrenceRule rule;
    std::int64_t from;
    std::int64_t until;  // inclusive
};

// Both the golden listing and the count/end-date test walk these cases. Their names and order go
// into the golden text, so adding, renaming or moving a case changes the expected file as well.
std::vector<PatternCase> PatternCases() {
    using T = RecurrenceType;
    using E = RecurrenceEnd;
    // The bounded cases can be worked out by hand. Monday, Wednesday and Friday seven times from
    // Wednesday 7 January gives 7, 9, 12, 14, 16, 19 and 21 January. Every second Tuesday from 6
    // January gives 6 and 20 January, 3 and 17 February and 3 March; the next, 17 March, is past
    // the end date of 10 March. For the Nth types, instance 5 means the last such day of the
    // month.
    return {
        {"daily every 2 days", Rule(T::Daily, 2, 0, 0, 0, 0, Day(2026, 1, 1)), Day(2026, 1, 1), Day(2026, 1, 12)},
        {"daily interval 0: the mask's days", Rule(T::Daily, 0, 62, 0, 0, 0, Day(2026, 1, 1)), Day(2026, 1, 1),
         Day(2026, 1, 12)},
        {"weekly Mon Wed Fri, 7 times",
         Rule(T::Weekly, 1, kMon | kWed | kFri, 0, 0, 0, Day(2026, 1, 7), E::AfterCount, 7), Day(2026, 1, 1),
         Day(2026, 2, 28)},
        {"every second Tuesday until 10 March",
         Rule(T::Weekly, 2, kTue, 0, 0, 0, Day(2026, 1, 6), E::ByDate, 0, Day(2026, 3, 10)), Day(2026, 1, 1),
         Day(2026, 4, 30)},
        {"weekly mask 0: the start's weekday", Rule(T::Weekly, 1, 0, 0, 0, 0, Day(2026, 1, 8)), Day(2026, 1, 1),
         Day(2026, 1, 31)},
        {"weekend days, weeks from Sunday", Rule(T::Weekly, 3, kSat | kSun, 0, 0, 0, Day(2026, 1, 3)), Day(2026, 1, 1),
         Day(2026, 2, 28)},
        {"monthly on the 31st (short months: their last day)", Rule(T::Monthly, 1, 0, 31, 0, 0, Day(2026, 1, 31)),
         Day(2026, 1, 1), Day(2026, 6, 30)},
        {"every third month on the 15th", Rule(T::Monthly, 3, 0, 15, 0, 0, Day(2026, 2, 15)), Day(2026, 1, 1),
         Day(2027, 1, 31)},
        {"second Tuesday of the month", Rule(T::MonthNth, 1, kTue, 0, 2, 0, Day(2026, 1, 1)), Day(2026, 1, 1),
         Day(2026, 5, 31)},
        {"last Friday, every second month", Rule(T::MonthNth, 2, kFri, 0, 5, 0, Day(2026, 1, 1)), Day(2026, 1, 1),
         Day(2026, 12, 31)},
        {"first weekday of the month", Rule(T::MonthNth, 1, 62, 0, 1, 0, Day(2026, 1, 1)), Day(2026, 1, 1),
         Day(2026, 6, 30)},
        {"yearly on 29 February", Rule(T::Yearly, 1, 0, 29, 0, 2, Day(2024, 2, 29)), Day(2024, 1, 1),
         Day(2029, 12, 31)},
        {"fourth Thursday of November, 3 times", Rule(T::YearNth, 1, kThu, 0, 4, 11, Day(2025, 1, 1), E::AfterCount, 3),
         Day(2025, 1, 1), Day(2030, 12, 31)},
        {"end date before the first day",
         Rule(T::Weekly, 1, kMon, 0, 0, 0, Day(2026, 1, 6), E::ByDate, 0, Day(2026, 1, 5)), Day(2026, 1, 1),
         Day(2026, 2, 1)},
    };
}

TEST(RecurrencePatterns, DaysOfEachTypeAndTheirEnds) {
    std::ostringstream out;
    for (const PatternCase& c : PatternCases()) {
        out << "# " << c.name << "\n";
        // Every case has to be a valid rule, including the one whose end date lies before its
        // start: that is an empty series, not a malformed one.
        ASSERT_TRUE(IsValidRule(c.rule)) << c.name;
        RecurrenceExpander expander(c.rule);
        // Prints the values as they are after NormaliseEnd, so the golden text covers the derived
        // count too, not just the one a case passed in.
        out << "end kind " << static_cast<int>(c.rule.end) << ", occurrences " << c.rule.occurrences;
        // The last day is optional, and the line simply leaves it out when the expander has none
        // to give.
        if (auto last = expander.LastDay()) out << ", last " << IsoDay(*last);
        out << "\n";
        expander.ForEach(c.from, c.until, [&](std::int64_t d) {
            // The index is the weekday number with Sunday as 0, the same order as the bits of the
            // mask.
            static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
            out << "  " << IsoDay(d) << " " << kDays[WeekdayOfDay(d)] << "\n";
            return true;
        });
    }
    EXPECT_TRUE(pal::testing::MatchesGoldenText(out.str(), "platform/tests/pim_store/golden/pattern_days.txt"));
}

TEST(RecurrencePatterns, CountAndEndDateStayInStep) {
    // A count gives the last day; that day as an end date gives the count back.
    for (const PatternCase& c : PatternCases()) {
        if (c.rule.end != RecurrenceEnd::AfterCount) continue;
        // The copy already carries the end day derived from its count, so changing the kind and
        // normalising again recounts from that day. The fourth Thursday of November three times
        // from 2025 ends on 25 November 2027, and counting up to that day must give 3 again.
        RecurrenceRule byDate = c.rule;
        byDate.end = RecurrenceEnd::ByDate;
        NormaliseEnd(byDate);
        EXPECT_EQ(byDate.occurrences, c.rule.occurrences) << c.name;
        EXPECT_EQ(byDate.endDay, c.rule.endDay) << c.name;
    }
    // An end date between occurrences counts those before it.
    RecurrenceRule r =
        Rule(RecurrenceType::Daily, 7, 0, 0, 0, 0, Day(2026, 1, 1), RecurrenceEnd::ByDate, 0, Day(2026, 1, 20));
    // Every 7 days from 1 January gives 1, 8 and 15 January; 22 January is past the end date of
    // the 20th. So the count is 3, and the last day is the 15th rather than the end date itself.
    EXPECT_EQ(r.occurrences, 3);
    EXPECT_EQ(RecurrenceExpander(r).LastDay(), Day(2026, 1, 15));
    // NextAfter looks strictly after the given day and respects the end: nothing follows the 15th.
    EXPECT_EQ(RecurrenceExpander(r).NextAfter(Day(2026, 1, 15)), std::nullopt);
    // The given day need not belong to the pattern: from 2 January the next one is the 8th.
    EXPECT_EQ(RecurrenceExpander(r).NextAfter(Day(2026, 1, 2)), Day(2026, 1, 8));
}

TEST(RecurrencePatterns, FieldsOutOfRangeAreRefused) {
    RecurrenceRule r = Rule(RecurrenceType::Weekly, 1, kMon, 0, 0, 0, Day(2026, 1, 5));
    // The base rule must pass first, or the refusals below would prove nothing about the single
    // field each of them changes.
    ASSERT_TRUE(IsValidRule(r));
    // Applies one change to a fresh copy of r, so no bad value carries over into the next check.
    auto with = [&](auto change) {
        RecurrenceRule x = r;
        change(x);
        return IsValidRule(x);
    };
    EXPECT_FALSE(with([](RecurrenceRule& x) { x.type = static_cast<RecurrenceType>(4); }));
    EXPECT_FALSE(with([](RecurrenceRule& x) { x.interval = 1000; }));
    // This value and the three after it lie just past what the field can mean: 128 is the bit
    // above Saturday's 64, no month has 32 days, no year has 13 months, and instance 5 already
    // stands for the last one.
    EXPECT_FALSE(with([](RecurrenceRule& x) { x.dayOfWeekMask = 128; }));
    EXPECT_FALSE(with([](RecurrenceRule& x) { x.dayOfMonth = 32; }));
    EXPECT_FALSE(with([](RecurrenceRule& x) { x.monthOfYear = 13; }));
    EXPECT_FALSE(with([](RecurrenceRule& x) { x.instance = 6; }));
    EXPECT_FALSE(with([](RecurrenceRule& x) { x.startDay = DayOfCivil(4501, 1, 1); }));
}

// A weekly Monday 09:00-10:00 series with exceptions of every kind.
struct SeriesFixture {
    SeriesTimes series;
    std::vector<AppointmentException> exceptions;
    SeriesFixture() {
        // Eight Mondays: 5, 12, 19 and 26 January, then 2, 9, 16 and 23 February. Exceptions don't
        // change the count: the deleted 12 January still uses up one of the eight, so the series
        // ends on 23 February.
        series.rule = Rule(RecurrenceType::Weekly, 1, kMon, 0, 0, 0, Day(2026, 1, 5), RecurrenceEnd::AfterCount, 8);
        series.start = At(2026, 1, 5, 9);
        series.duration = 60 * kTicksPerMinute;
        AppointmentException deleted;
        // An exception is tied to its occurrence by the start the pattern would give, 09:00 on
        // that Monday, not by the time it has been changed to.
        deleted.originalStart = At(2026, 1, 12, 9);
        deleted.deleted = true;
        AppointmentException subject;
        subject.originalStart = At(2026, 1, 19, 9);
        // Only the subject is set; the times stay those of the series, 09:00 to 10:00.
        subject.subject = u"Changed subject";
        AppointmentException moved;  // from Monday 26 January to Wednesday 4 February
        moved.originalStart = At(2026, 1, 26, 9);
        // Both ends are given, so the length changes as well, from one hour to two and a half. The
        // new day lies beyond the next pattern day, 2 February, so this occurrence also changes
        // its place in the order.
        moved.start = At(2026, 2, 4, 14);
        moved.end = At(2026, 2, 4, 16, 30);
        AppointmentException longer;  // 2 February ends at 12:00
        longer.originalStart = At(2026, 2, 2, 9);
        // The start is left unset and stays 09:00; only the end moves, which makes this occurrence
        // three hours long.
        longer.end = At(2026, 2, 2, 12);
        exceptions = {deleted, subject, moved, longer};
    }
};

TEST(SeriesOccurrences, WindowsWithChangedMovedAndDeletedExceptions) {
    SeriesFixture f;
    struct Window {
        const char* name;
        LocalTicks from, until;
    };
    // Windows are half-open. 08:00-09:00 and 10:00-11:00 only touch the 09:00-10:00 occurrence of
    // 5 January, while the single second from 09:59:59 overlaps it. The window 11:00-11:30 on 2
    // February lies after the pattern's normal end and meets that occurrence only through its
    // longer exception.
    const Window windows[] = {
        {"the whole series", At(2026, 1, 1), At(2026, 4, 1)},
        {"January only: the moved one has left it", At(2026, 1, 1), At(2026, 2, 1)},
        {"the week of 2 February: the moved one came in", At(2026, 2, 1), At(2026, 2, 8)},
        {"ending exactly at an occurrence's start", At(2026, 1, 5, 8), At(2026, 1, 5, 9)},
        {"starting exactly at an occurrence's end", At(2026, 1, 5, 10), At(2026, 1, 5, 11)},
        {"one second of it", At(2026, 1, 5, 9, 59) + 59 * kTicksPerSecond, At(2026, 1, 5, 10)},
        {"inside the longer exception", At(2026, 2, 2, 11), At(2026, 2, 2, 11, 30)},
        {"after the count's end", At(2026, 3, 1), At(2026, 12, 31)},
    };
    std::ostringstream out;
    for (const Window& w : windows) {
        out << "# " << w.name << " [" << Iso(w.from) << ", " << Iso(w.until) << ")\n";
        for (const Occurrence& o : ExpandSeries(f.series, f.exceptions, w.from, w.until)) {
            // Prints the pattern start beside the real one, so a moved occurrence can be
            // recognised: the one at 14:00 on 4 February belongs to 26 January 09:00.
            out << "  " << Iso(o.start) << " - " << Iso(o.end) << " (pattern " << Iso(o.originalStart) << ")";
            if (o.exception) out << " exception";
            // The subject needs its own test, because an exception that only changes times has
            // none.
            if (o.exception && o.exception->subject) out << " \"" << pal::ToUtf8(*o.exception->subject) << "\"";
            out << "\n";
        }
    }
    EXPECT_TRUE(pal::testing::MatchesGoldenText(out.str(), "platform/tests/pim_store/golden/series_windows.txt"));
}

// The lookup goes by the day an occurrence really starts on once the exceptions are applied.
// Monday 26 January therefore holds nothing, while 4 February, a Wednesday the pattern never
// gives, holds one.
TEST(SeriesOccurrences, TheOccurrenceOfADayByItsStartDay) {
    SeriesFixture f;
    struct Case {
        std::int64_t day;
        std::optional<LocalTicks> start;  // none: the day has no occurrence
    };
    const Case cases[] = {
        {Day(2026, 1, 5), At(2026, 1, 5, 9)},    // the first
        {Day(2026, 1, 6), std::nullopt},         // no pattern day
        {Day(2026, 1, 12), std::nullopt},        // deleted
        {Day(2026, 1, 19), At(2026, 1, 19, 9)},  // changed in place
        {Day(2026, 1, 26), std::nullopt},        // moved away
        {Day(2026, 2, 4), At(2026, 2, 4, 14)},   // moved here
        {Day(2026, 2, 23), At(2026, 2, 23, 9)},  // the eighth, the last
        {Day(2026, 3, 2), std::nullopt},         // after the count
    };
    for (const Case& c : cases) {
        auto o = OccurrenceOnDay(f.series, f.exceptions, c.day);
        // Stops unless both sides agree on whether there is an occurrence, so c.start has a value
        // whenever o does.
        ASSERT_EQ(o.has_value(), c.start.has_value()) << IsoDay(c.day);
        if (o) {
            EXPECT_EQ(Iso(o->start), Iso(*c.start)) << IsoDay(c.day);
        }
    }
}

TEST(PimTimes, OleDatesAndTicksAgreeWithThePlatformsArithmetic) {
    // OLE dates count days from 30 December 1899, which makes 1 January 2026 day 46023; six hours
    // add a quarter of a day.
    EXPECT_EQ(OleDateOf(At(2026, 1, 1)), 46023.0);
    EXPECT_EQ(OleDateOf(NoDateTicks()), kDateNone);
    EXPECT_EQ(OleDateOf(At(2026, 1, 1, 6)), 46023.25);
    // Rounded to the nearest second, as VariantTimeToSystemTime does.
    EXPECT_EQ(TicksOfOleDate(46023.25 + 0.4 / 86400), At(2026, 1, 1, 6));
    // 0.6 / 86400 of a day is 0.6 seconds, which rounds up to 06:00:01; the 0.4 seconds above
    // round down to 06:00:00.
    EXPECT_EQ(TicksOfOleDate(46023.25 + 0.6 / 86400), At(2026, 1, 1, 6) + kTicksPerSecond);
    // Most times of day have no exact binary fraction, 23:59 for example, so the way back depends
    // on the rounding to whole seconds.
    for (LocalTicks t : {At(1900, 3, 1), At(2000, 2, 29, 23, 59), At(2999, 12, 31, 12, 30) + 17 * kTicksPerSecond}) {
        EXPECT_EQ(TicksOfOleDate(OleDateOf(t)), t) << Iso(t);
    }
    // The parser checks the calendar as well as the form: 2026 is no leap year, a month needs two
    // digits, and hour 25 doesn't exist.
    EXPECT_EQ(ParseIsoLocal("2026-02-29"), std::nullopt);
    EXPECT_EQ(ParseIsoLocal("2026-2-01"), std::nullopt);
    EXPECT_EQ(ParseIsoLocal("2026-02-01T25:00"), std::nullopt);
    EXPECT_EQ(ParseIsoLocal("2026-02-01T10:30"), At(2026, 2, 1, 10, 30));
    EXPECT_EQ(FormatIsoLocal(At(2026, 2, 1), true), "2026-02-01");
}

}  // namespace
