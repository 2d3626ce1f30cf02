// An export's appointments as iCalendar: each item's content lines (texts
// escaped, all-day items as dates, series as RRULE with EXDATE and their
// changed occurrences as events of their own), and the lines folded at 75
// octets without splitting a UTF-8 sequence, each ending in CRLF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IcalCalendar.h"
#include "IcalText.h"

namespace {

using nlohmann::json;
using namespace pal::ical;

// A fixed stamp, so that DTSTAMP can be compared as text.
const CalendarStamp kStamp{"20260301T120000Z"};

// Wraps one appointment in an export, reads it back and returns its lines. The item has index 0,
// which is why the expected UIDs contain appointment-0.
std::vector<std::string> Lines(const std::string& appointment) {
    // json::array is spelled out so that the single element stays inside an array, whatever the
    // braces might otherwise be taken for.
    const json document = {{"appointments", json::array({json::parse(appointment)})}};
    std::string error;
    const auto items = ReadAppointments(document, error);
    EXPECT_TRUE(items) << error;
    // An empty result makes the comparison in the test fail, after the reader's error has been
    // reported.
    if (!items || items->size() != 1) return {};
    return EventLines(items->front(), 0, kStamp);
}

// One exported appointment and the content lines expected for it.
struct EventCase {
    const char* name;
    const char* appointment;  // as `palvero-device export` writes it
    // Before folding and without line ends; those belong to FoldLine and WriteCalendar. A changed
    // occurrence adds a second event to the same list.
    std::vector<std::string> lines;
};

// DTSTART is the first real occurrence, not the item's own start: a Tuesday series begun on Sunday
// 1 March starts on the 3rd, and the last Thursday of March is the 26th. Mask bits count from
// Sunday, so 4 is TU, 16 is TH and 65 is SU,SA. Day 30 becomes BYMONTHDAY=28,29,30 with
// BYSETPOS=-1, which takes the latest of these a month has: 28 in February 2026. A moved or
// renamed occurrence is excluded by EXDATE and written again under a UID ending in its original
// time.
const EventCase kEvents[] = {
    {"TimedWithEscapedTexts",
     R"({"Subject": "Plan; review, and \\ more", "Location": "Room 1, floor 2",
         "Body": "First line\r\nSecond line", "Categories": "Business, Projects",
         "Start": "2026-03-02T09:30", "End": "2026-03-02T10:45"})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART:20260302T093000",
      "DTEND:20260302T104500", "SUMMARY:Plan\\; review\\, and \\\\ more", "LOCATION:Room 1\\, floor 2",
      "DESCRIPTION:First line\\nSecond line", "CATEGORIES:Business,Projects", "END:VEVENT"}},
    {"AllDay",
     R"({"Subject": "Public holiday", "Start": "2026-04-03", "End": "2026-04-04", "AllDayEvent": true})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART;VALUE=DATE:20260403",
      "DTEND;VALUE=DATE:20260404", "SUMMARY:Public holiday", "END:VEVENT"}},
    {"MultiDay",
     R"({"Subject": "Trip to Lyon", "Start": "2026-05-11", "End": "2026-05-15", "AllDayEvent": true})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART;VALUE=DATE:20260511",
      "DTEND;VALUE=DATE:20260515", "SUMMARY:Trip to Lyon", "END:VEVENT"}},
    {"TimedOverMidnight",
     R"({"Subject": "Night shift", "Start": "2026-05-11T22:00", "End": "2026-05-12T06:00"})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART:20260511T220000",
      "DTEND:20260512T060000", "SUMMARY:Night shift", "END:VEVENT"}},
    // Weekdays from a Monday, one deleted and one moved occurrence.
    {"WeeklySeriesWithExceptions",
     R"({"Subject": "Standup", "Start": "2026-03-02T09:15", "End": "2026-03-02T09:30",
         "RecurrencePattern": {"RecurrenceType": 1, "Interval": 1, "DayOfWeekMask": 62, "DayOfMonth": 0,
                               "Instance": 0, "MonthOfYear": 0, "PatternStartDate": "2026-03-02", "NoEndDate": true,
                               "Exceptions": [{"OriginalDate": "2026-03-11T09:15", "Deleted": true},
                                              {"OriginalDate": "2026-03-16T09:15", "Start": "2026-03-16T10:00",
                                               "End": "2026-03-16T10:15", "Location": "Room 204"}]}})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART:20260302T091500",
      "DTEND:20260302T093000", "SUMMARY:Standup", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;WKST=SU",
      "EXDATE:20260311T091500", "EXDATE:20260316T091500", "END:VEVENT", "BEGIN:VEVENT",
      "UID:palvero-appointment-0@device-20260316T091500", "DTSTAMP:20260301T120000Z", "DTSTART:20260316T100000",
      "DTEND:20260316T101500", "SUMMARY:Standup", "LOCATION:Room 204", "END:VEVENT"}},
    // The item starts on a Sunday, the pattern's first day is the Tuesday.
    {"EveryOtherWeekCounted",
     R"({"Subject": "One-to-one", "Start": "2026-03-01T14:00", "End": "2026-03-01T14:30",
         "RecurrencePattern": {"RecurrenceType": 1, "Interval": 2, "DayOfWeekMask": 4,
                               "PatternStartDate": "2026-03-01", "Occurrences": 12}})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART:20260303T140000",
      "DTEND:20260303T143000", "SUMMARY:One-to-one", "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;WKST=SU;COUNT=12",
      "END:VEVENT"}},
    {"LastThursdayUntilADay",
     R"({"Subject": "Monthly review", "Start": "2026-03-02T16:00", "End": "2026-03-02T17:00",
         "RecurrencePattern": {"RecurrenceType": 3, "DayOfWeekMask": 16, "Instance": 5,
                               "PatternStartDate": "2026-03-02", "PatternEndDate": "2026-09-30"}})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART:20260326T160000",
      "DTEND:20260326T170000", "SUMMARY:Monthly review", "RRULE:FREQ=MONTHLY;BYDAY=-1TH;UNTIL=20260930T235959",
      "END:VEVENT"}},
    {"FirstWeekdayOfTheMonth",
     R"({"Subject": "Backup", "Start": "2026-03-02T08:00", "End": "2026-03-02T08:30",
         "RecurrencePattern": {"RecurrenceType": 3, "DayOfWeekMask": 62, "Instance": 1,
                               "PatternStartDate": "2026-03-02"}})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART:20260302T080000",
      "DTEND:20260302T083000", "SUMMARY:Backup", "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1", "END:VEVENT"}},
    // Day 30 falls on the last day of a shorter month.
    {"MonthlyOnThe30thAllDay",
     R"({"Subject": "Pay the rent", "Start": "2026-01-30", "End": "2026-01-31", "AllDayEvent": true,
         "RecurrencePattern": {"RecurrenceType": 2, "DayOfMonth": 30, "PatternStartDate": "2026-01-30",
                               "PatternEndDate": "2026-12-31",
                               "Exceptions": [{"OriginalDate": "2026-02-28T00:00", "Deleted": true}]}})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART;VALUE=DATE:20260130",
      "DTEND;VALUE=DATE:20260131", "SUMMARY:Pay the rent",
      "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1;UNTIL=20261231", "EXDATE;VALUE=DATE:20260228", "END:VEVENT"}},
    {"YearlyAllDay",
     R"({"Subject": "Wedding anniversary", "Start": "2026-06-20", "End": "2026-06-21", "AllDayEvent": true,
         "RecurrencePattern": {"RecurrenceType": 5, "DayOfMonth": 20, "MonthOfYear": 6,
                               "PatternStartDate": "2023-06-20"}})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART;VALUE=DATE:20230620",
      "DTEND;VALUE=DATE:20230621", "SUMMARY:Wedding anniversary", "RRULE:FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=20",
      "END:VEVENT"}},
    {"DailyOnWeekdaysWithARenamedOccurrence",
     R"({"Subject": "Walk", "Start": "2026-03-02T07:00", "End": "2026-03-02T07:30",
         "RecurrencePattern": {"RecurrenceType": 0, "Interval": 0, "DayOfWeekMask": 65, "Occurrences": 4,
                               "Exceptions": [{"OriginalDate": "2026-03-08T07:00", "Subject": "Long walk"}]}})",
     {"BEGIN:VEVENT", "UID:palvero-appointment-0@device", "DTSTAMP:20260301T120000Z", "DTSTART:20260307T070000",
      "DTEND:20260307T073000", "SUMMARY:Walk", "RRULE:FREQ=DAILY;BYDAY=SU,SA;COUNT=4", "EXDATE:20260308T070000",
      "END:VEVENT", "BEGIN:VEVENT", "UID:palvero-appointment-0@device-20260308T070000", "DTSTAMP:20260301T120000Z",
      "DTSTART:20260308T070000", "DTEND:20260308T073000", "SUMMARY:Long walk", "END:VEVENT"}},
};

// Failures then show the row's name instead of a dump of the struct.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class IcalEvent : public ::testing::TestWithParam<EventCase> {};

// Compares whole lists, so the order of the lines counts as well as their text.
TEST_P(IcalEvent, ContentLines) { EXPECT_EQ(Lines(GetParam().appointment), GetParam().lines); }

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Items, IcalEvent, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

// line is a single content line without its ending; folded is what it becomes, with the CRLF after
// every piece.
struct FoldCase {
    const char* name;
    std::string line;
    std::string folded;
};

// Must stay above kFolds, which is initialised from it. After 74 octets a two-octet character
// would take places 75 and 76, so it moves to the next line whole; with 73 octets a three-octet
// one would end at 76 and moves too. The space that opens a continuation counts towards its 75,
// leaving 74 for text: 160 octets split into 75, 74 and 11.
const std::string k74(74, 'a');
// "é" is two octets: the first line would end inside it, so it moves on.
const FoldCase kFolds[] = {
    {"Short", "SUMMARY:Lunch", "SUMMARY:Lunch\r\n"},
    {"Exactly75", std::string(75, 'x'), std::string(75, 'x') + "\r\n"},
    {"Long", std::string(160, 'x'),
     std::string(75, 'x') + "\r\n " + std::string(74, 'x') + "\r\n " + std::string(11, 'x') + "\r\n"},
    {"TwoOctetsAcrossTheEdge", k74 + "\xC3\xA9" + "b", k74 + "\r\n \xC3\xA9" + "b\r\n"},
    {"ThreeOctetsAcrossTheEdge", std::string(73, 'a') + "\xE2\x82\xAC" + "b",
     std::string(73, 'a') + "\r\n \xE2\x82\xAC" + "b\r\n"},
};

void PrintTo(const FoldCase& c, std::ostream* out) { *out << c.name; }

class IcalFold : public ::testing::TestWithParam<FoldCase> {};

// Checks the exact result, then measures each line separately, so a wrong expectation in the table
// cannot hide a line that is too long.
TEST_P(IcalFold, LinesOfAtMost75Octets) {
    const std::string folded = FoldLine(GetParam().line);
    EXPECT_EQ(folded, GetParam().folded);
    std::size_t from = 0;
    for (std::size_t end = folded.find("\r\n"); end != std::string::npos; end = folded.find("\r\n", from)) {
        // The distance leaves out the CRLF, which does not count towards the 75.
        EXPECT_LE(end - from, 75u);
        // Steps over both characters of the CRLF to the start of the next line.
        from = end + 2;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, IcalFold, ::testing::ValuesIn(kFolds),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes through WriteCalendar rather than FoldLine, to show that the calendar's lines are in fact
// folded.
TEST(IcalCalendar, NonAsciiSummaryFoldsOnACharacterBoundary) {
    std::string subject;
    // Written as octets, so the test does not depend on the source file's encoding; 40 characters
    // make 80 octets.
    for (int i = 0; i < 40; ++i) subject += "\xC3\xA9";  // "é" forty times
    const json document = {
        {"appointments",
         json::array({{{"Subject", subject}, {"Start", "2026-03-02T09:00"}, {"End", "2026-03-02T10:00"}}})}};
    std::string error;
    const auto items = ReadAppointments(document, error);
    ASSERT_TRUE(items) << error;
    const std::string calendar = WriteCalendar(*items, kStamp);
    // "SUMMARY:" and 33 of them fill 74 octets; the 34th would not fit.
    std::string first = "SUMMARY:";
    // 8 octets for the property name and 66 for 33 characters make 74.
    for (int i = 0; i < 33; ++i) first += "\xC3\xA9";
    std::string rest = " ";
    // The seven characters left of the forty follow the space that marks a continuation.
    for (int i = 0; i < 7; ++i) rest += "\xC3\xA9";
    // The line ends on both sides pin the two lines down as complete; the calendar is printed if
    // they are not found.
    EXPECT_NE(calendar.find("\r\n" + first + "\r\n" + rest + "\r\n"), std::string::npos) << calendar;
}

// Two items, one timed and one all-day, go into one calendar.
TEST(IcalCalendar, IsOneCalendarWithCrlfLines) {
    const json document = json::parse(R"({"appointments": [
        {"Subject": "A", "Start": "2026-03-02T09:00", "End": "2026-03-02T10:00"},
        {"Subject": "B", "Start": "2026-03-03", "End": "2026-03-04", "AllDayEvent": true}]})");
    std::string error;
    const auto items = ReadAppointments(document, error);
    ASSERT_TRUE(items) << error;
    const std::string calendar = WriteCalendar(*items, kStamp);
    // The text after PRODID: is left open, so it can change without breaking the test.
    EXPECT_TRUE(calendar.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:"));
    EXPECT_TRUE(calendar.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n"));
    // The number in the UID is the item's position in the export, counted from 0, so the second
    // item has 1.
    EXPECT_NE(calendar.find("UID:palvero-appointment-1@device"), std::string::npos);
    // Counts line feeds without a carriage return before them. The test for i == 0 comes first
    // because there is no character before the first one.
    std::size_t lone = 0;
    for (std::size_t i = 0; i < calendar.size(); ++i)
        if (calendar[i] == '\n' && (i == 0 || calendar[i - 1] != '\r')) ++lone;
    EXPECT_EQ(lone, 0u);
}

// A faulty appointment and the message it must give, written as if the item were the first in the
// export.
struct BadCase {
    const char* name;
    const char* appointment;
    const char* error;
};

// 4294967297 is 2 to the 32nd plus 1: cut to 32 bits it would become 1, a valid interval, so it
// has to be refused before it is narrowed. 1000 fits an int but is too large for an interval, and
// that message names the pattern as a whole rather than the field.
const BadCase kBad[] = {
    {"NotADate", R"({"Subject": "B", "Start": "tomorrow"})", "appointments[0].Start: not a date: \"tomorrow\""},
    {"NoStart", R"({"Subject": "B"})", "appointments[0].Start: missing"},
    {"SubjectNotText", R"({"Subject": 5, "Start": "2026-03-02"})", "appointments[0].Subject: expected a text"},
    {"UnknownPatternType", R"({"Start": "2026-03-02", "RecurrencePattern": {"RecurrenceType": 4}})",
     "appointments[0].RecurrencePattern.RecurrenceType: expected 0, 1, 2, 3, 5 or 6"},
    {"IntervalBeyondAnInt",
     R"({"Start": "2026-03-02", "RecurrencePattern": {"RecurrenceType": 0, "Interval": 4294967297}})",
     "appointments[0].RecurrencePattern.Interval: expected a whole number"},
    {"IntervalOutOfRange", R"({"Start": "2026-03-02", "RecurrencePattern": {"RecurrenceType": 0, "Interval": 1000}})",
     "appointments[0].RecurrencePattern: a field is out of its range"},
    {"ExceptionWithoutItsDate",
     R"({"Start": "2026-03-02", "RecurrencePattern": {"RecurrenceType": 0, "Exceptions": [{"Deleted": true}]}})",
     "appointments[0].RecurrencePattern.Exceptions[0].OriginalDate: missing"},
};

// Shows the row's name when a case fails.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class IcalBadExport : public ::testing::TestWithParam<BadCase> {};

// The item before is fine: the message names the one that is not.
TEST_P(IcalBadExport, NamesTheItemAndField) {
    // A good item goes first, so the faulty one has index 1 and the message has to carry the right
    // number.
    const json document = {
        {"appointments", json::array({json::parse(R"({"Subject": "A", "Start": "2026-03-02T09:00"})"),
                                      json::parse(GetParam().appointment)})}};
    std::string error;
    // One bad item makes the whole read fail; the good one before it is not returned by itself.
    EXPECT_FALSE(ReadAppointments(document, error));
    std::string expected = GetParam().error;
    // find returns the first match, so the item's index changes while a later one stays:
    // appointments[0]...Exceptions[0] becomes appointments[1]...Exceptions[0].
    expected.replace(expected.find("[0]"), 3, "[1]");
    EXPECT_EQ(error, expected);
}

// Each row runs as a test of its own, named after the fault it contains.
INSTANTIATE_TEST_SUITE_P(Fields, IcalBadExport, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
