/*
 * Works out the days of a recurrence pattern with whole day numbers. One walker, ForEachUnbounded,
 * yields the days of each pattern type in ascending order to a callback that can stop it. ForEach
 * adds the pattern's end, and the counting and searching methods are small callbacks over one of
 * these two. NormaliseEnd uses the counting to bring occurrences and endDay in step; ForEach and
 * LastDay rely on that, so a bounded rule must be normalised before they are used.
 */
#include "pim/store/RecurrenceRule.h"

#include <algorithm>

#include "pim/store/PimTime.h"

namespace pal::pim {

namespace {

// Patterns stop at the end of the store's calendar (31 December 4500).
std::int64_t LastCalendarDay() { return DayOf(LastDateTicks()); }

// With mask 0 and a start on a Tuesday (weekday 2) this gives 1 << 2 = 4, a mask of that one day.
int MaskOrWeekday(int mask, std::int64_t startDay) { return mask ? mask : (1 << WeekdayOfDay(startDay)); }

// The instance-th day of `month` whose weekday is in `mask` (5 = the last).
std::optional<std::int64_t> NthWeekdayOfMonth(int year, int month, int mask, int instance) {
    const std::int64_t first = DayOfCivil(year, month, 1);
    const int days = DaysInMonthOf(year, month);
    if (instance < 1) instance = 1;  // a pattern whose instance is not set yet
    if (instance >= 5) {
        // Walking back from the month's end finds the last match whether the month has four or
        // five of that weekday.
        for (int d = days - 1; d >= 0; --d) {
            if (mask & (1 << WeekdayOfDay(first + d))) return first + d;
        }
        return std::nullopt;
    }
    int seen = 0;
    for (int d = 0; d < days; ++d) {
        if (mask & (1 << WeekdayOfDay(first + d))) {
            // Matches are counted over the whole mask, not per weekday: mask 62 (Monday to Friday)
            // with instance 1 gives the month's first working day, the 3rd when the month begins
            // on a Saturday.
            if (++seen == instance) return first + d;
        }
    }
    return std::nullopt;
}

// Day 31 gives 30 in April, so a short month still has its day instead of being left out.
std::int64_t ClampedDay(int year, int month, int day) {
    return DayOfCivil(year, month, std::min(day, DaysInMonthOf(year, month)));
}

}  // namespace

bool IsValidRecurrenceType(int type) {
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 5 || type == 6;
}

// Zero is accepted in each numeric field because the expander reads it as "not set" and falls back
// to a default or to the start day.
bool IsValidRule(const RecurrenceRule& r) {
    if (!IsValidRecurrenceType(static_cast<int>(r.type))) return false;
    if (r.interval < 0 || r.interval > 999) return false;
    if (r.dayOfWeekMask < 0 || r.dayOfWeekMask > 127) return false;
    if (r.dayOfMonth < 0 || r.dayOfMonth > 31) return false;
    if (r.instance < 0 || r.instance > 5) return false;
    if (r.monthOfYear < 0 || r.monthOfYear > 12) return false;
    if (r.startDay < 0 || r.startDay > LastCalendarDay()) return false;
    if (r.occurrences < 0 || r.occurrences > kMaxOccurrences) return false;
    return true;
}

void RecurrenceExpander::ForEachUnbounded(std::int64_t fromDay, std::int64_t untilDay,
                                          const std::function<bool(std::int64_t)>& each) const {
    const RecurrenceRule& r = rule_;
    const std::int64_t start = r.startDay;
    untilDay = std::min(untilDay, LastCalendarDay());
    // From here on fromDay is not before the start, which keeps the step counts below from going
    // negative.
    fromDay = std::max(fromDay, start);
    if (fromDay > untilDay) return;
    const CivilDay s = CivilOfDay(start);
    const int interval = std::max(1, r.interval);
    switch (r.type) {
        case RecurrenceType::Daily: {
            if (r.interval < 1) {
                const int mask = r.dayOfWeekMask ? r.dayOfWeekMask : 127;
                for (std::int64_t d = fromDay; d <= untilDay; ++d) {
                    if ((mask & (1 << WeekdayOfDay(d))) && !each(d)) return;
                }
                return;
            }
            // Rounds up to the first step on or after fromDay: start 100, interval 3 and fromDay
            // 104 give k = (4 + 2) / 3 = 2, so the walk begins at day 106.
            std::int64_t k = (fromDay - start + interval - 1) / interval;
            for (std::int64_t d = start + k * interval; d <= untilDay; d += interval) {
                if (!each(d)) return;
            }
            return;
        }
        case RecurrenceType::Weekly: {
            const int mask = MaskOrWeekday(r.dayOfWeekMask, start);
            const std::int64_t week0 = start - WeekdayOfDay(start);  // the Sunday of the start's week
            std::int64_t w = (fromDay - week0) / 7;
            // Moves w up to a multiple of the interval: with interval 2, week 3 becomes 4. The
            // outer remainder leaves week 4 where it is, since (2 - 0) % 2 is 0.
            w += (interval - w % interval) % interval;
            for (std::int64_t sunday = week0 + w * 7; sunday <= untilDay; sunday += 7LL * interval) {
                for (int wd = 0; wd < 7; ++wd) {
                    const std::int64_t d = sunday + wd;
                    // The first week can hold days before fromDay, and even before the pattern's
                    // start; they are passed over here.
                    if (d < fromDay || !(mask & (1 << wd))) continue;
                    if (d > untilDay) return;
                    if (!each(d)) return;
                }
            }
            return;
        }
        case RecurrenceType::Monthly:
        case RecurrenceType::MonthNth: {
            const CivilDay f = CivilOfDay(fromDay);
            std::int64_t m = (static_cast<std::int64_t>(f.year) - s.year) * 12 + (f.month - s.month);
            m += (interval - m % interval) % interval;
            for (;; m += interval) {
                // Months counted from January of the start's year: a start in November with m = 3
                // gives 10 + 3 = 13, which is February of the next year.
                const std::int64_t total = s.month - 1 + m;
                const int year = static_cast<int>(s.year + total / 12);
                const int month = static_cast<int>(total % 12 + 1);
                // This test ends the loop even when months yield no day, so it must come before
                // the continue below.
                if (DayOfCivil(year, month, 1) > untilDay) return;
                std::optional<std::int64_t> d;
                if (r.type == RecurrenceType::Monthly) {
                    d = ClampedDay(year, month, r.dayOfMonth ? r.dayOfMonth : s.day);
                } else {
                    d = NthWeekdayOfMonth(year, month, MaskOrWeekday(r.dayOfWeekMask, start), r.instance);
                }
                // A day before fromDay is dropped, not moved: a start on the 20th with dayOfMonth
                // 5 has no day in its first month.
                if (!d || *d < fromDay) continue;
                if (*d > untilDay) return;
                if (!each(*d)) return;
            }
        }
        case RecurrenceType::Yearly:
        case RecurrenceType::YearNth: {
            const CivilDay f = CivilOfDay(fromDay);
            const int month = r.monthOfYear ? r.monthOfYear : s.month;
            std::int64_t y = f.year - s.year;
            if (y < 0) y = 0;
            y += (interval - y % interval) % interval;
            for (;; y += interval) {
                const int year = static_cast<int>(s.year + y);
                if (DayOfCivil(year, 1, 1) > untilDay) return;
                std::optional<std::int64_t> d;
                if (r.type == RecurrenceType::Yearly) {
                    // A pattern for 29 February gives 28 February in common years.
                    d = ClampedDay(year, month, r.dayOfMonth ? r.dayOfMonth : s.day);
                } else {
                    d = NthWeekdayOfMonth(year, month, MaskOrWeekday(r.dayOfWeekMask, start), r.instance);
                }
                if (!d || *d < fromDay) continue;
                if (*d > untilDay) return;
                if (!each(*d)) return;
            }
        }
    }
}

void RecurrenceExpander::ForEach(std::int64_t fromDay, std::int64_t untilDay,
                                 const std::function<bool(std::int64_t)>& each) const {
    if (rule_.end != RecurrenceEnd::Never) {
        // Both forms of a bounded end are kept in step, so the last day bounds it.
        if (rule_.occurrences < 1) return;
        // Only the day limits the walk; the occurrences are not counted here.
        untilDay = std::min(untilDay, rule_.endDay);
    }
    ForEachUnbounded(fromDay, untilDay, each);
}

// Walks from the start each time, so the cost grows with n. Nothing is returned when the calendar
// ends before the n-th day.
std::optional<std::int64_t> RecurrenceExpander::NthDay(int n) const {
    if (n < 1) return std::nullopt;
    std::optional<std::int64_t> found;
    int seen = 0;
    ForEachUnbounded(rule_.startDay, LastCalendarDay(), [&](std::int64_t d) {
        if (++seen == n) {
            found = d;
            return false;
        }
        return true;
    });
    return found;
}

int RecurrenceExpander::CountThrough(std::int64_t day, int limit) const {
    int count = 0;
    // The count is raised before the test, so the walk stops with count equal to limit. A day
    // before the start gives 0.
    ForEachUnbounded(rule_.startDay, day, [&](std::int64_t) { return ++count < limit; });
    return count;
}

std::optional<std::int64_t> RecurrenceExpander::NextAfter(std::int64_t day) const {
    std::optional<std::int64_t> found;
    // Starting one day later makes the search strict, and going through ForEach keeps it within
    // the pattern's end.
    ForEach(day + 1, LastCalendarDay(), [&](std::int64_t d) {
        found = d;
        return false;
    });
    return found;
}

std::optional<std::int64_t> RecurrenceExpander::LastDay() const {
    if (rule_.end == RecurrenceEnd::Never || rule_.occurrences < 1) return std::nullopt;
    // The count is kept in step with the end date, so the last day is the
    // count's day.
    return NthDay(rule_.occurrences);
}

void NormaliseEnd(RecurrenceRule& rule) {
    // The expander holds a copy of the rule, so the changes below do not reach it. That does no
    // harm, as NthDay and CountThrough ignore the end.
    RecurrenceExpander expander(rule);
    switch (rule.end) {
        case RecurrenceEnd::Never:
            rule.occurrences = 0;
            rule.endDay = 0;
            return;
        case RecurrenceEnd::AfterCount: {
            rule.occurrences = std::clamp(rule.occurrences, 1, kMaxOccurrences);
            auto last = expander.NthDay(rule.occurrences);
            if (!last) {
                // Fewer days than asked before the calendar ends: the count is
                // what there is.
                rule.occurrences = expander.CountThrough(LastCalendarDay(), kMaxOccurrences);
                last = expander.NthDay(rule.occurrences);
            }
            // A pattern without any day has count 0 by now, for which NthDay finds nothing, so the
            // end falls back to the start day.
            rule.endDay = last.value_or(rule.startDay);
            return;
        }
        case RecurrenceEnd::ByDate:
            // An end date before the start is raised to the start. The clamp needs a start day
            // within the calendar, which IsValidRule checks.
            rule.endDay = std::clamp(rule.endDay, rule.startDay, LastCalendarDay());
            rule.occurrences = expander.CountThrough(rule.endDay, kMaxOccurrences);
            return;
    }
}

}  // namespace pal::pim
