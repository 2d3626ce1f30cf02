// Orders of the records of a table: by properties with the record
// databases' sort flags. Texts by CollateTexts (ignoring case with
// CEDB_SORT_CASEINSENSITIVE); numbers and dates by
// value; records that lack a property sort after the others, or before them
// with CEDB_SORT_UNKNOWNFIRST; CEDB_SORT_DESCENDING turns a key around; equal
// keys keep record-id order.
#pragma once

#include <string_view>
#include <vector>

#include "pim/store/PimVolume.h"
#include "pim/store/PropValue.h"
#include "pim/store/PropertyCatalog.h"

namespace pal::pim {

struct SortKey {
    const PropertyDef* property;
    DWORD flags;  // CEDB_SORT_*
};

// -1, 0 or 1: the order of two texts under the sort flags.
int CollateTexts(std::u16string_view a, std::u16string_view b, DWORD sortFlags);

// The table's record ids in the order of the keys (record-id order without).
Result<std::vector<CEOID>> OrderedRecordIds(StoreSession& session, const TableDef& table,
                                            const std::vector<SortKey>& keys);

}  // namespace pal::pim
