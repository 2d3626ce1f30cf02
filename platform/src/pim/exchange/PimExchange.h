// The PIM store's exchange files: a JSON document of categories,
// appointments (with their recurrence, exceptions and recipients), tasks,
// contacts (with pictures) and call-log entries, in the object model's field
// names with ISO local dates. palvero-device imports and exports them, and
// makes the demo data with them.
//
//   {
//     "categories": ["Business", ...],
//     "appointments": [{"Subject": "...", "Start": "2026-03-02T09:00", "End": "2026-03-02T10:00",
//                       "Categories": "Business", "Recipients": [{"Name": "...", "Address": "..."}],
//                       "RecurrencePattern": {"RecurrenceType": 1, "DayOfWeekMask": 2,
//                                             "PatternStartDate": "2026-03-02", "Occurrences": 10,
//                                             "Exceptions": [{"OriginalDate": "2026-03-09T09:00",
//                                                             "Deleted": true}]}}],
//     "tasks": [{"Subject": "...", "DueDate": "2026-03-05", "Complete": false}],
//     "contacts": [{"FirstName": "...", "Birthday": "1980-05-17", "Picture": "<base64>"}],
//     "callLog": [{"StartTime": "2026-03-01T10:00:00", "EndTime": "...", "Type": "incoming",
//                  "Number": "...", "Name": "...", "Connected": true}]
//   }
//
// Texts, numbers and flags are JSON strings, integers and booleans; a date
// is "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS]", or null for none; a picture or
// binary notes ("BodyInk") are base64. An import checks everything and
// writes in one transaction: a bad value fails the whole import with a
// message naming the item and the field, and writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pim/store/StoreStatus.h"
#include "platform/cedb.h"

namespace pal::pim {

struct ImportCounts {
    int categories = 0;
    int appointments = 0;
    int tasks = 0;
    int contacts = 0;
    int calls = 0;
};

// An appointment, task or contact an import made: where it was in the
// document ("appointments[0]") and its object id.
struct ImportedItem {
    std::string path;
    CEOID oid = 0;
};

struct ImportResult {
    bool ok = false;
    std::string error;  // "contacts[3].Birthday: ..." when not ok
    ImportCounts counts;
    std::vector<ImportedItem> items;  // in document order, when ok
};

struct DeleteResult {
    bool ok = false;
    std::string error;  // names the object id that stopped it, when not ok
};

class PimExchange {
public:
    static constexpr std::size_t kMaxDocumentBytes = 64u << 20;

    static ImportResult Import(const std::string& json);
    // The whole store as a document (indented), or the error.
    static Result<std::string> Export();

    // Deletes the appointments, tasks and contacts of `oids` with their
    // categories, exceptions and recipients, in one transaction: an id of no
    // such item fails the whole deletion and nothing is deleted.
    static DeleteResult Delete(const std::vector<CEOID>& oids);

    // A realistic data set around `today` (a few hundred contacts, tasks and
    // appointments over the months around it, recurring series with
    // exceptions, categories, birthdays, pictures, call-log entries), the
    // same for the same seed and day.
    static std::string DemoDocument(std::uint32_t seed, std::int64_t todayLocalTicks);
};

}  // namespace pal::pim
