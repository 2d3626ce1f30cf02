/*
 * Maps index numbers to the names of the PIM databases and opens them on one volume. The open
 * functions look the name up first, then open the database and move to its first record, so a
 * caller that gets a valid handle can start reading. A separate object holds the volume mounted
 * from its constructor to its destructor.
 */
#include "pim/PimDatabase.h"

#include "platform/crt.h"

namespace {

// The position in this table is the index: PIMDB_CALLLOG is 6 and selects "clog.db", so names and
// constants must keep the same order.
const WCHAR* const kDatabaseNames[] = {
    u"Appointments Database", u"Tasks Database",          u"Contacts Database", u"\\SimEntries",
    u"CategoryMainDB",        u"CategoryAssocDB",         u"clog.db",           u"PIMNamedPropVals",
    u"PIMNamedPropTags",      u"PIMNamedPropValsIndexed", u"speed.db",
};
constexpr int kDatabaseCount = static_cast<int>(sizeof(kDatabaseNames) / sizeof(kDatabaseNames[0]));

}  // namespace

const WCHAR* GetPimVolumeName() { return u"pim.vol"; }

const WCHAR* GetPimDatabaseName(int index) {
    if (index < 0 || index >= kDatabaseCount) return u"";
    return kDatabaseNames[index];
}

HANDLE OpenPimDatabase(CeDatabase& database, int index, BOOL autoIncrement, CEPROPID sortPropId, DWORD sortFlags,
                       HWND window, DWORD param) {
    const WCHAR* name = GetPimDatabaseName(index);
    // An index out of range, such as 11, gives the empty name and ends here before any open is
    // tried.
    if (!*name) return INVALID_HANDLE_VALUE;
    HANDLE h = database.Open(GetPimVolumeName(), name, 0, autoIncrement, sortPropId, sortFlags, window, param);
    if (h != INVALID_HANDLE_VALUE) database.SeekFirst();
    return h;
}

HANDLE OpenPimDatabaseSorted(CeDatabase& database, int index, BOOL autoIncrement, const SORTORDERSPECEX* sort,
                             HWND window, DWORD param) {
    const WCHAR* name = GetPimDatabaseName(index);
    if (!*name) return INVALID_HANDLE_VALUE;
    HANDLE h = database.OpenWithSortSpec(GetPimVolumeName(), name, 0, autoIncrement, sort, window, param);
    if (h != INVALID_HANDLE_VALUE) database.SeekFirst();
    return h;
}

CPimDatabase::CPimDatabase(int index, BOOL autoIncrement, CEPROPID sortPropId, DWORD sortFlags, HWND window,
                           DWORD param) {
    OpenPimDatabase(*this, index, autoIncrement, sortPropId, sortFlags, window, param);
}

CPimVolumeMount::CPimVolumeMount() {
    WCHAR name[16];
    wcscpy(name, GetPimVolumeName());
    mounted = CeMountDBVolEx(&guid, name, nullptr, OPEN_EXISTING | CREATE_SYSTEMGUID);
}

CPimVolumeMount::~CPimVolumeMount() {
    if (mounted) CeUnmountDBVol(&guid);
}
