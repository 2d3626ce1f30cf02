// The appointments of a `palvero-device export` document: the fields a
// calendar shows, with the series' pattern and its changed or deleted
// occurrences, read with the store's own date and pattern rules.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "pim/store/PimTime.h"
#include "pim/store/RecurrenceRule.h"

namespace pal::ical {

// One occurrence of a series that differs from the pattern: deleted, or with
// times or texts of its own. Unset fields are the series'.
struct ChangedOccurrence {
    pim::LocalTicks originalStart = 0;
    bool deleted = false;
    std::optional<pim::LocalTicks> start;
    std::optional<pim::LocalTicks> end;
    std::optional<bool> allDay;
    std::optional<std::string> subject;
    std::optional<std::string> location;
    std::optional<std::string> body;
};

struct ExportedAppointment {
    std::string subject;
    std::string location;
    std::string body;
    std::vector<std::string> categories;
    pim::LocalTicks start = 0;
    pim::LocalTicks end = 0;  // the start when the item has no end
    bool allDay = false;
    std::optional<pim::RecurrenceRule> rule;  // its end normalised as the store keeps it
    std::vector<ChangedOccurrence> changes;   // in order of original start
};

// The document's appointments, or nothing with `error` naming the item and
// field that is not as an export writes it.
std::optional<std::vector<ExportedAppointment>> ReadAppointments(const nlohmann::json& document, std::string& error);

}  // namespace pal::ical
