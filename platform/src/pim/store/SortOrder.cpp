/*
 * Reads the key properties of a table's records into memory and returns the record ids in sorted
 * order. OrderedRecordIds compares two rows key by key and hands text values to CollateTexts,
 * which turns the sort flags into locale collation. Missing values, descending keys and ties are
 * settled in the row comparison, not in the collation.
 */
#include "pim/store/SortOrder.h"

#include <algorithm>

#include "pim/store/PimTime.h"
#include "pim/store/RecordReader.h"
#include "platform/locale.h"

namespace pal::pim {

int CollateTexts(std::u16string_view a, std::u16string_view b, DWORD sortFlags) {
    DWORD flags = 0;
    if (sortFlags & CEDB_SORT_CASEINSENSITIVE) flags |= NORM_IGNORECASE;
    if (sortFlags & CEDB_SORT_IGNORENONSPACE) flags |= NORM_IGNORENONSPACE;
    if (sortFlags & CEDB_SORT_IGNORESYMBOLS) flags |= NORM_IGNORESYMBOLS;
    if (sortFlags & CEDB_SORT_IGNOREKANATYPE) flags |= NORM_IGNOREKANATYPE;
    if (sortFlags & CEDB_SORT_IGNOREWIDTH) flags |= NORM_IGNOREWIDTH;
    // An empty view may carry a null pointer, which CompareStringW rejects, so a valid one goes
    // with the length 0.
    static const WCHAR kEmpty[1] = {0};
    const int result =
        CompareStringW(LOCALE_USER_DEFAULT, flags, a.empty() ? kEmpty : a.data(), static_cast<int>(a.size()),
                       b.empty() ? kEmpty : b.data(), static_cast<int>(b.size()));
    if (result == CSTR_LESS_THAN) return -1;
    if (result == CSTR_GREATER_THAN) return 1;
    if (result == CSTR_EQUAL) return 0;
    // The comparison failed (a locale the device cannot collate): code-unit
    // order keeps the order a total one.
    return a < b ? -1 : (b < a ? 1 : 0);
}

Result<std::vector<CEOID>> OrderedRecordIds(StoreSession& session, const TableDef& table,
                                            const std::vector<SortKey>& keys) {
    std::vector<const PropertyDef*> props;
    // Parallel to the keys, duplicates included: value i of a row belongs to key i.
    for (const SortKey& k : keys) props.push_back(k.property);
    RecordReader reader(table, props);
    std::vector<std::pair<CEOID, std::vector<PropValue>>> rows;
    Status s = reader.ReadAll(session, &rows);
    if (!s) return s;
    if (!keys.empty()) {
        auto compare = [&](const std::pair<CEOID, std::vector<PropValue>>& x,
                           const std::pair<CEOID, std::vector<PropValue>>& y) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const PropValue& a = x.second[i];
                const PropValue& b = y.second[i];
                const DWORD flags = keys[i].flags;
                const bool isDate = keys[i].property->kind == ValueKind::Date;
                // A date at or above NoDateTicks() counts as missing, not as a very late day.
                const bool aKnown = a.present && !(isDate && a.number >= NoDateTicks());
                const bool bKnown = b.present && !(isDate && b.number >= NoDateTicks());
                if (aKnown != bKnown) {
                    // The record lacking the key goes last, or first.
                    return !aKnown == ((flags & CEDB_SORT_UNKNOWNFIRST) != 0);
                }
                // Both lack the key, which is a tie, so the next key decides.
                if (!aKnown) continue;
                int c = 0;
                switch (keys[i].property->kind) {
                    case ValueKind::Text: c = CollateTexts(a.text, b.text, flags); break;
                    case ValueKind::Blob: c = a.blob < b.blob ? -1 : (b.blob < a.blob ? 1 : 0); break;
                    default: c = a.number < b.number ? -1 : (b.number < a.number ? 1 : 0); break;
                }
                // Comes after the missing-value test, so a descending key does not move records
                // lacking it. With 3 against 7, c is -1, turns to 1, and 7 goes first.
                if (flags & CEDB_SORT_DESCENDING) c = -c;
                if (c != 0) return c < 0;
            }
            // Ids ascend even under a descending key. std::sort is not stable, so this is what
            // fixes the order of ties.
            return x.first < y.first;
        };
        std::sort(rows.begin(), rows.end(), compare);
    }
    std::vector<CEOID> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) ids.push_back(row.first);
    return ids;
}

}  // namespace pal::pim
