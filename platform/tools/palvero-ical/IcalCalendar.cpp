/*
 * Writes appointments as iCalendar text. WriteCalendar frames the output and folds the lines that
 * EventLines builds for each appointment; the helpers append unfolded lines to one shared vector,
 * so the order of their calls is the order in the file. For a series, EventLines moves the start
 * to the first real occurrence, adds the rule from RecurrenceRuleValue, excludes the changed days
 * and then writes each remaining change as a separate event.
 */
#include "IcalCalendar.h"

#include <algorithm>
#include <cstdio>

#include "IcalText.h"

namespace pal::ical {

namespace {

// Indexed by the bit number of a day-of-week mask, bit 0 being Sunday; the order must not change.
constexpr const char* kWeekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Lists the days of the mask from Sunday on, each with the prefix: mask 62 gives "MO,TU,WE,TH,FR",
// and mask 16 with prefix "-1" gives "-1TH".
std::string Weekdays(int mask, const std::string& prefix = "") {
    std::string out;
    for (int d = 0; d < 7; ++d) {
        if (!(mask & (1 << d))) continue;
        if (!out.empty()) out += ',';
        out += prefix + kWeekdays[d];
    }
    return out;
}

// A mask of 0 would leave BYDAY without a value, so the weekday of the start day stands in.
int MaskOrStartWeekday(const pim::RecurrenceRule& r) {
    return r.dayOfWeekMask ? r.dayOfWeekMask : 1 << pim::WeekdayOfDay(r.startDay);
}

// The instance-th of the mask's weekdays in a month (5 = the last).
std::string NthWeekday(const pim::RecurrenceRule& r) {
    const int mask = MaskOrStartWeekday(r);
    // iCalendar counts from the end with negative numbers, so 5 and above become -1; anything
    // below 1 is taken as the first.
    const int instance = r.instance >= 5 ? -1 : r.instance < 1 ? 1 : r.instance;
    // One weekday reads best as "BYDAY=-1TH"; several need a set position.
    if ((mask & (mask - 1)) == 0) return "BYDAY=" + Weekdays(mask, std::to_string(instance));
    // The set position picks from all the days together: mask 62 with instance 5 gives the month's
    // last working day, where a -1 before each weekday would name five days.
    return "BYDAY=" + Weekdays(mask) + ";BYSETPOS=" + std::to_string(instance);
}

// Day `day` of the month, or its last day when the month is shorter.
std::string MonthDay(int day) {
    // Each month has these days, so no fallback is needed.
    if (day <= 28) return "BYMONTHDAY=" + std::to_string(day);
    if (day == 31) return "BYMONTHDAY=-1";
    std::string days;
    // Lists each day from 28 up and takes the last that exists: day 30 gives "28,29,30", which
    // picks 30 in April and 28 in a February of 28 days.
    for (int d = 28; d <= day; ++d) days += (days.empty() ? "" : ",") + std::to_string(d);
    return "BYMONTHDAY=" + days + ";BYSETPOS=-1";
}

// An interval of 1 is the default in iCalendar and is left out, as is anything lower.
std::string Interval(const pim::RecurrenceRule& r) {
    return r.interval > 1 ? ";INTERVAL=" + std::to_string(r.interval) : "";
}

// The day of the first occurrence: DTSTART must be one, or the set is not
// defined.
std::optional<std::int64_t> FirstDay(const pim::RecurrenceRule& r) { return pim::RecurrenceExpander(r).NthDay(1); }

// The store shows an exception only where the pattern has an occurrence.
bool IsPatternDay(const pim::RecurrenceRule& r, std::int64_t day) {
    bool found = false;
    // The range is the single day asked about, so one call of the callback settles the answer.
    pim::RecurrenceExpander(r).ForEach(day, day, [&](std::int64_t) {
        found = true;
        return false;
    });
    return found;
}

void AddTimes(std::vector<std::string>& lines, pim::LocalTicks start, pim::LocalTicks end, bool allDay) {
    if (allDay) {
        const std::int64_t first = pim::DayOf(start);
        // The end is exclusive; an end at midnight closes the day before.
        std::int64_t after = pim::DayOf(end) + (pim::TimeOfDay(end) ? 1 : 0);
        // An all-day item that ends where it starts would have an empty span; it covers its one
        // day instead.
        if (after <= first) after = first + 1;
        lines.push_back("DTSTART;VALUE=DATE:" + IcalDate(pim::StartOfDay(first)));
        lines.push_back("DTEND;VALUE=DATE:" + IcalDate(pim::StartOfDay(after)));
    } else {
        lines.push_back("DTSTART:" + IcalDateTime(start));
        lines.push_back("DTEND:" + IcalDateTime(end));
    }
}

// SUMMARY is written even when empty, the other properties only when they hold something.
void AddTexts(std::vector<std::string>& lines, const std::string& subject, const std::string& location,
              const std::string& body, const std::vector<std::string>& categories) {
    lines.push_back("SUMMARY:" + EscapeText(subject));
    if (!location.empty()) lines.push_back("LOCATION:" + EscapeText(location));
    if (!body.empty()) lines.push_back("DESCRIPTION:" + EscapeText(body));
    if (!categories.empty()) {
        std::string list;
        // Each name is escaped before joining, so a comma inside a name becomes "\," and the
        // joining commas stay separators.
        for (const std::string& c : categories) list += (list.empty() ? "" : ",") + EscapeText(c);
        lines.push_back("CATEGORIES:" + list);
    }
}

// Unique within one calendar, and tied to the item's position in the list: another order gives
// other identifiers.
std::string Uid(std::size_t index) { return "palvero-appointment-" + std::to_string(index) + "@device"; }

}  // namespace

std::string IcalDate(pim::LocalTicks ticks) {
    const pim::CivilDay d = pim::CivilOfDay(pim::DayOf(ticks));
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

std::string IcalDateTime(pim::LocalTicks ticks) {
    // The remainder keeps the value below one day, so the hour has two digits and the text fits
    // its buffer; 34200 seconds give "T093000".
    const auto seconds = static_cast<unsigned>(pim::TimeOfDay(ticks) / pim::kTicksPerSecond) % 86400u;
    char text[16];
    std::snprintf(text, sizeof text, "T%02u%02u%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return IcalDate(ticks) + text;
}

std::string RecurrenceRuleValue(const pim::RecurrenceRule& r, bool allDay) {
    std::string value;
    switch (r.type) {
        case pim::RecurrenceType::Daily:
            // An interval of 1 or more ignores the weekday mask. Below that the mask decides: 62
            // gives the five working days, while 0 and 127 both mean each day.
            if (r.interval >= 1) {
                value = "FREQ=DAILY" + Interval(r);
            } else if (r.dayOfWeekMask == 0 || r.dayOfWeekMask == 127) {
                value = "FREQ=DAILY";
            } else {
                value = "FREQ=DAILY;BYDAY=" + Weekdays(r.dayOfWeekMask);
            }
            break;
        case pim::RecurrenceType::Weekly:
            // Weeks start on Sunday, which matters to every other week.
            value = "FREQ=WEEKLY" + Interval(r) + ";BYDAY=" + Weekdays(MaskOrStartWeekday(r)) + ";WKST=SU";
            break;
        case pim::RecurrenceType::Monthly:
            // A day of 0 means unset and falls back to the day of the month on which the pattern
            // starts.
            value = "FREQ=MONTHLY" + Interval(r) + ";" +
                    MonthDay(r.dayOfMonth ? r.dayOfMonth : pim::CivilOfDay(r.startDay).day);
            break;
        case pim::RecurrenceType::MonthNth: value = "FREQ=MONTHLY" + Interval(r) + ";" + NthWeekday(r); break;
        case pim::RecurrenceType::Yearly:
        case pim::RecurrenceType::YearNth: {
            const pim::CivilDay start = pim::CivilOfDay(r.startDay);
            const int month = r.monthOfYear ? r.monthOfYear : start.month;
            value = "FREQ=YEARLY" + Interval(r) + ";BYMONTH=" + std::to_string(month) + ";";
            if (r.type == pim::RecurrenceType::YearNth) {
                value += NthWeekday(r);
            } else {
                const int day = r.dayOfMonth ? r.dayOfMonth : start.day;
                // In February the days 29, 30 and 31 all mean its last day: 29 in a leap year,
                // otherwise 28.
                value += month == 2 && day >= 29 ? "BYMONTHDAY=28,29;BYSETPOS=-1" : MonthDay(day);
            }
            break;
        }
    }
    if (r.end == pim::RecurrenceEnd::AfterCount) value += ";COUNT=" + std::to_string(r.occurrences);
    if (r.end == pim::RecurrenceEnd::ByDate) {
        const pim::LocalTicks last = pim::StartOfDay(r.endDay);
        // The time 23:59:59 keeps a timed occurrence on the last day inside the limit; midnight
        // would cut it off.
        value += ";UNTIL=" + (allDay ? IcalDate(last) : IcalDate(last) + "T235959");
    }
    return value;
}

std::vector<std::string> EventLines(const ExportedAppointment& a, std::size_t index, const CalendarStamp& stamp) {
    std::vector<std::string> lines = {"BEGIN:VEVENT", "UID:" + Uid(index), "DTSTAMP:" + stamp.utc};
    pim::LocalTicks start = a.start;
    // Taken before the start is moved, and used again for changed occurrences that have no end of
    // their own.
    const pim::LocalTicks duration = a.end - a.start;
    std::optional<std::int64_t> first;
    if (a.rule) first = FirstDay(*a.rule);
    // DTSTART takes the day from the pattern and the time from the appointment: a start on
    // Wednesday at 09:00 with a first occurrence on Thursday gives Thursday 09:00. Without a first
    // occurrence the item is written as a single event at its own start.
    if (first) start = pim::StartOfDay(*first) + pim::TimeOfDay(a.start);
    AddTimes(lines, start, start + duration, a.allDay);
    AddTexts(lines, a.subject, a.location, a.body, a.categories);
    if (first) {
        lines.push_back("RRULE:" + RecurrenceRuleValue(*a.rule, a.allDay));
        // Changed occurrences are excluded as well as deleted ones, since they follow as events of
        // their own and would otherwise appear twice. The value type has to match that of DTSTART.
        for (const ChangedOccurrence& c : a.changes) {
            lines.push_back(a.allDay ? "EXDATE;VALUE=DATE:" + IcalDate(c.originalStart)
                                     : "EXDATE:" + IcalDateTime(c.originalStart));
        }
    }
    lines.push_back("END:VEVENT");
    if (!first) return lines;
    for (const ChangedOccurrence& c : a.changes) {
        if (c.deleted || !IsPatternDay(*a.rule, pim::DayOf(c.originalStart))) continue;
        const pim::LocalTicks moved = c.start.value_or(c.originalStart);
        // Without an end of its own, a moved occurrence keeps the series' length: an hour moved to
        // 14:00 ends at 15:00. An end before the new start is raised to it.
        const pim::LocalTicks end = std::max(moved, c.end.value_or(moved + duration));
        lines.push_back("BEGIN:VEVENT");
        // The original start makes the identifier differ from the series' and from the other
        // changes', so a reader does not take them for one event.
        lines.push_back("UID:" + Uid(index) + "-" + IcalDateTime(c.originalStart));
        lines.push_back("DTSTAMP:" + stamp.utc);
        AddTimes(lines, moved, end, c.allDay.value_or(a.allDay));
        // A text that is set but empty still replaces the series' text; categories always come
        // from the series.
        AddTexts(lines, c.subject.value_or(a.subject), c.location.value_or(a.location), c.body.value_or(a.body),
                 a.categories);
        lines.push_back("END:VEVENT");
    }
    return lines;
}

std::string WriteCalendar(const std::vector<ExportedAppointment>& items, const CalendarStamp& stamp) {
    std::string out = FoldLine("BEGIN:VCALENDAR") + FoldLine("VERSION:2.0") +
                      FoldLine("PRODID:-//Palvero//palvero-ical//EN") + FoldLine("CALSCALE:GREGORIAN");
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (const std::string& line : EventLines(items[i], i, stamp)) out += FoldLine(line);
    }
    return out + FoldLine("END:VCALENDAR");
}

}  // namespace pal::ical
