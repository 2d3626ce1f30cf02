// The PIM volume "pim.vol" at the device root: one SQLite database, shared
// by every thread and process of the device.
//
// Each thread has its own connection (StoreSession), made on first use; the
// schema is checked once per process, by the first connection. Writers take
// the volume's write lock for one transaction at a time (BEGIN IMMEDIATE),
// readers never wait for them (WAL).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "pim/store/SqliteConnection.h"
#include "pim/store/StoreChange.h"
#include "platform/cedb.h"

namespace pal {
class Device;
}

namespace pal::pim {

class PimVolume {
public:
    // The volume of the process's device (a process that opens another
    // device uses that device's volume from then on).
    static PimVolume& Current();
    static PimVolume& Of(const pal::Device& device);
    static constexpr const char* kFileName = "pim.vol";

    const std::filesystem::path& File() const { return file_; }
    // The volume's GUID as CeMountDBVolEx reports it.
    static CEGUID Guid();
    static bool IsGuid(const CEGUID& guid);

    // Counts every commit made by this process and every change another
    // process announced: a snapshot taken at one count is current while the
    // count is unchanged.
    std::uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }
    void BumpGeneration() { generation_.fetch_add(1, std::memory_order_acq_rel); }

    // Checks the schema (once per process); the first failure is returned to
    // every later caller of this process as well.
    Status Prepare(SqliteConnection& connection);

private:
    explicit PimVolume(std::filesystem::path file) : file_(std::move(file)) {}

    std::filesystem::path file_;
    std::atomic<std::uint64_t> generation_{0};
    std::mutex prepareLock_;
    bool prepared_ = false;
};

// The calling thread's connection to the current volume, with its
// transaction nesting and the changes of the transaction under way.
class StoreSession {
public:
    // The thread's session; null (with the error) when the volume cannot be
    // opened.
    static StoreSession* ForThread(Status* status);

    SqliteConnection& Connection() { return *connection_; }
    PimVolume& Volume() { return *volume_; }

private:
    friend class WriteTransaction;
    friend class ReadTransaction;
    StoreSession(PimVolume* volume, std::unique_ptr<SqliteConnection> connection)
        : volume_(volume), connection_(std::move(connection)) {}

    PimVolume* volume_;
    std::unique_ptr<SqliteConnection> connection_;
    int depth_ = 0;                     // open transactions (the outermost and its savepoints)
    std::vector<StoreChange> pending_;  // changes of the outermost transaction so far
};

// One write transaction: BEGIN IMMEDIATE, or a savepoint inside another
// transaction of the same thread. Rolled back unless committed. The changes
// recorded are published when the outermost transaction commits.
class WriteTransaction {
public:
    explicit WriteTransaction(StoreSession& session) : session_(session) {}
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    Status Begin();
    void Record(const StoreChange& change);
    Status Commit();

private:
    StoreSession& session_;
    bool active_ = false;
    bool outermost_ = false;
    std::size_t pendingMark_ = 0;  // pending changes before this (savepoint) began
};

// A consistent view for several queries: BEGIN (deferred) ... COMMIT, or
// nothing inside another transaction of the thread.
class ReadTransaction {
public:
    explicit ReadTransaction(StoreSession& session);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    Status status() const { return status_; }

private:
    StoreSession& session_;
    bool began_ = false;
    Status status_;
};

// Records the time of a change to a database (its "last modified"), inside
// the caller's write transaction.
Status TouchDatabase(StoreSession& session, CEOID databaseOid);

// The next serial of the volume's object ids (17 ... kMaxSerial), inside the
// caller's write transaction; ERROR_DATABASE_FULL when they are used up.
Result<CEOID> AllocateSerial(StoreSession& session);

}  // namespace pal::pim
