// Writing and deleting records of the record databases. Item records go
// through the store's item drafts, so a record write keeps the same rules as
// the object model; category and association records are checked here.
#pragma once

#include "pim/store/PimVolume.h"
#include "pim/store/PropertyCatalog.h"

namespace pal::pim {

class RecordWriter {
public:
    // The record's id (a new one for record 0).
    static Result<CEOID> Write(StoreSession& session, const TableDef& table, CEOID record, WORD count,
                               const CEPROPVAL* values);
    static Status Delete(StoreSession& session, const TableDef& table, CEOID record);
};

// The table a record id belongs to, when it names a record that exists.
Result<const TableDef*> TableOfRecord(StoreSession& session, CEOID record);

}  // namespace pal::pim
