/*
 * Turns a parsed JSON export into appointment structures and gives up on the whole document at the
 * first field that is not as expected. ReadAppointments walks the list, ReadAppointment reads one
 * item, and a series passes its pattern to ReadRule and its exceptions to ReadChange. The small
 * typed readers return nothing for an absent key and throw BadField for a wrong value, with the
 * path handed down from the callers. That exception ends in ReadAppointments, which turns it into
 * the error text.
 */
#include "ExportedAppointment.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace pal::ical {

namespace {

using nlohmann::json;

// Its message starts with the full path of the field, such as "appointments[3].Start: missing", so
// the catcher can pass it on unchanged.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key and a JSON null both count as unset, while an empty string is a value of its own.
std::optional<std::string> Text(const json& object, const char* key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw BadField(path + "." + key + ": expected a text");
    return it->get<std::string>();
}

// Unset stays apart from unreadable: a text that ParseIsoLocal refuses throws, so a bad date never
// passes for a missing one.
std::optional<pim::LocalTicks> Date(const json& object, const char* key, const std::string& path) {
    auto text = Text(object, key, path);
    if (!text) return std::nullopt;
    auto ticks = pim::ParseIsoLocal(*text);
    if (!ticks) throw BadField(path + "." + key + ": not a date: \"" + *text + "\"");
    return ticks;
}

// Unlike in Text, a null is not taken as unset here: it fails the boolean test and throws.
std::optional<bool> Flag(const json& object, const char* key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_boolean()) throw BadField(path + "." + key + ": expected true or false");
    return it->get<bool>();
}

std::optional<int> Number(const json& object, const char* key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // The parser keeps non-negative integers as unsigned, so the two kinds have separate range
    // checks. The unsigned one compares before any conversion, since 18446744073709551615 read as
    // a signed number would become -1 and pass. A value written as 2.0 is a floating-point number
    // and is refused.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > INT_MAX) ||
        (!it->is_number_unsigned() && (it->get<std::int64_t>() < INT_MIN || it->get<std::int64_t>() > INT_MAX)))
        throw BadField(path + "." + key + ": expected a whole number");
    return static_cast<int>(it->get<std::int64_t>());
}

// Splits at commas, trims spaces and drops empty names: "Work, , Home " gives "Work" and "Home".
std::vector<std::string> SplitCategories(const std::string& list) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        std::string name = list.substr(from, comma - from);
        // For a name of spaces alone the search finds nothing and the erase empties it; the next
        // line then computes npos + 1 = 0, which is harmless on an empty string.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty()) out.push_back(name);
        from = comma + 1;
    }
    return out;
}

// The pattern as the store keeps it: unset fields take the values a new
// series gets (weekly on the start's weekday, from the start's day).
pim::RecurrenceRule ReadRule(const json& p, pim::LocalTicks start, const std::string& path) {
    if (!p.is_object()) throw BadField(path + ": expected an object");
    pim::RecurrenceRule r;
    r.startDay = pim::DayOf(start);
    // Taken from the appointment's own start before PatternStartDate can replace startDay below,
    // so a pattern without DayOfWeekMask keeps the appointment's weekday.
    r.dayOfWeekMask = 1 << pim::WeekdayOfDay(r.startDay);
    const auto type = Number(p, "RecurrenceType", path);
    if (!type || !pim::IsValidRecurrenceType(*type))
        throw BadField(path + ".RecurrenceType: expected 0, 1, 2, 3, 5 or 6");
    r.type = static_cast<pim::RecurrenceType>(*type);
    r.interval = Number(p, "Interval", path).value_or(r.interval);
    r.dayOfWeekMask = Number(p, "DayOfWeekMask", path).value_or(r.dayOfWeekMask);
    r.dayOfMonth = Number(p, "DayOfMonth", path).value_or(r.dayOfMonth);
    r.instance = Number(p, "Instance", path).value_or(r.instance);
    r.monthOfYear = Number(p, "MonthOfYear", path).value_or(r.monthOfYear);
    if (auto day = Date(p, "PatternStartDate", path)) r.startDay = pim::DayOf(*day);
    // A count takes precedence over an end date: when both are present, PatternEndDate is not
    // looked at. With neither, the end keeps the default of a new rule.
    if (auto count = Number(p, "Occurrences", path)) {
        r.end = pim::RecurrenceEnd::AfterCount;
        r.occurrences = *count;
    } else if (auto last = Date(p, "PatternEndDate", path)) {
        r.end = pim::RecurrenceEnd::ByDate;
        r.endDay = pim::DayOf(*last);
    }
    // Checks the values as they were read, before NormaliseEnd works on the end.
    if (!pim::IsValidRule(r)) throw BadField(path + ": a field is out of its range");
    pim::NormaliseEnd(r);
    return r;
}

// OriginalDate is the one required field, because it ties the change to an occurrence. The others
// stay unset when absent, so that a user of the change can tell "same as the series" from a value
// of its own.
ChangedOccurrence ReadChange(const json& x, const std::string& path) {
    if (!x.is_object()) throw BadField(path + ": expected an object");
    ChangedOccurrence c;
    const auto original = Date(x, "OriginalDate", path);
    if (!original) throw BadField(path + ".OriginalDate: missing");
    c.originalStart = *original;
    c.deleted = Flag(x, "Deleted", path).value_or(false);
    c.start = Date(x, "Start", path);
    c.end = Date(x, "End", path);
    c.allDay = Flag(x, "AllDayEvent", path);
    c.subject = Text(x, "Subject", path);
    c.location = Text(x, "Location", path);
    c.body = Text(x, "Body", path);
    return c;
}

ExportedAppointment ReadAppointment(const json& item, const std::string& path) {
    if (!item.is_object()) throw BadField(path + ": expected an object");
    ExportedAppointment a;
    a.subject = Text(item, "Subject", path).value_or("");
    a.location = Text(item, "Location", path).value_or("");
    a.body = Text(item, "Body", path).value_or("");
    a.categories = SplitCategories(Text(item, "Categories", path).value_or(""));
    const auto start = Date(item, "Start", path);
    if (!start) throw BadField(path + ".Start: missing");
    a.start = *start;
    // An end before the start is raised to the start, so the duration is never negative: 10:00 to
    // 09:00 becomes 10:00 to 10:00.
    a.end = std::max(a.start, Date(item, "End", path).value_or(a.start));
    a.allDay = Flag(item, "AllDayEvent", path).value_or(false);
    if (auto p = item.find("RecurrencePattern"); p != item.end() && !p->is_null()) {
        a.rule = ReadRule(*p, a.start, path + ".RecurrencePattern");
        if (auto list = p->find("Exceptions"); list != p->end()) {
            if (!list->is_array()) throw BadField(path + ".RecurrencePattern.Exceptions: expected a list");
            for (std::size_t i = 0; i < list->size(); ++i)
                a.changes.push_back(
                    ReadChange((*list)[i], path + ".RecurrencePattern.Exceptions[" + std::to_string(i) + "]"));
            // The sort is stable, so changes with the same original start keep their order in the
            // document.
            std::stable_sort(a.changes.begin(), a.changes.end(),
                             [](const ChangedOccurrence& l, const ChangedOccurrence& r) {
                                 return l.originalStart < r.originalStart;
                             });
        }
    }
    return a;
}

}  // namespace

std::optional<std::vector<ExportedAppointment>> ReadAppointments(const json& document, std::string& error) {
    if (!document.is_object()) {
        error = "the document is not an export (no object at its top)";
        return std::nullopt;
    }
    std::vector<ExportedAppointment> out;
    auto list = document.find("appointments");
    // A document without the key is an export with no appointments, not an error.
    if (list == document.end()) return out;
    if (!list->is_array()) {
        error = "appointments: expected a list";
        return std::nullopt;
    }
    try {
        for (std::size_t i = 0; i < list->size(); ++i)
            out.push_back(ReadAppointment((*list)[i], "appointments[" + std::to_string(i) + "]"));
    } catch (const BadField& e) {
        // The items read so far are dropped, so a caller gets either the full list or none.
        error = e.what();
        return std::nullopt;
    }
    return out;
}

}  // namespace pal::ical
