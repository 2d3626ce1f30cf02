/*
 * Runs a JSON document through the PIM exchange and repacks the outcome in plain test types; demo
 * data is first generated as such a document and then takes the same path.
 */
#include "PimImport.h"

#include "pim/exchange/PimExchange.h"
#include "pim/store/PimTime.h"

namespace pal::testing {

PimImportResult ImportPimJson(const std::string& json) {
    const pim::ImportResult imported = pim::PimExchange::Import(json);
    PimImportResult result;
    result.ok = imported.ok;
    result.error = imported.error;
    // Filled by position, so the order here must match the fields of PimImportCounts.
    result.counts = {imported.counts.categories, imported.counts.appointments, imported.counts.tasks,
                     imported.counts.contacts, imported.counts.calls};
    for (const pim::ImportedItem& item : imported.items) result.oids.push_back(item.oid);
    return result;
}

PimImportResult ImportDemoData(std::uint32_t seed) {
    return ImportPimJson(pim::PimExchange::DemoDocument(seed, pim::NowLocal()));
}

}  // namespace pal::testing
