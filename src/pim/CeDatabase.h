// CeDatabase: one open record database of a mounted database volume (the PIM
// volume "pim.vol"), with the seek calls the readers use and the database's
// information (record count, sort orders) as the volume reports it.
//
// States: closed (handle invalid, nothing mounted) -> Open succeeds -> open,
// holding one mount of the volume of its own -> Close or destruction ->
// closed and unmounted. A failed Open always ends closed and unmounted.
//
// Not shared between threads: each reader builds its own on its stack.
// Records are read and written by the callers with the platform's record
// calls on `handle`. Open, the volume is mounted (checked at the seeks).
#pragma once

#include "platform/cedb.h"
#include "utilities/ScopedHandle.h"

class CeDatabase {
public:
    CeDatabase();
    ~CeDatabase();
    CeDatabase(const CeDatabase&) = delete;
    CeDatabase& operator=(const CeDatabase&) = delete;

    // Opens by name (objectId 0) or by object id, sorted by one property
    // (sortPropId 0: record-id order), with a notification request when a
    // window is given. The handle, or INVALID_HANDLE_VALUE on failure.
    HANDLE Open(const WCHAR* volume, const WCHAR* name, CEOID objectId, BOOL autoIncrement, CEPROPID sortPropId,
                DWORD sortFlags, HWND window, DWORD param);
    // The same with a whole sort order (null: record-id order).
    HANDLE OpenWithSortSpec(const WCHAR* volume, const WCHAR* name, CEOID objectId, BOOL autoIncrement,
                            const SORTORDERSPECEX* sort, HWND window, DWORD param);
    // Closes the database and releases its mount; then Reset.
    void Close();
    // Forgets the handle, object id, notification target, volume and names
    // without closing or unmounting.
    void Reset();
    BOOL IsOpen() const;

    // Record ids in the open order; 0 at the end or when closed.
    CEOID SeekFirst();
    CEOID SeekNext();

    // The database information, read again first when asked.
    const CEDBASEINFOEX& GetInfo(BOOL reread);
    // The record count of the open database; 0 when closed.
    DWORD GetRecordCount() const;
    // The flags of `propId` in the first sort order (with properties) that
    // holds it; 0 when none does.
    DWORD GetSortFlags(CEPROPID propId) const;
    // The first sort order that starts with `propId`, else the first that
    // holds it anywhere; null when none does.
    const SORTORDERSPECEX* FindSortOrder(CEPROPID propId) const;

    ScopedFile handle;  // the open database's; invalid while closed
    CEOID oid;
    CEDBASEINFOEX info;
    HWND notifyWindow;
    DWORD notifyParam;
    CEGUID volumeGuid;  // all zero while nothing is mounted
    WCHAR volumeName[256];
    WCHAR databaseName[256];  // empty when opened by object id

private:
    BOOL ReadInfo();
    BOOL IsMounted() const;
    void CheckOpenState() const;
};
