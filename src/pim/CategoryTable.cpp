/*
 * Keeps the PIM categories in memory as an indexed list with colours and time filters, beside two
 * fixed pseudo-category records. Load fills the list from the store and sorts it; later additions
 * go to the end and removals only blank a name, so an index stays good until the next Load or
 * FreeRecords. Names are matched ignoring case by one lookup that expects the lock to be held.
 * Locked methods may call each other, since a critical section can be entered again by its owner.
 * Store access happens outside the locked stretches, so readers on other threads do not wait for
 * the database.
 */
#include "pim/CategoryTable.h"

#include <algorithm>

#include "pim/PimCategoryRecords.h"
#include "pim/PimDatabase.h"
#include "pim/PimText.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "platform/locale.h"
#include "utilities/ResourceIds.h"

namespace {

// The store's names are at most this long; the table holds no longer ones,
// so a name is spelled the same in the table, the lists and the store.
constexpr int kNameMax = PIM_CATEGORY_NAME_MAX;

// The limit is inclusive: a name of exactly kNameMax characters passes. Both Add and AddToStore
// ask here, because AddToStore can also be called directly.
BOOL IsUsableName(const WCHAR* name) { return name && *name && wcslen(name) <= static_cast<size_t>(kNameMax); }

}  // namespace

CCategoryTable::CCategoryTable() {
    InitializeCriticalSection(&lock);
    iconFolder[0] = 0;
}

CCategoryTable::~CCategoryTable() {
    FreeRecords();
    DeleteCriticalSection(&lock);
}

void CCategoryTable::SetIconLoader(CategoryIconLoader loader) {
    Lock guard(*this);
    iconLoader = std::move(loader);
}

void CCategoryTable::DestroyIcons(CCategoryRecord& record) { record.icons.clear(); }

// The specials are a fixed array that GetEntry and SpecialRecord index directly, so they are reset
// to blank records rather than removed.
void CCategoryTable::FreeRecords() {
    Lock guard(*this);
    records.clear();
    for (CCategoryRecord& special : specials) special = CCategoryRecord{};
}

// Builds the folder path and reads the store first, then takes the lock to publish both. Records
// already in the table stay with their colours and filters, because Add turns down names it finds.
void CCategoryTable::Load(const WCHAR*, const WCHAR* folder, BOOL relativeToProgram) {
    WCHAR path[MAX_PATH] = {0};
    if (relativeToProgram) {
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        WCHAR* slash = wcsrchr(path, u'\\');
        // Cuts the module path after its last backslash, so "\Apps\Pim\pim.exe" becomes
        // "\Apps\Pim\" and the folder can be appended directly.
        if (slash)
            slash[1] = 0;
        else
            path[0] = 0;
        // The count for wcsncat leaves out the terminator, hence the extra 1 taken off the room
        // left.
        if (folder) wcsncat(path, folder, MAX_PATH - 1 - wcslen(path));
    } else if (folder) {
        wcsncpy(path, folder, MAX_PATH - 1);
    }
    if (path[0]) {
        // The result is not looked at: the call also fails when the folder already exists, which
        // is the usual case.
        CreateDirectoryW(path, nullptr);
        const size_t n = wcslen(path);
        // Appending needs room for the backslash and the terminator, so the longest path that gets
        // one has MAX_PATH - 2 characters.
        if (path[n - 1] != u'\\' && n + 1 < MAX_PATH) {
            path[n] = u'\\';
            path[n + 1] = 0;
        }
    }

    std::vector<CPimCategoryEntry> entries;
    ReadPimCategories(entries);

    Lock guard(*this);
    wcscpy(iconFolder, path);
    // FALSE because these names have just come from the store; writing them back would create
    // second records there.
    for (const CPimCategoryEntry& entry : entries) Add(entry.name, FALSE);
    specials[kSpecialNoCategories].name = PimText(IDS_CATEGORY_NONE);
    specials[kSpecialEvent].name = PimText(IDS_CATEGORY_EVENT);
    // Sorting moves records, so an index obtained before Load may name another category
    // afterwards. The order follows the user's locale, unlike FindLocked, which compares without
    // it and scans the whole list.
    std::stable_sort(records.begin(), records.end(), [](const CCategoryRecord& a, const CCategoryRecord& b) {
        return CompareStringW(LOCALE_USER_DEFAULT, 0, a.name, -1, b.name, -1) == CSTR_LESS_THAN;
    });
}

// Removed records are counted too, so a loop up to this number meets empty names and has to skip
// them.
int CCategoryTable::GetCount() const {
    Lock guard(*this);
    return static_cast<int>(records.size());
}

CeString CCategoryTable::GetName(int index) const {
    Lock guard(*this);
    if (index < 0 || index >= static_cast<int>(records.size())) return CeString();
    return records[static_cast<size_t>(index)].name;
}

// The caller holds the lock, and the index is good only while it does or while no reload happens.
// Refusing an empty name also keeps the blanked names of removed records from ever matching.
int CCategoryTable::FindLocked(const WCHAR* name) const {
    if (!name || !*name) return -1;
    for (size_t i = 0; i < records.size(); ++i)
        if (_wcsicmp(records[i].name, name) == 0) return static_cast<int>(i);
    return -1;
}

BOOL CCategoryTable::Find(const WCHAR* name, int* indexOut) const {
    Lock guard(*this);
    const int index = FindLocked(name);
    if (index < 0) return FALSE;
    if (indexOut) *indexOut = index;
    return TRUE;
}

int CCategoryTable::Add(const WCHAR* name, BOOL writeToStore) {
    if (!IsUsableName(name)) return -1;
    {
        Lock guard(*this);
        // An early look that spares the store a duplicate. The lock is let go again before the
        // write, which may be slow.
        if (FindLocked(name) >= 0) return -1;
    }
    // A category the store refuses is not shown as if it existed.
    if (writeToStore && !AddToStore(name)) return -1;
    Lock guard(*this);
    // Another thread may have added the name while the lock was free, so uniqueness is checked
    // again in the same locked stretch as the append.
    if (FindLocked(name) >= 0) return -1;
    CCategoryRecord record;
    record.name = name;
    records.push_back(std::move(record));
    return static_cast<int>(records.size()) - 1;
}

BOOL CCategoryTable::AddToStore(const WCHAR* name) {
    if (!IsUsableName(name)) return FALSE;
    CPimDatabase database(PIMDB_CATEGORYMAIN);
    if (!database.IsOpen()) return FALSE;
    CEPROPVAL values[2] = {};
    values[0].propid = PIMPR_CATEGORY_NAME;
    // The property value has only a non-const string pointer; the cast is there to fit that type.
    values[0].val.lpwstr = const_cast<LPWSTR>(name);
    values[1].propid = PIMPR_CATEGORY_FLAGS;
    values[1].val.lVal = 1;
    // Record id 0 asks for a new record; the call returns the new record's id, or 0 on failure.
    return CeWriteRecordProps(database.handle.Get(), 0, 2, values) != 0;
}

// Blanks the name instead of erasing the element, which would shift every later index that callers
// may hold.
BOOL CCategoryTable::Remove(const WCHAR* name) {
    Lock guard(*this);
    const int index = FindLocked(name);
    if (index < 0) return FALSE;
    records[static_cast<size_t>(index)].name = CeString();
    return TRUE;
}

// FALSE covers several outcomes: unknown name, deleted, or unused but not deleted. Only
// *deletedOut tells a deletion apart.
BOOL CCategoryTable::DeleteIfUnused(const WCHAR* name, int* useCountOut, BOOL deleteIt, BOOL* deletedOut) {
    if (useCountOut) *useCountOut = 0;
    if (deletedOut) *deletedOut = FALSE;
    if (!name || !*name) return FALSE;

    std::vector<CPimCategoryEntry> entries;
    ReadPimCategories(entries);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [name](const CPimCategoryEntry& e) { return _wcsicmp(e.name, name) == 0; });
    if (found == entries.end()) return FALSE;

    // Reads the associations afresh at each call, so the second count sees items that took the
    // category on after the first.
    auto countUses = [id = found->id]() {
        std::vector<CPimCategoryAssociation> associations;
        ReadPimCategoryAssociations(associations);
        return static_cast<int>(std::count_if(associations.begin(), associations.end(),
                                              [id](const CPimCategoryAssociation& a) { return a.categoryId == id; }));
    };
    int uses = countUses();
    if (uses == 0 && deleteIt) {
        CPimDatabase database(PIMDB_CATEGORYMAIN);
        // The store checks and deletes in one transaction: a category that
        // an item took on since the count is refused, never left dangling.
        const BOOL deleted = database.IsOpen() && CeDeleteRecord(database.handle.Get(), found->record);
        if (deleted) {
            if (deletedOut) *deletedOut = TRUE;
            Remove(name);
        } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
            // A refused delete means the count of 0 is out of date. If one item gained the
            // category meanwhile, uses becomes 1 and the caller gets TRUE with that count.
            uses = countUses();
        }
    }
    if (uses == 0) return FALSE;
    if (useCountOut) *useCountOut = uses;
    return TRUE;
}

// The pointer leads into the table itself, so it may be used only under the lock. Numbers other
// than the two specials give null, which keeps them from indexing past the array.
CCategoryRecord* CCategoryTable::SpecialRecord(int special) {
    return special == kSpecialNoCategories || special == kSpecialEvent ? &specials[special] : nullptr;
}

const CCategoryRecord* CCategoryTable::SpecialRecord(int special) const {
    return special == kSpecialNoCategories || special == kSpecialEvent ? &specials[special] : nullptr;
}

// *hasOut tells a stored colour from the default, which the returned value alone cannot when both
// are equal. It is written only for an index in range.
COLORREF CCategoryTable::GetColor(int index, COLORREF defaultColor, BOOL* hasOut) const {
    Lock guard(*this);
    if (index < 0 || index >= static_cast<int>(records.size())) return defaultColor;
    const COLORREF color = records[static_cast<size_t>(index)].color;
    if (hasOut) *hasOut = color != CATEGORY_NO_COLOR;
    return color != CATEGORY_NO_COLOR ? color : defaultColor;
}

COLORREF CCategoryTable::GetColorByName(const WCHAR* name, COLORREF defaultColor, BOOL* hasOut) const {
    Lock guard(*this);
    const int index = FindLocked(name);
    if (index < 0) {
        if (hasOut) *hasOut = FALSE;
        return defaultColor;
    }
    // The outer lock is still held here, so the index cannot go stale between the lookup and the
    // read.
    return GetColor(index, defaultColor, hasOut);
}

COLORREF CCategoryTable::GetSpecialColor(int special, COLORREF defaultColor, BOOL* hasOut) const {
    Lock guard(*this);
    const CCategoryRecord* record = SpecialRecord(special);
    if (!record) return defaultColor;
    if (hasOut) *hasOut = record->color != CATEGORY_NO_COLOR;
    return record->color != CATEGORY_NO_COLOR ? record->color : defaultColor;
}

void CCategoryTable::SetSpecialColor(int special, COLORREF color) {
    Lock guard(*this);
    if (CCategoryRecord* record = SpecialRecord(special)) record->color = color;
}

// Real categories are tried first, so one that bears a special's name gets the colour itself. A
// name that matches neither is ignored.
void CCategoryTable::SetColor(const WCHAR* name, COLORREF color) {
    Lock guard(*this);
    const int index = FindLocked(name);
    if (index >= 0) {
        records[static_cast<size_t>(index)].color = color;
    } else if (name && _wcsicmp(name, u"_NoCategories_") == 0) {
        specials[kSpecialNoCategories].color = color;
    } else if (name && _wcsicmp(name, u"_Event_") == 0) {
        specials[kSpecialEvent].color = color;
    }
}

void CCategoryTable::SetTimeFilter(const WCHAR* name, const CCategoryTimeFilter* filter) {
    Lock guard(*this);
    const int index = FindLocked(name);
    if (index < 0) return;
    records[static_cast<size_t>(index)].filter = filter ? *filter : CCategoryTimeFilter{};
}

BOOL CCategoryTable::GetTimeFilter(const WCHAR* name, CCategoryTimeFilter* out) const {
    Lock guard(*this);
    const int index = FindLocked(name);
    if (index < 0 || !out) return FALSE;
    *out = records[static_cast<size_t>(index)].filter;
    return TRUE;
}

BOOL CCategoryTable::HasTimeFilters() const {
    Lock guard(*this);
    return std::any_of(records.begin(), records.end(), [](const CCategoryRecord& r) { return r.filter.enabled != 0; });
}

int CCategoryTable::GetTimeFilteredCategories(CCategoryItemsBase& out) const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return GetTimeFilteredCategoriesAt(now, out);
}

int CCategoryTable::GetTimeFilteredCategoriesAt(const SYSTEMTIME& now, CCategoryItemsBase& out) const {
    out.Clear();
    // Runs from 0 to 1439, so an end of 1440 keeps a category showing until midnight.
    const DWORD t = static_cast<DWORD>(now.wHour) * 60 + now.wMinute;
    // wDayOfWeek counts from Sunday as 0, so 1 to 5 are Monday to Friday.
    const bool weekday = now.wDayOfWeek >= 1 && now.wDayOfWeek <= 5;
    int hidden = 0;
    Lock guard(*this);
    for (const CCategoryRecord& record : records) {
        const CCategoryTimeFilter& f = record.filter;
        if (!f.enabled || record.name.IsEmpty()) continue;
        const DWORD on = weekday ? f.weekdayOn : f.weekendOn;
        const DWORD start = weekday ? f.weekdayStart : f.weekendStart;
        const DWORD end = weekday ? f.weekdayEnd : f.weekendEnd;
        // With start 540 and end 1020, 09:00 (540) shows and 17:00 (1020) hides. A start equal to
        // or after the end leaves no minute that shows.
        if (!on || t < start || t >= end) {
            out.Add(record.name);
            ++hidden;
        }
    }
    return hidden;
}

// Copies the fields out under the lock, so the caller can use them without it. A null `out` only
// tests whether the index exists.
BOOL CCategoryTable::GetEntry(BOOL withSpecials, int index, CCategoryEntry* out) const {
    Lock guard(*this);
    const CCategoryRecord* record = nullptr;
    if (withSpecials) {
        if (index == 0 || index == 1)
            record = &specials[index];
        else if (index >= 2 && index < static_cast<int>(records.size()) + 2)
            record = &records[static_cast<size_t>(index - 2)];
    } else if (index >= 0 && index < static_cast<int>(records.size())) {
        record = &records[static_cast<size_t>(index)];
    }
    if (!record) return FALSE;
    if (out) {
        out->name = record->name;
        out->color = record->color;
        out->filter = record->filter;
    }
    return TRUE;
}
