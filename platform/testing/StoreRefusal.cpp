#include "StoreRefusal.h"

#include "pim/store/PimVolume.h"
#include "pim/store/SqliteConnection.h"

namespace pal::testing {

namespace {

// One trigger per item table; a trigger that aborts makes the store's
// delete transaction fail and roll back, as a store that cannot write does.
constexpr const char* kTables[] = {"appointments", "tasks", "contacts"};

pim::SqliteConnection* Connection() {
    pim::Status status;
    pim::StoreSession* session = pim::StoreSession::ForThread(&status);
    return session ? &session->Connection() : nullptr;
}

}  // namespace

StoreRefusesDeletes::StoreRefusesDeletes() {
    pim::SqliteConnection* connection = Connection();
    if (!connection) return;
    active_ = true;
    for (const char* table : kTables) {
        const std::string sql = std::string("CREATE TRIGGER IF NOT EXISTS test_refuse_delete_") + table +
                                " BEFORE DELETE ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        active_ = connection->Execute(sql.c_str()) && active_;
    }
}

StoreRefusesDeletes::~StoreRefusesDeletes() {
    pim::SqliteConnection* connection = Connection();
    if (!connection) return;
    for (const char* table : kTables) {
        const std::string sql = std::string("DROP TRIGGER IF EXISTS test_refuse_delete_") + table + ";";
        // A destructor has no one to tell of a failure; the device goes
        // with the test.
        static_cast<void>(connection->Execute(sql.c_str()));
    }
}

}  // namespace pal::testing
