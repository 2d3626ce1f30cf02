// A recurrence pattern of an appointment or task, and the days it gives.
//
// Days are day numbers (days since 1 January 1601, PimTime.h). A pattern
// gives days from its start day on, by type:
//   Daily (0)     every `interval` days; with interval 0, every day whose
//                 weekday is in dayOfWeekMask (all days with mask 0);
//   Weekly (1)    the days of dayOfWeekMask (bit 0 Sunday .. bit 6 Saturday;
//                 0 means the start's weekday) of every `interval`-th week,
//                 weeks starting on Sunday, counted from the start's week;
//   Monthly (2)   day dayOfMonth (1..31; the month's last day when it is
//                 shorter; 0 means the start's day) of every `interval`-th
//                 month from the start's month;
//   MonthNth (3)  the instance-th (1..4, 5 = last; 0 counts as 1) day of the month whose
//                 weekday is in dayOfWeekMask, every `interval`-th month;
//   Yearly (5)    day dayOfMonth of month monthOfYear (1..12; 0 means the
//                 start's month) every `interval`-th year (interval 0 = 1);
//   YearNth (6)   the instance-th day of dayOfWeekMask in month monthOfYear.
// It ends never, after `occurrences` days, or on endDay (the last day that
// may have one); the store keeps both forms of a bounded pattern in step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace pal::pim {

enum class RecurrenceType : int { Daily = 0, Weekly = 1, Monthly = 2, MonthNth = 3, Yearly = 5, YearNth = 6 };
enum class RecurrenceEnd : int { Never = 0, AfterCount = 1, ByDate = 2 };

struct RecurrenceRule {
    RecurrenceType type = RecurrenceType::Weekly;
    int interval = 1;       // 0..999
    int dayOfWeekMask = 0;  // 0..127
    int dayOfMonth = 0;     // 0..31
    int instance = 0;       // 0..5
    int monthOfYear = 0;    // 0..12
    std::int64_t startDay = 0;
    RecurrenceEnd end = RecurrenceEnd::Never;
    int occurrences = 0;      // AfterCount: the count; ByDate: the count up to endDay
    std::int64_t endDay = 0;  // ByDate: the last day; AfterCount: the count's last day

    bool operator==(const RecurrenceRule&) const = default;
};

// Whether every field is in its range (the type one of the six).
bool IsValidRule(const RecurrenceRule& rule);
bool IsValidRecurrenceType(int type);

class RecurrenceExpander {
public:
    explicit RecurrenceExpander(const RecurrenceRule& rule) : rule_(rule) {}

    // Calls `each` with the days of the pattern from `fromDay` on, in order,
    // until it returns false, the pattern ends, or `untilDay` is passed.
    void ForEach(std::int64_t fromDay, std::int64_t untilDay, const std::function<bool(std::int64_t)>& each) const;
    // The n-th day of the pattern (1 = the first), ignoring its end.
    std::optional<std::int64_t> NthDay(int n) const;
    // How many days the pattern gives from its start through `day`, ignoring
    // its end (counting stops at `limit`).
    int CountThrough(std::int64_t day, int limit) const;
    // The first day of the pattern after `day` (within its end), if any.
    std::optional<std::int64_t> NextAfter(std::int64_t day) const;
    // The last day of the pattern, for a pattern that ends.
    std::optional<std::int64_t> LastDay() const;

private:
    // The same, ignoring the end.
    void ForEachUnbounded(std::int64_t fromDay, std::int64_t untilDay,
                          const std::function<bool(std::int64_t)>& each) const;

    RecurrenceRule rule_;
};

// Brings the two forms of a bounded pattern's end in step: a count gives its
// last day, a date its count (at least 1 when the date is on or after the
// start). A pattern without any day is left with count 0.
void NormaliseEnd(RecurrenceRule& rule);

// The largest count a pattern may have, and the last day a pattern reaches.
constexpr int kMaxOccurrences = 999999;

}  // namespace pal::pim
