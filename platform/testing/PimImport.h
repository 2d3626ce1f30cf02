// PIM items for a test's device, made the way palvero-device makes them:
// a JSON document of categories, appointments, tasks, contacts and call-log
// entries in the object model's field names with ISO local dates (the
// README's import), or the demo data set (init --demo).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cedb.h"

namespace pal::testing {

struct PimImportCounts {
    int categories = 0;
    int appointments = 0;
    int tasks = 0;
    int contacts = 0;
    int calls = 0;
};

struct PimImportResult {
    bool ok = false;
    std::string error;  // names the item and the field, when not ok
    PimImportCounts counts;
    std::vector<CEOID> oids;  // of the appointments, tasks and contacts made, in document order
};

// Imports the document into the device's store in one transaction: a bad
// value fails the whole import and writes nothing.
PimImportResult ImportPimJson(const std::string& json);

// Imports the demo data set around today on the device clock (freeze it
// first for the same items on every run): a few hundred contacts, tasks and
// appointments, recurring series with exceptions, categories, birthdays,
// pictures and calls, the same for the same seed and day.
PimImportResult ImportDemoData(std::uint32_t seed);

}  // namespace pal::testing
