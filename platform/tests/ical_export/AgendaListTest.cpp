// What an agenda of some days lists of an export: series expanded as the
// store expands them (deleted, moved and renamed occurrences), all-day items
// on every day they cover, timed items on the day they start.
#include <gtest/gtest.h>

#include "AgendaList.h"

namespace {

using nlohmann::json;
using namespace pal::ical;

// Reads the export and lists `days` days from firstDay on. firstDay must be a valid date, as the
// parsed value is used unchecked.
std::vector<std::string> List(const char* document, const char* firstDay, int days) {
    std::string error;
    const auto items = ReadAppointments(json::parse(document), error);
    EXPECT_TRUE(items) << error;
    // ASSERT cannot be used in a function that returns a value, so a failed read is reported above
    // and gives an empty list.
    if (!items) return {};
    return ListDays(*items, pal::pim::DayOf(*pal::pim::ParseIsoLocal(firstDay)), days);
}

// The window is Sunday 8 March to Saturday 14 March. Mask 62 is Monday to Friday, so the series
// offers the 9th to the 13th: the 10th is deleted, the 11th is listed at its new time, and the
// 12th has its new subject. The item on the 16th lies past the window.
TEST(AgendaList, ExpandsSeriesWithTheirExceptions) {
    const char* document = R"({"appointments": [
        {"Subject": "Standup", "Start": "2026-03-02T09:15", "End": "2026-03-02T09:30",
         "RecurrencePattern": {"RecurrenceType": 1, "DayOfWeekMask": 62, "PatternStartDate": "2026-03-02",
                               "NoEndDate": true,
                               "Exceptions": [{"OriginalDate": "2026-03-10T09:15", "Deleted": true},
                                              {"OriginalDate": "2026-03-11T09:15", "Start": "2026-03-11T10:00",
                                               "End": "2026-03-11T10:15"},
                                              {"OriginalDate": "2026-03-12T09:15", "Subject": "Standup and demo"}]}},
        {"Subject": "Dentist", "Start": "2026-03-13T17:30", "End": "2026-03-13T18:00"},
        {"Subject": "Outside", "Start": "2026-03-16T08:00", "End": "2026-03-16T09:00"}]})";
    // Within a day the earlier time comes first, as the 13th shows.
    const std::vector<std::string> expected = {
        "2026-03-09 09:15 Standup", "2026-03-11 10:00 Standup", "2026-03-12 09:15 Standup and demo",
        "2026-03-13 09:15 Standup", "2026-03-13 17:30 Dentist",
    };
    EXPECT_EQ(List(document, "2026-03-08", 7), expected);
}

// The end date is exclusive: the trip from the 5th to the 9th covers the 5th to the 8th, and a
// window opening on the 7th shows two of those days. Rent starts on 1 January but recurs on day 7,
// so it appears on the 7th.
TEST(AgendaList, AllDayItemsOnEveryDayTheyCover) {
    const char* document = R"({"appointments": [
        {"Subject": "Trip to Lyon", "Start": "2026-03-05", "End": "2026-03-09", "AllDayEvent": true},
        {"Subject": "Holiday", "Start": "2026-03-10", "End": "2026-03-11", "AllDayEvent": true},
        {"Subject": "Rent", "Start": "2026-01-01", "End": "2026-01-02", "AllDayEvent": true,
         "RecurrencePattern": {"RecurrenceType": 2, "DayOfMonth": 7, "PatternStartDate": "2026-01-01"}}]})";
    // On the 7th Rent precedes the trip although the export has it later, so the order within a
    // day is not the document's.
    const std::vector<std::string> expected = {
        "2026-03-07 all-day Rent",
        "2026-03-07 all-day Trip to Lyon",
        "2026-03-08 all-day Trip to Lyon",
        "2026-03-10 all-day Holiday",
    };
    EXPECT_EQ(List(document, "2026-03-07", 5), expected);
}

}  // namespace
