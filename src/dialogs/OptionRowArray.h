// COptionRowArray: a settings page's rows in display order. The page owns it
// and frees it when its window goes; the option list only borrows it. Rows
// are never removed one by one: the page builds them once, and a list that
// moves rows reorders its own items, not this array.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/OptionRow.h"
#include "platform/types.h"

class COptionRowArray {
public:
    // Room for this many more rows is made each time the array is full.
    static constexpr int kGrowBy = 16;

    COptionRowArray() = default;
    COptionRowArray(const COptionRowArray&) = delete;
    COptionRowArray& operator=(const COptionRowArray&) = delete;

    // Appends a row with copies of the texts; the new count, or 0 when
    // memory ran out (the array is then as it was).
    int AddRow(OptionRowKind kind, COption* option, UINT rowId, const WCHAR* label, const WCHAR* secondText,
               BOOL chevron, int callerValue, BOOL heading, BOOL showDescription, int secondCallerValue);
    // Null when out of range.
    COptionRow* GetAt(int index) const;
    // The first row with that id, or null.
    COptionRow* Find(UINT rowId) const;
    int GetCount() const { return static_cast<int>(rows.size()); }
    int GetCapacity() const { return static_cast<int>(rows.capacity()); }
    // Every option row's option back to its default.
    void ResetAll();
    // Deletes every row; the array is empty and holds no memory afterwards.
    void Free();

private:
    std::vector<std::unique_ptr<COptionRow>> rows;
};
