// Reads chosen properties of many records of one table at once, as the
// record databases and the object model's collections need them: one query
// per batch of records, every value decoded as the catalogue says (a date a
// record lacks is 1 January 4501; a text or blob it lacks is Missing).
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "pim/store/PimVolume.h"
#include "pim/store/PropValue.h"
#include "pim/store/PropertyCatalog.h"

namespace pal::pim {

class RecordReader {
public:
    static constexpr std::size_t kBatch = 64;

    RecordReader(const TableDef& table, std::vector<const PropertyDef*> properties);

    const std::vector<const PropertyDef*>& Properties() const { return properties_; }

    // The rows of the records in `oids` (at most kBatch), values in the order
    // of the properties; records that are gone are left out.
    Status Read(StoreSession& session, std::span<const CEOID> oids,
                std::unordered_map<CEOID, std::vector<PropValue>>* rows) const;
    // The same into rows kept by the caller: rows[i] gets the values of
    // oids[i] (found[i] tells whether it exists), reusing their storage so
    // that a long walk allocates almost nothing after its first batch.
    Status ReadInto(StoreSession& session, std::span<const CEOID> oids, std::vector<std::vector<PropValue>>* rows,
                    std::vector<char>* found) const;
    // Every record of the table.
    Status ReadAll(StoreSession& session, std::vector<std::pair<CEOID, std::vector<PropValue>>>* rows) const;

private:
    void Decode(const Query& q, std::vector<PropValue>* row) const;
    std::string BatchSql() const;

    const TableDef& table_;
    std::vector<const PropertyDef*> properties_;
    std::string select_;  // "SELECT t.oid, ... FROM table t"
};

// The SQL expression that yields a property of the row of alias "t".
std::string PropertyExpression(const PropertyDef& def);

}  // namespace pal::pim
