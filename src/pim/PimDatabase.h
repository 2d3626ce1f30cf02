// The record databases of the PIM volume "pim.vol" by index, and
// CPimDatabase, a CeDatabase opened on one of them in one step.
//
// Record layouts the program relies on:
//   "CategoryMainDB":  PIMPR_CATEGORY_ID (0x00010066, the category's id),
//                      PIMPR_CATEGORY_NAME (0x0002001F); a new category is
//                      written as {name, PIMPR_CATEGORY_FLAGS (0x00030003) = 1}.
//   "CategoryAssocDB": PIMPR_CATEGORYASSOC_CATEGORY (0x00020003, a category
//                      id), PIMPR_CATEGORYASSOC_ITEM (0x00010013, the object id
//                      of the item that bears it).
// A requested property a record lacks comes back with CEDB_PROPNOTFOUND;
// every reader passes over such values.
#pragma once

#include "pim/CeDatabase.h"

constexpr int PIMDB_APPOINTMENTS = 0;
constexpr int PIMDB_TASKS = 1;
constexpr int PIMDB_CONTACTS = 2;
constexpr int PIMDB_SIMENTRIES = 3;
constexpr int PIMDB_CATEGORYMAIN = 4;
constexpr int PIMDB_CATEGORYASSOC = 5;
constexpr int PIMDB_CALLLOG = 6;
constexpr int PIMDB_NAMEDPROPVALS = 7;
constexpr int PIMDB_NAMEDPROPTAGS = 8;
constexpr int PIMDB_NAMEDPROPVALSINDEXED = 9;
constexpr int PIMDB_SPEED = 10;

const WCHAR* GetPimVolumeName();
// "" for an index outside the table.
const WCHAR* GetPimDatabaseName(int index);

// Opens the database of that index by name (never with
// CEDB_AUTOINCREMENT: the readers seek to the next record themselves) and
// seeks to its first record. The handle, or INVALID_HANDLE_VALUE.
HANDLE OpenPimDatabase(CeDatabase& database, int index, BOOL autoIncrement, CEPROPID sortPropId, DWORD sortFlags,
                       HWND window, DWORD param);
HANDLE OpenPimDatabaseSorted(CeDatabase& database, int index, BOOL autoIncrement, const SORTORDERSPECEX* sort,
                             HWND window, DWORD param);

class CPimDatabase : public CeDatabase {
public:
    explicit CPimDatabase(int index, BOOL autoIncrement = FALSE, CEPROPID sortPropId = 0, DWORD sortFlags = 0,
                          HWND window = nullptr, DWORD param = 0);
};

// A mount of the PIM volume held for as long as it lives: a load that keeps
// the volume mounted tells a store that cannot be reached from one database
// of it that cannot be opened.
class CPimVolumeMount {
public:
    CPimVolumeMount();
    ~CPimVolumeMount();
    CPimVolumeMount(const CPimVolumeMount&) = delete;
    CPimVolumeMount& operator=(const CPimVolumeMount&) = delete;
    BOOL IsMounted() const { return mounted; }

private:
    CEGUID guid{};
    BOOL mounted = FALSE;
};
