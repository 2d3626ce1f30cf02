/*
 * Appends, looks up, resets and frees the rows of one page. Each row is its own allocation, so
 * growing the vector moves only the pointers to the rows, and a row got from GetAt or Find stays
 * valid until Free or the array's end.
 */
#include "dialogs/OptionRowArray.h"

#include <new>

#include "options/Option.h"

int COptionRowArray::AddRow(OptionRowKind kind, COption* option, UINT rowId, const WCHAR* label,
                            const WCHAR* secondText, BOOL chevron, int callerValue, BOOL heading, BOOL showDescription,
                            int secondCallerValue) {
    try {
        auto row = std::make_unique<COptionRow>(kind, option, rowId, label, secondText, chevron, callerValue, heading,
                                                showDescription, secondCallerValue);
        // Making room first means the append itself cannot run out of memory, so a failure leaves
        // the existing rows untouched.
        if (rows.size() == rows.capacity()) rows.reserve(rows.capacity() + kGrowBy);
        rows.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
        // A successful append returns at least 1, so 0 is free to mean failure.
        return 0;
    }
    return GetCount();
}

COptionRow* COptionRowArray::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return rows[static_cast<size_t>(index)].get();
}

COptionRow* COptionRowArray::Find(UINT rowId) const {
    for (const auto& row : rows) {
        if (row->GetRowId() == rowId) return row.get();
    }
    return nullptr;
}

void COptionRowArray::ResetAll() {
    for (const auto& row : rows) {
        if (row->IsOptionRow() && row->GetOption() != nullptr) row->GetOption()->ResetToDefault();
    }
}

void COptionRowArray::Free() {
    rows.clear();
    rows.shrink_to_fit();
}
