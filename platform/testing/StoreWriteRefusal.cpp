#include "StoreWriteRefusal.h"

#include <string>

#include "pim/store/PimVolume.h"
#include "pim/store/SqliteConnection.h"

namespace pal::testing {

namespace {

// Triggers that abort make the store's write transaction fail and roll
// back, as a store that cannot write does.
constexpr const char* kTables[] = {"appointments", "tasks", "contacts"};
constexpr const char* kWrites[] = {"INSERT", "UPDATE"};

pim::SqliteConnection* Connection() {
    pim::Status status;
    pim::StoreSession* session = pim::StoreSession::ForThread(&status);
    return session ? &session->Connection() : nullptr;
}

std::string TriggerName(const char* write, const char* table) {
    return std::string("test_refuse_") + write + "_" + table;
}

}  // namespace

StoreRefusesWrites::StoreRefusesWrites() {
    pim::SqliteConnection* connection = Connection();
    if (!connection) return;
    active_ = true;
    for (const char* table : kTables) {
        for (const char* write : kWrites) {
            const std::string sql = "CREATE TRIGGER IF NOT EXISTS " + TriggerName(write, table) + " BEFORE " + write +
                                    " ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
            active_ = connection->Execute(sql.c_str()) && active_;
        }
    }
}

StoreRefusesWrites::~StoreRefusesWrites() {
    pim::SqliteConnection* connection = Connection();
    if (!connection) return;
    for (const char* table : kTables) {
        for (const char* write : kWrites) {
            const std::string sql = "DROP TRIGGER IF EXISTS " + TriggerName(write, table) + ";";
            // A destructor has no one to tell of a failure; the device goes
            // with the test.
            static_cast<void>(connection->Execute(sql.c_str()));
        }
    }
}

}  // namespace pal::testing
