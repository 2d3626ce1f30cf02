// Orders of the records of a table: by properties with the record
// databases' sort flags. Texts collate as CompareString does in the user's
// locale (ignoring case with CEDB_SORT_CASEINSENSITIVE); numbers and dates by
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

// -1, 0 or 1, as CompareStringW(LOCALE_USER_DEFAULT) orders the two texts
// with the NORM_* flags that the sort flags stand for: the same collation as
// the device's programs sort with.
int CollateTexts(std::u16string_view a, std::u16string_view b, DWORD sortFlags);

// The table's record ids in the order of the keys (record-id order without).
Result<std::vector<CEOID>> OrderedRecordIds(StoreSession& session, const TableDef& table,
                                            const std::vector<SortKey>& keys);

}  // namespace pal::pim
