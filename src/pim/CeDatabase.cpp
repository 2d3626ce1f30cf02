/*
 * Opens one database of a mounted volume, walks its records and answers questions about its sort
 * orders. Both open calls end in OpenWithSortSpec, which closes what was open, mounts the volume,
 * opens the database and caches its information. The handle, the object id and the volume GUID
 * together hold the state: the first two tell whether a database is open, the GUID whether a mount
 * is owed back. Close undoes both and can be called in any state.
 */
#include "pim/CeDatabase.h"

#include <cstring>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "utilities/Check.h"

namespace {

// wcsncpy writes no terminator when the source fills the count, so the last of the 256 characters
// is set by hand. Longer names are cut to 255.
void CopyName(WCHAR* out, const WCHAR* in) {
    wcsncpy(out, in, 255);
    out[255] = 0;
}

}  // namespace

CeDatabase::CeDatabase() {
    std::memset(&info, 0, sizeof(info));
    oid = 0;
    notifyWindow = nullptr;
    notifyParam = 0;
    std::memset(&volumeGuid, 0, sizeof(volumeGuid));
    volumeName[0] = 0;
    databaseName[0] = 0;
}

CeDatabase::~CeDatabase() { Close(); }

BOOL CeDatabase::IsMounted() const {
    return volumeGuid.Data1 || volumeGuid.Data2 || volumeGuid.Data3 || volumeGuid.Data4;
}

void CeDatabase::CheckOpenState() const {
    PV_CHECK(!IsOpen() || IsMounted(), "an open database holds a mount of its volume");
}

// Leaves `info` alone, so GetInfo still returns the last database's data after a close.
void CeDatabase::Reset() {
    // Forgotten, not closed (see the header).
    handle.Release();
    oid = 0;
    notifyWindow = nullptr;
    notifyParam = 0;
    std::memset(&volumeGuid, 0, sizeof(volumeGuid));
    volumeName[0] = 0;
    databaseName[0] = 0;
}

void CeDatabase::Close() {
    // The database goes before the volume it lives on. Each step has its own test, so a mount
    // whose database failed to open is still released.
    if (IsOpen()) handle.Reset();
    if (IsMounted()) CeUnmountDBVol(&volumeGuid);
    Reset();
}

BOOL CeDatabase::IsOpen() const { return handle.Valid() && handle.Get() != nullptr && oid != 0; }

HANDLE CeDatabase::Open(const WCHAR* volume, const WCHAR* name, CEOID objectId, BOOL autoIncrement, CEPROPID sortPropId,
                        DWORD sortFlags, HWND window, DWORD param) {
    // Lives on this stack frame until the inner call returns, which is as long as `chosen` is
    // needed.
    SORTORDERSPECEX sort{};
    const SORTORDERSPECEX* chosen = nullptr;
    if (sortPropId != 0) {
        sort.wVersion = SORTORDERSPECEX_VERSION;
        sort.wNumProps = 1;
        sort.wKeyFlags = 0;
        sort.rgPropID[0] = sortPropId;
        sort.rgdwFlags[0] = sortFlags;
        chosen = &sort;
    }
    return OpenWithSortSpec(volume, name, objectId, autoIncrement, chosen, window, param);
}

HANDLE CeDatabase::OpenWithSortSpec(const WCHAR* volume, const WCHAR* name, CEOID objectId, BOOL autoIncrement,
                                    const SORTORDERSPECEX* sort, HWND window, DWORD param) {
    // Close empties volumeName and databaseName, so the arguments must not point at this object's
    // own buffers.
    Close();
    if (!volume || !*volume) return INVALID_HANDLE_VALUE;
    if ((!name || !*name) && objectId == 0) return INVALID_HANDLE_VALUE;

    CopyName(volumeName, volume);
    if (!CeMountDBVolEx(&volumeGuid, volumeName, nullptr, OPEN_EXISTING | CREATE_SYSTEMGUID)) {
        // Nothing was mounted, so there is nothing to unmount and Reset is enough; later failures
        // need Close.
        Reset();
        return INVALID_HANDLE_VALUE;
    }
    // An object id wins over a name; databaseName then stays empty even if a name was passed.
    if (objectId != 0) {
        oid = objectId;
    } else {
        CopyName(databaseName, name);
    }

    SORTORDERSPECEX sortCopy{};
    if (sort) sortCopy = *sort;
    CENOTIFYREQUEST request{};
    if (window) {
        notifyWindow = window;
        notifyParam = param;
        request.dwSize = sizeof(request);
        request.hwnd = window;
        request.dwFlags = CEDB_EXNOTIFICATION;
        request.hHeap = nullptr;
        request.dwParam = param;
    }
    // Goes in as the id to open, or 0 to look the database up by name, and comes back as the id of
    // the one opened.
    CEOID opened = oid;
    handle.Reset(CeOpenDatabaseInSession(nullptr, &volumeGuid, &opened, oid ? nullptr : databaseName,
                                         sort ? &sortCopy : nullptr, autoIncrement ? CEDB_AUTOINCREMENT : 0,
                                         window ? &request : nullptr));
    if (!handle || handle.Get() == nullptr) {
        Close();
        return INVALID_HANDLE_VALUE;
    }
    // Must be set before ReadInfo, which asks for the information by this id; IsOpen needs it too.
    oid = opened;
    ReadInfo();
    return handle.Get();
}

BOOL CeDatabase::ReadInfo() {
    CEOIDINFOEX objectInfo{};
    objectInfo.wVersion = CEOIDINFOEX_VERSION;
    // The information is a union, so infDatabase may be read only after the type is checked. On
    // failure the cached copy stays as it was.
    if (!CeOidGetInfoEx2(&volumeGuid, oid, &objectInfo) || objectInfo.wObjType != OBJTYPE_DATABASE) return FALSE;
    info = objectInfo.infDatabase;
    return TRUE;
}

CEOID CeDatabase::SeekFirst() {
    CheckOpenState();
    if (!IsOpen()) return 0;
    return CeSeekDatabaseEx(handle.Get(), CEDB_SEEK_BEGINNING, 0, 0, nullptr);
}

// Moves one record on from the current position, so SeekFirst comes first. In a database opened
// with autoIncrement each record read moves the position as well, and adding this call would skip
// records.
CEOID CeDatabase::SeekNext() {
    CheckOpenState();
    if (!IsOpen()) return 0;
    return CeSeekDatabaseEx(handle.Get(), CEDB_SEEK_CURRENT, 1, 0, nullptr);
}

const CEDBASEINFOEX& CeDatabase::GetInfo(BOOL reread) {
    if (reread && IsOpen()) ReadInfo();
    return info;
}

// The number dates from the last ReadInfo; records added or deleted since show only after
// GetInfo(TRUE).
DWORD CeDatabase::GetRecordCount() const {
    // A closed object keeps the information of the database it had open; a
    // caller looping to the count must not loop over a closed handle.
    return IsOpen() ? info.dwNumRecords : 0;
}

DWORD CeDatabase::GetSortFlags(CEPROPID propId) const {
    // The reported count is capped at the array's size so the loop cannot run past rgSortSpecs.
    const int orders = info.wNumSortOrder < CEDB_MAXSORTORDER ? info.wNumSortOrder : CEDB_MAXSORTORDER;
    for (int s = 0; s < orders; ++s) {
        const SORTORDERSPECEX& order = info.rgSortSpecs[s];
        if (order.wNumProps == 0) continue;
        for (int p = 0; p < CEDB_MAXSORTPROP; ++p)
            if (order.rgPropID[p] == propId) return order.rgdwFlags[p];
    }
    return 0;
}

// The result points into `info`, so a later reread or open overwrites what it shows.
const SORTORDERSPECEX* CeDatabase::FindSortOrder(CEPROPID propId) const {
    const int orders = info.wNumSortOrder < CEDB_MAXSORTORDER ? info.wNumSortOrder : CEDB_MAXSORTORDER;
    // Orders led by the property are preferred. With orders (A, B) and (B), asking for B gives the
    // second, although GetSortFlags would take B's flags from the first.
    for (int s = 0; s < orders; ++s)
        if (info.rgSortSpecs[s].wNumProps != 0 && info.rgSortSpecs[s].rgPropID[0] == propId)
            return &info.rgSortSpecs[s];
    for (int s = 0; s < orders; ++s) {
        const SORTORDERSPECEX& order = info.rgSortSpecs[s];
        if (order.wNumProps == 0) continue;
        for (int p = 0; p < CEDB_MAXSORTPROP; ++p)
            if (order.rgPropID[p] == propId) return &order;
    }
    return nullptr;
}
