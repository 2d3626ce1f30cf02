// The record-database calls on the PIM volume.
#include <algorithm>
#include <cstring>
#include <memory>

#include "pim/cedb/DatabaseHandle.h"
#include "pim/cedb/RecordPacker.h"
#include "pim/cedb/RecordWriter.h"
#include "pim/cedb/VolumeMounts.h"
#include "pim/store/PimVolume.h"
#include "platform/cedb.h"
#include "platform/crt.h"
#include "platform/kernel.h"

namespace pal::pim {

namespace {

// The sort orders each database reports. "Contacts Database" is kept in
// file-as order (and its phonetic form, for a Japanese device).
struct DeclaredOrder {
    TableId table;
    CEPROPID property;
    DWORD flags;
};
// CeOidGetInfoEx2 copies a table's rows from here in this order, so Contacts reports file-as first
// and the phonetic form second. A table without a row reports no sort order. The rows of one table
// must fit in rgSortSpecs, since the copy does not check.
constexpr DeclaredOrder kDeclaredOrders[] = {
    {TableId::Contacts, PIMPR_FILEAS, CEDB_SORT_CASEINSENSITIVE},
    {TableId::Contacts, PIMPR_YOMI_FILEAS, CEDB_SORT_CASEINSENSITIVE},
    {TableId::Appointments, PIMPR_START, 0},
    {TableId::Tasks, PIMPR_DUE_DATE, 0},
    {TableId::Categories, PIMPR_CATEGORY_NAME, CEDB_SORT_CASEINSENSITIVE},
};

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// For calls whose failure value is not FALSE. T comes from the value passed, so callers returning
// a CEOID name it explicitly; a plain 0 would make T an int.
template <typename T>
T FailWith(DWORD error, T value) {
    SetLastError(error);
    return value;
}

// Gives the calling thread's session. On null the last error is already set, so callers just
// return their own failure value.
StoreSession* Session() {
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) SetLastError(s.error());
    return session;
}

bool EqualsNoCase(const WCHAR* a, const char16_t* b) { return _wcsicmp(a, b) == 0; }

}  // namespace

}  // namespace pal::pim

using namespace pal::pim;

BOOL CeMountDBVolEx(PCEGUID guid, LPWSTR volumeName, CEVOLUMEOPTIONS* options, DWORD flags) {
    if (!guid || !volumeName) return Fail(ERROR_INVALID_PARAMETER);
    // One leading backslash is dropped and case is ignored, so "\PIM.VOL" and "pim.vol" name the
    // same volume.
    const WCHAR* name = volumeName[0] == u'\\' ? volumeName + 1 : volumeName;
    if (!EqualsNoCase(name, u"pim.vol")) return Fail(ERROR_FILE_NOT_FOUND);
    // The PIM volume is the device's own: it is opened, never made anew or
    // emptied by a mount.
    const DWORD disposition = flags & ~CREATE_SYSTEMGUID;
    // CREATE_SYSTEMGUID has been masked off, so it may accompany either accepted disposition.
    // Whatever else remains in the flags is refused here.
    if (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS) return Fail(ERROR_ACCESS_DENIED);
    // The store is opened before the mount is counted, so a failure here leaves no mount to be
    // released.
    if (!Session()) return FALSE;
    VolumeMounts::Add();
    *guid = PimVolume::Guid();
    return TRUE;
}

BOOL CeUnmountDBVol(PCEGUID guid) {
    // The order matters: Release runs only once the guid has matched, so a call with a wrong guid
    // cannot give up a mount.
    if (!guid || !PimVolume::IsGuid(*guid) || !VolumeMounts::Release()) return Fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}

// A nonzero *oid picks the database and the name is then ignored; with zero the name is looked up.
// On success *oid receives the database's oid either way. All arguments are checked before the
// handle is made, so a refused call registers nothing.
HANDLE CeOpenDatabaseInSession(HANDLE session, PCEGUID guid, PCEOID oid, LPWSTR name, SORTORDERSPECEX* sort,
                               DWORD flags, CENOTIFYREQUEST* request) {
    if (session || !oid || !VolumeMounts::IsMounted(guid))
        return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    const TableDef* table = nullptr;
    if (*oid != 0) {
        table = TableByDatabaseOid(*oid);
    } else {
        if (!name || !name[0]) return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
        // The bounded length check stops reading a name that has no terminator in range. A name
        // that long is reported as not found, like an unknown one.
        if (wcsnlen(name, CEDB_MAXDBASENAMELEN) >= static_cast<size_t>(CEDB_MAXDBASENAMELEN)) {
            return FailWith(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
        }
        table = TableByDatabaseName(name);
    }
    if (!table) return FailWith(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    std::vector<SortKey> keys;
    if (sort) {
        if (sort->wVersion != SORTORDERSPECEX_VERSION || sort->wNumProps > CEDB_MAXSORTPROP) {
            return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
        }
        for (WORD i = 0; i < sort->wNumProps; ++i) {
            const PropertyDef* def = FindProperty(*table, sort->rgPropID[i]);
            // A sort key must be a property of this table, and blobs cannot serve as keys.
            if (!def || def->kind == ValueKind::Blob) return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
            keys.push_back(SortKey{def, sort->rgdwFlags[i]});
        }
    }
    if (request && (request->dwSize != sizeof(CENOTIFYREQUEST) || !(request->dwFlags & CEDB_EXNOTIFICATION))) {
        return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    if (!Session()) return INVALID_HANDLE_VALUE;
    auto handle = std::make_shared<DatabaseHandle>(*table, std::move(keys), (flags & CEDB_AUTOINCREMENT) != 0);
    // A request without a window is accepted but not registered. If the insert below fails,
    // dropping the last reference destroys the handle, and its destructor removes the
    // registration.
    if (request && request->hwnd) handle->SetNotifyRequest(*request);
    HANDLE h = pal::HandleTable::Insert(handle);
    if (!h) return INVALID_HANDLE_VALUE;
    *oid = table->databaseOid;
    return h;
}

// The oid is tried as a database first and as a record second. A record yields only its parent
// database's oid.
BOOL CeOidGetInfoEx2(PCEGUID guid, CEOID oid, CEOIDINFOEX* info) {
    if (!info || info->wVersion != CEOIDINFOEX_VERSION || !VolumeMounts::IsMounted(guid)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    StoreSession* session = Session();
    if (!session) return FALSE;
    if (const TableDef* table = TableByDatabaseOid(oid)) {
        CEDBASEINFOEX& db = info->infDatabase;
        // Later steps rely on the zeroes: wNumSortOrder counts up from 0, the name is copied
        // without a terminator, and the modified time stays zero when no change has been recorded.
        std::memset(&db, 0, sizeof db);
        db.wVersion = CEDBASEINFOEX_VERSION;
        db.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDSORTSPEC | CEDB_VALIDDBFLAGS;
        std::copy(table->databaseName.begin(), table->databaseName.end(), db.szDbaseName);
        db.dwDbaseType = table->databaseType;
        {
            Query q(session->Connection(), std::string("SELECT count(*) FROM ") + table->table);
            // A count query yields one row, so no row with a good status is treated as a damaged
            // database.
            if (!q.Step()) return Fail(q.status().ok() ? ERROR_BADDB : q.status().error());
            db.dwNumRecords = static_cast<DWORD>(q.Int(0));
        }
        {
            Query q(session->Connection(), "SELECT modified FROM database_changes WHERE database_oid = ?1");
            q.Bind(1, table->databaseOid);
            if (q.Step()) {
                const auto t = static_cast<std::uint64_t>(q.Int(0));
                // The 64-bit time is split into halves: 0x0000000200000005 gives a low part of 5
                // and a high part of 2.
                db.ftLastModified = FILETIME{static_cast<DWORD>(t & 0xffffffffu), static_cast<DWORD>(t >> 32)};
            }
            // Step returns false both for no row and for an error; only the status tells them
            // apart, and no row is acceptable here.
            if (!q.status()) return Fail(q.status().error());
        }
        for (const DeclaredOrder& order : kDeclaredOrders) {
            if (order.table != table->id) continue;
            // The count doubles as the next free slot: for Contacts the rows go to slots 0 and 1,
            // and the count ends at 2.
            SORTORDERSPECEX& spec = db.rgSortSpecs[db.wNumSortOrder++];
            spec.wVersion = SORTORDERSPECEX_VERSION;
            spec.wNumProps = 1;
            spec.rgPropID[0] = order.property;
            spec.rgdwFlags[0] = order.flags;
        }
        info->wObjType = OBJTYPE_DATABASE;
        return TRUE;
    }
    auto table = TableOfRecord(*session, oid);
    if (!table) return Fail(table.error());
    info->wObjType = OBJTYPE_RECORD;
    info->infRecord.oidParent = (*table)->databaseOid;
    return TRUE;
}

CEOID CeSeekDatabaseEx(HANDLE database, DWORD seekType, DWORD value, WORD valueCount, LPDWORD index) {
    auto handle = pal::HandleTable::Get<DatabaseHandle>(database);
    if (!handle) return 0;
    StoreSession* session = Session();
    if (!session) return 0;
    // Seeking may replace the record set and move the position, so the handle stays locked for the
    // whole call.
    std::lock_guard<std::mutex> guard(handle->Lock());
    Status s;
    const CEOID oid = handle->Seek(*session, seekType, value, index, &s);
    if (!oid) SetLastError(s.ok() ? ERROR_NO_MORE_ITEMS : s.error());
    return oid;
}

// Reads the record at the handle's position into one packed block. Resolve settles which columns
// are needed, Current finds the row, and the block is sized before anything is written to the
// caller's buffer. Null propIds asks for all properties, and the incoming count then has no
// effect.
CEOID CeReadRecordPropsEx(HANDLE database, DWORD flags, LPWORD propCount, CEPROPID* propIds, LPBYTE* buffer,
                          LPDWORD bufferSize, HANDLE heap) {
    auto handle = pal::HandleTable::Get<DatabaseHandle>(database);
    if (!handle) return 0;
    if (!propCount || !buffer || !bufferSize || (propIds && *propCount == 0)) {
        return FailWith<CEOID>(ERROR_INVALID_PARAMETER, 0);
    }
    StoreSession* session = Session();
    if (!session) return 0;
    std::lock_guard<std::mutex> guard(handle->Lock());
    // The reference points into the handle and is overwritten by a later Resolve, so it may be
    // used only while the lock is held.
    const DatabaseHandle::Request& request = handle->Resolve(propIds, *propCount);
    const std::vector<PropValue>* row = nullptr;
    Status s;
    const CEOID oid = handle->Current(*session, request, &row, &s);
    if (!oid) return FailWith<CEOID>(s.error(), 0);
    std::vector<PackedValue> values;
    values.reserve(request.all ? request.properties.size() : request.ids.size());
    if (!request.all) {
        for (std::size_t i = 0; i < request.ids.size(); ++i) {
            // An id the table does not know still gets an entry, with no definition or value, so
            // the result matches the ids asked for in number and order.
            const int slot = request.slots[i];
            values.push_back(slot < 0 ? PackedValue{request.ids[i], nullptr, nullptr}
                                      : PackedValue{request.ids[i], request.properties[slot], &(*row)[slot]});
        }
    } else {
        // Every property the record has, the ones it lacks left out.
        for (std::size_t i = 0; i < request.properties.size(); ++i) {
            if ((*row)[i].present)
                values.push_back(PackedValue{request.properties[i]->id, request.properties[i], &(*row)[i]});
        }
    }
    const std::size_t needed = PackedSize(values);
    if (needed > 0xFFFFFFFFu) return FailWith<CEOID>(ERROR_NOT_ENOUGH_MEMORY, 0);
    // Without CEDB_ALLOWREALLOC the caller learns the size and can call again: the position has
    // not advanced, so the same record is read.
    if (!*buffer || *bufferSize < needed) {
        if (!(flags & CEDB_ALLOWREALLOC)) {
            // The size asked without reading, or a buffer that is too small.
            *bufferSize = static_cast<DWORD>(needed);
            return FailWith<CEOID>(ERROR_INSUFFICIENT_BUFFER, 0);
        }
        // The new block is held apart until it is known to exist. If growing fails, *buffer still
        // points to the caller's old block, which remains theirs to free.
        LPBYTE grown;
        if (heap) {
            grown = static_cast<LPBYTE>(*buffer ? HeapReAlloc(heap, 0, *buffer, needed) : HeapAlloc(heap, 0, needed));
        } else {
            grown = static_cast<LPBYTE>(*buffer ? LocalReAlloc(*buffer, needed, LMEM_MOVEABLE)
                                                : LocalAlloc(LMEM_FIXED, needed));
        }
        if (!grown) return FailWith<CEOID>(ERROR_NOT_ENOUGH_MEMORY, 0);
        *buffer = grown;
        *bufferSize = static_cast<DWORD>(needed);
    }
    PackValues(values, *buffer);
    // Reports how many properties were packed: if a table defines 30 and the record has 12, the
    // caller gets 12. For an explicit list the count already matches.
    if (request.all) *propCount = static_cast<WORD>(values.size());
    // The move comes last, so a call that failed above does not skip a record.
    if (handle->AutoIncrement()) handle->AdvanceAfterRead();
    SetLastError(ERROR_SUCCESS);
    return oid;
}

CEOID CeReadRecordProps(HANDLE database, DWORD flags, LPWORD propCount, CEPROPID* propIds, LPBYTE* buffer,
                        LPDWORD bufferSize) {
    // The null heap selects the Local functions, so a block allocated or grown here is to be
    // released with LocalFree.
    return CeReadRecordPropsEx(database, flags, propCount, propIds, buffer, bufferSize, nullptr);
}

CEOID CeWriteRecordProps(HANDLE database, CEOID record, WORD propCount, CEPROPVAL* values) {
    auto handle = pal::HandleTable::Get<DatabaseHandle>(database);
    if (!handle) return 0;
    StoreSession* session = Session();
    if (!session) return 0;
    // The handle supplies only its table, which is fixed when it is opened, so its lock is not
    // needed. The read position does not move.
    auto oid = RecordWriter::Write(*session, handle->Table(), record, propCount, values);
    if (!oid) return FailWith<CEOID>(oid.error(), 0);
    return *oid;
}

BOOL CeDeleteRecord(HANDLE database, CEOID record) {
    auto handle = pal::HandleTable::Get<DatabaseHandle>(database);
    if (!handle) return FALSE;
    StoreSession* session = Session();
    if (!session) return FALSE;
    Status s = RecordWriter::Delete(*session, handle->Table(), record);
    if (!s) return Fail(s.error());
    return TRUE;
}

BOOL CeFreeNotification(PCENOTIFYREQUEST request, PCENOTIFICATION notification) {
    if (!request || !notification) return Fail(ERROR_INVALID_PARAMETER);
    // Dispatch allocates each notification from the process heap, so it goes back there; the
    // request's own heap is not consulted.
    return HeapFree(GetProcessHeap(), 0, notification);
}
