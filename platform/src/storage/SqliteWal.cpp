#include "storage/SqliteWal.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace pal {

namespace {

// WAL is a property of the file: once a connection switched it, every later
// open finds it so and needs no lock at all.
bool AlreadyWriteAheadLog(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) != SQLITE_OK) return false;
    bool wal = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        wal = mode != nullptr && std::strcmp(mode, "wal") == 0;
    }
    sqlite3_finalize(statement);
    return wal;
}

}  // namespace

int EnableWriteAheadLog(sqlite3* db, int timeoutMs) {
    constexpr int kQuietRefusals = 20;
    int quietRefusals = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (AlreadyWriteAheadLog(db)) return SQLITE_OK;
        // Without the file to itself the switch may also "succeed" and leave
        // the old journal mode; a file system that cannot hold a log does the
        // same every time, and the store then goes on in the old mode.
        const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            if (AlreadyWriteAheadLog(db) || ++quietRefusals >= kQuietRefusals) return SQLITE_OK;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const int primary = rc & 0xff;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) return rc;
        if (std::chrono::steady_clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace pal
