/*
 * Loads the category names and the item-to-category links into vectors. Both readers share one
 * walk over a database, which hands each record's values to a lambda that keeps only complete
 * records. Those values live in a buffer the next read overwrites, so whatever is kept must be
 * copied during the visit.
 */
#include "pim/PimCategoryRecords.h"

#include "pim/PimDatabase.h"
#include "platform/kernel.h"

const CEPROPVAL* FindPropValue(const CEPROPVAL* values, WORD count, CEPROPID id) {
    // A null array yields null, so callers need only check the result.
    if (!values) return nullptr;
    for (WORD i = 0; i < count; ++i)
        if (values[i].propid == id && !(values[i].wFlags & CEDB_PROPNOTFOUND)) return &values[i];
    return nullptr;
}

namespace {

// Reads every property of each record from the first on; `visit` gets the
// values of each record that could be read.
template <typename Visit>
BOOL ForEachRecord(int index, Visit visit) {
    CPimDatabase database(index);
    if (!database.IsOpen()) return FALSE;
    // Starts empty; CEDB_ALLOWREALLOC lets the read allocate and enlarge it, so one buffer serves
    // all records and is released once with LocalFree.
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    for (CEOID record = database.SeekFirst(); record; record = database.SeekNext()) {
        WORD count = 0;
        // A record that has gone since the walk began fails to read and is
        // passed over.
        if (!CeReadRecordProps(database.handle.Get(), CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size)) continue;
        visit(record, reinterpret_cast<const CEPROPVAL*>(buffer), count);
    }
    if (buffer) LocalFree(buffer);
    return TRUE;
}

}  // namespace

BOOL ReadPimCategories(std::vector<CPimCategoryEntry>& out) {
    // Cleared first, so a failed open leaves an empty list.
    out.clear();
    return ForEachRecord(PIMDB_CATEGORYMAIN, [&out](CEOID record, const CEPROPVAL* values, WORD count) {
        const CEPROPVAL* id = FindPropValue(values, count, PIMPR_CATEGORY_ID);
        const CEPROPVAL* name = FindPropValue(values, count, PIMPR_CATEGORY_NAME);
        if (!id || !name || !name->val.lpwstr || !*name->val.lpwstr) return;
        out.push_back({id->val.lVal, record, CeString(name->val.lpwstr)});
    });
}

BOOL ReadPimCategoryAssociations(std::vector<CPimCategoryAssociation>& out) {
    out.clear();
    return ForEachRecord(PIMDB_CATEGORYASSOC, [&out](CEOID record, const CEPROPVAL* values, WORD count) {
        const CEPROPVAL* category = FindPropValue(values, count, PIMPR_CATEGORYASSOC_CATEGORY);
        const CEPROPVAL* item = FindPropValue(values, count, PIMPR_CATEGORYASSOC_ITEM);
        if (!category || !item) return;
        out.push_back({category->val.lVal, item->val.ulVal, record});
    });
}
