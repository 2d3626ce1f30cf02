/*
 * Stores call records as rows of the call_log table, over the calling thread's store session.
 * Append and ReadAll share one validity check, so a record that could not be written is not handed
 * out either. Failures to open the session or run a statement come back as the status.
 */
#include "pim/store/CallLogStore.h"

#include "pim/store/PimVolume.h"

namespace pal::pim {

bool CallLogStore::IsValid(const CallLogRecord& r) {
    const int direction = static_cast<int>(r.direction);
    if (direction < 0 || direction > 2 || r.callerIdType < 0 || r.callerIdType > 2) return false;
    // Times are stored as signed 64-bit integers, so one above the signed maximum would turn
    // negative and sort as the oldest. A call of zero length is valid.
    if (r.endUtc < r.startUtc || r.startUtc > 0x7FFFFFFFFFFFFFFFull || r.endUtc > 0x7FFFFFFFFFFFFFFFull) return false;
    for (const std::u16string* text : {&r.number, &r.name, &r.nameType, &r.note}) {
        if (text->size() > kMaxTextLength) return false;
    }
    return true;
}

// The record's own oid is ignored; the new row gets a fresh serial, which is returned. Serial and
// row are written in one transaction, and the id is given out only after the commit has succeeded.
Result<CEOID> CallLogStore::Append(const CallLogRecord& r) {
    if (!IsValid(r)) return Status::Error(ERROR_INVALID_PARAMETER);
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) return s;
    WriteTransaction transaction(*session);
    s = transaction.Begin();
    if (!s) return s;
    auto serial = AllocateSerial(*session);
    if (!serial) return serial.status();
    Query q(session->Connection(),
            "INSERT INTO call_log(oid, start_time, end_time, direction, connected, ended, roaming, caller_id_type, "
            "number, name, name_type, note) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    q.Bind(1, *serial)
        .Bind(2, static_cast<std::int64_t>(r.startUtc))
        .Bind(3, static_cast<std::int64_t>(r.endUtc))
        .Bind(4, static_cast<int>(r.direction))
        .Bind(5, r.connected ? 1 : 0)
        .Bind(6, r.ended ? 1 : 0)
        .Bind(7, r.roaming ? 1 : 0)
        .Bind(8, r.callerIdType)
        .BindText(9, r.number)
        .BindText(10, r.name)
        .BindText(11, r.nameType)
        .BindText(12, r.note);
    s = q.Run();
    if (!s) return s;
    s = transaction.Commit();
    if (!s) return s;
    return *serial;
}

Result<std::vector<CallLogRecord>> CallLogStore::ReadAll() {
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) return s;
    Query q(session->Connection(),
            "SELECT oid, start_time, end_time, direction, connected, ended, roaming, caller_id_type, number, name, "
            "name_type, note FROM call_log ORDER BY start_time DESC, oid DESC");
    std::vector<CallLogRecord> records;
    // The column numbers follow the order of the SELECT list and count from 0, while the
    // parameters bound in Append count from 1.
    while (q.Step()) {
        CallLogRecord r;
        r.oid = static_cast<CEOID>(q.Int(0));
        r.startUtc = static_cast<std::uint64_t>(q.Int(1));
        r.endUtc = static_cast<std::uint64_t>(q.Int(2));
        // The cast takes any number; IsValid below rejects a direction outside 0 to 2.
        r.direction = static_cast<CallDirection>(q.Int(3));
        r.connected = q.Int(4) != 0;
        r.ended = q.Int(5) != 0;
        r.roaming = q.Int(6) != 0;
        r.callerIdType = static_cast<int>(q.Int(7));
        r.number = q.Text(8);
        r.name = q.Text(9);
        r.nameType = q.Text(10);
        r.note = q.Text(11);
        // Rows of a damaged volume are left out rather than handed on.
        if (IsValid(r)) records.push_back(std::move(r));
    }
    // Step also returns false on an error, so without this check a read that broke off would pass
    // for the complete log.
    if (!q.status()) return q.status();
    return records;
}

Status CallLogStore::Clear() {
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) return s;
    Query q(session->Connection(), "DELETE FROM call_log");
    return q.Run();
}

}  // namespace pal::pim
