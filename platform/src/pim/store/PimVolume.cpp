/*
 * Gives each thread its own SQLite connection to the current device's volume and runs nested
 * transactions on it. A StoreSession is opened and schema-checked on a thread's first use, then
 * reused until the process moves to another device. Its depth_ decides whether a transaction is a
 * real BEGIN or only part of one under way. Changes recorded by writers gather in the session's
 * pending_ and are dispatched after the outermost WriteTransaction commits. TouchDatabase and
 * AllocateSerial expect the caller to have a write transaction open.
 */
#include "pim/store/PimVolume.h"

#include <map>

#include "device/Device.h"
#include "device/DeviceClock.h"
#include "pim/notify/ChangeDispatcher.h"
#include "pim/notify/PimBus.h"
#include "pim/store/PimSchema.h"

namespace pal::pim {

PimVolume& PimVolume::Current() { return Of(Device::Current()); }

PimVolume& PimVolume::Of(const Device& device) {
    // Volumes, like devices, are never freed: sessions of other threads may
    // still hold one.
    static std::mutex lock;
    static auto* volumes = new std::map<const Device*, PimVolume*>;
    std::lock_guard<std::mutex> guard(lock);
    // The reference is the map's own slot, null at a device's first call, so storing the new
    // volume through it also files it for later calls.
    PimVolume*& volume = (*volumes)[&device];
    if (!volume) volume = new PimVolume(device.SystemFile(kFileName));
    return *volume;
}

CEGUID PimVolume::Guid() { return CEGUID{0x506D6956u, 0x6F6C0001u, 0x00000001u, 0x00000001u}; }

bool PimVolume::IsGuid(const CEGUID& guid) {
    const CEGUID mine = Guid();
    return guid.Data1 == mine.Data1 && guid.Data2 == mine.Data2 && guid.Data3 == mine.Data3 && guid.Data4 == mine.Data4;
}

// The lock is held through the schema check, so threads arriving together wait and then find
// prepared_ set. A failure leaves prepared_ false, and the next caller runs the check again.
Status PimVolume::Prepare(SqliteConnection& connection) {
    std::lock_guard<std::mutex> guard(prepareLock_);
    if (prepared_) return Status::Ok();
    Status s = EnsureSchema(connection);
    if (s) {
        prepared_ = true;
        // Changes of the other processes reach this one from now on.
        ConnectPimToBus();
    }
    return s;
}

StoreSession* StoreSession::ForThread(Status* status) {
    // A thread's connection goes with the thread, or when the process moves
    // to another device.
    thread_local std::unique_ptr<StoreSession> session;
    thread_local const Device* sessionDevice = nullptr;
    const Device& device = Device::Current();
    if (session && sessionDevice == &device) {
        *status = Status::Ok();
        return session.get();
    }
    // Dropping the session here would destroy the connection under a transaction object that still
    // refers to it.
    if (session && session->depth_ > 0) {
        // A transaction of this thread is under way on the other device.
        *status = Status::Error(ERROR_BUSY);
        return nullptr;
    }
    // The old session goes first: if opening or preparing fails, the thread has none and the next
    // call starts afresh.
    session.reset();
    PimVolume& volume = PimVolume::Of(device);
    auto connection = SqliteConnection::Open(volume.File(), status);
    if (!connection) return nullptr;
    Status s = volume.Prepare(*connection);
    if (!s) {
        *status = s;
        return nullptr;
    }
    session.reset(new StoreSession(&volume, std::move(connection)));
    sessionDevice = &device;
    *status = Status::Ok();
    return session.get();
}

WriteTransaction::~WriteTransaction() {
    if (!active_) return;
    if (outermost_) {
        (void)session_.connection_->Run("ROLLBACK");
        // ROLLBACK TO undoes the savepoint's work but leaves it on SQLite's stack, so RELEASE must
        // follow. The changes are cut back likewise: with 3 pending at Begin and 2 recorded since,
        // resizing to 3 keeps the outer ones.
        session_.pending_.clear();
    } else {
        (void)session_.connection_->Execute("ROLLBACK TO pim_nested; RELEASE pim_nested");
        session_.pending_.resize(pendingMark_);
    }
    --session_.depth_;
}

Status WriteTransaction::Begin() {
    outermost_ = session_.depth_ == 0;
    // BEGIN IMMEDIATE takes the write lock now rather than at the first write. Savepoints may
    // share one name because SQLite picks the innermost match.
    Status s = session_.connection_->Run(outermost_ ? "BEGIN IMMEDIATE" : "SAVEPOINT pim_nested");
    if (!s) return s;
    active_ = true;
    pendingMark_ = session_.pending_.size();
    ++session_.depth_;
    return s;
}

void WriteTransaction::Record(const StoreChange& change) { session_.pending_.push_back(change); }

Status WriteTransaction::Commit() {
    if (!active_) return Status::Error(ERROR_INVALID_HANDLE_STATE);
    Status s = session_.connection_->Run(outermost_ ? "COMMIT" : "RELEASE pim_nested");
    // active_ is still true here, which is what makes the destructor act.
    if (!s) return s;  // the destructor rolls back
    active_ = false;
    --session_.depth_;
    if (outermost_) {
        std::vector<StoreChange> changes;
        // The list is emptied and depth_ lowered before dispatching, so a transaction begun on
        // this thread during the dispatch starts clean.
        changes.swap(session_.pending_);
        session_.volume_->BumpGeneration();
        DispatchChanges(changes);
    }
    return s;
}

Status TouchDatabase(StoreSession& session, CEOID databaseOid) {
    Query q(session.Connection(),
            "INSERT INTO database_changes(database_oid, modified) VALUES (?1, ?2) "
            "ON CONFLICT(database_oid) DO UPDATE SET modified = excluded.modified");
    return q.Bind(1, databaseOid).Bind(2, static_cast<std::int64_t>(DeviceClock::NowUtc())).Run();
}

Result<CEOID> AllocateSerial(StoreSession& session) {
    // Two statements rather than UPDATE ... RETURNING, which SQLite serves
    // through a temporary table (a page cache of its own) on every call; the
    // caller's write transaction keeps the pair atomic.
    Query bump(session.Connection(), "UPDATE counters SET value = value + 1 WHERE name = 'object'");
    Status s = bump.Run();
    if (!s) return s;
    if (bump.Changes() != 1) return Status::Error(ERROR_BADDB);
    Query next(session.Connection(), "SELECT value FROM counters WHERE name = 'object'");
    if (!next.Step()) return next.status().ok() ? Status::Error(ERROR_BADDB) : next.status();
    const std::int64_t serial = next.Int(0);
    s = next.Run();
    if (!s) return s;
    // The counter is already raised at this point; only the caller's rollback takes that back.
    if (serial < 1 || serial > static_cast<std::int64_t>(kMaxSerial)) return Status::Error(ERROR_DATABASE_FULL);
    return static_cast<CEOID>(serial);
}

ReadTransaction::ReadTransaction(StoreSession& session) : session_(session) {
    // Inside another transaction began_ stays false, so the destructor leaves the outer one open.
    if (session_.depth_ > 0) return;
    status_ = session_.connection_->Run("BEGIN");
    began_ = status_.ok();
    if (began_) ++session_.depth_;
}

ReadTransaction::~ReadTransaction() {
    if (!began_) return;
    (void)session_.connection_->Run("COMMIT");
    --session_.depth_;
}

}  // namespace pal::pim
