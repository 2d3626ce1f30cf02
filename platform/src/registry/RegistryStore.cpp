/*
 * Keeps the registry of a device in an SQLite file, as a tree of key rows and a table of value
 * rows. Each public operation takes the store's lock, makes sure the connection belongs to this
 * process, and runs in one transaction, which rolls back on any early return. Operations that set
 * or delete something publish the change after the commit and after the lock is released. The
 * private helpers neither lock nor begin a transaction; they rely on their caller for both.
 */
#include "registry/RegistryStore.h"

#include <unistd.h>

#include <system_error>

#include "device/Device.h"
#include "registry/RegistryBus.h"
#include "registry/RegistryName.h"
#include "storage/SqliteWal.h"

namespace pal {

namespace {

// How long SQLite retries when another connection holds a lock it needs, before it gives up with
// SQLITE_BUSY: ten seconds.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kSchemaVersion = 1;

// Indexed by root key id minus 1, so the order must match the ids.
constexpr const char16_t* kRootNames16[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                                            u"HKEY_USERS"};

// Root keys have parent 0. The UNIQUE pairs make names that differ only in case the same key or
// value. AUTOINCREMENT never gives out an id twice, so a handle to a deleted key can't end up at a
// key created later.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  parent INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  folded BLOB NOT NULL,"
    "  modified INTEGER NOT NULL,"
    "  UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS vals("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  key INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  folded BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, folded));";

// A damaged or foreign file is told apart from other failures. The comparison needs primary result
// codes, which is why OpenConnection turns extended ones off.
Status ReadError(int rc) {
    return Status::Error(rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB ? ERROR_BADDB : ERROR_CANTREAD);
}
Status WriteError(int rc) {
    return Status::Error(rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB ? ERROR_BADDB : ERROR_CANTWRITE);
}

// One transaction; rolled back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {}
    ~Transaction() {
        // Also the normal end of the read operations, which never commit; they have nothing to
        // undo.
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // A write transaction takes the database's write lock at once, so that
    // two writers never both read and then collide on the upgrade.
    int Begin(bool write) {
        int rc = sqlite3_exec(db_, write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
        open_ = rc == SQLITE_OK;
        return rc;
    }
    int Commit() {
        int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        // After a failed COMMIT the flag stays set, so the destructor still rolls back.
        if (rc == SQLITE_OK) open_ = false;
        return rc;
    }

private:
    sqlite3* db_;
    bool open_ = false;
};

// What a child process inherited from its parent's connection: it must not
// be used or closed there (SQLite's rule for fork), so it is kept, unused.
struct Inherited {
    sqlite3* db;
    std::map<std::string, std::unique_ptr<SqliteStatement>> statements;
};
std::vector<Inherited>& InheritedConnections() {
    static auto* list = new std::vector<Inherited>;  // lives until the process ends
    return *list;
}

}  // namespace

// Returns the one store of the current device's file, opening it on first use. A store that fails
// to open is not kept, so the next call tries again.
Result<std::shared_ptr<RegistryStore>> RegistryStore::ForCurrentDevice() {
    static std::mutex lock;
    static auto* stores = new std::map<std::filesystem::path, std::shared_ptr<RegistryStore>>;  // one per device
    std::filesystem::path file = Device::Current().SystemFile("registry.db");
    std::shared_ptr<RegistryStore> store;
    {
        // Held while the file is opened, so two threads can't make two stores for it.
        std::lock_guard<std::mutex> guard(lock);
        if (auto it = stores->find(file); it != stores->end()) return it->second;
        store.reset(new RegistryStore(file));
        Status opened;
        {
            // EnsureOpen expects its caller to hold the store's lock.
            std::lock_guard<std::mutex> storeGuard(store->lock_);
            opened = store->EnsureOpen();
        }
        if (!opened) return opened;
        stores->emplace(file, store);
    }
    // Changes from now on reach the device's other processes.
    ConnectRegistryToBus();
    return store;
}

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

RegistryStore::~RegistryStore() {
    statements_.clear();
    if (db_ && pid_ == ::getpid()) sqlite3_close_v2(db_);
}

// Must run before each use of the connection, with `lock_` held. A process id other than the
// recorded one means this is a child after fork, which sets the inherited connection aside and
// opens its own.
Status RegistryStore::EnsureOpen() {
    if (db_ && pid_ == ::getpid()) return Status::Ok();
    if (db_) AbandonConnection();
    return OpenConnection();
}

void RegistryStore::AbandonConnection() {
    // The statements belong to the old connection and go with it; destroying them here would use
    // that connection in the child.
    InheritedConnections().push_back(Inherited{db_, std::move(statements_)});
    // A moved-from map has unspecified contents. It must be empty, or Statement could return a
    // statement of the old connection.
    statements_.clear();
    db_ = nullptr;
}

// Opens the file, creating it if needed, and brings it to a state where the tables and root keys
// exist. The setup runs again on each open and leaves existing keys and values as they are.
Status RegistryStore::OpenConnection() {
    std::error_code ec;
    // The error is dropped on purpose: if the folder is missing, opening the file fails next and
    // reports it.
    std::filesystem::create_directories(file_.parent_path(), ec);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and it must be closed too.
        sqlite3_close_v2(db);
        return Status::Error(ERROR_BADDB);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Keeps result codes in their primary form, which ReadError and WriteError compare against.
    sqlite3_extended_result_codes(db, 0);
    // WAL lets readers of other processes go on while one process writes.
    rc = EnableWriteAheadLog(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return ReadError(rc);
    }
    // Set before the setup below, because Statement prepares on `db_`.
    db_ = db;
    pid_ = ::getpid();

    Transaction tx(db_);
    // Takes the write lock at once: when several processes open a new file together, one does the
    // setup and the others wait and find it done.
    rc = tx.Begin(true);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        StatementUse version(Statement("PRAGMA user_version"));
        rc = version->Step();
        // A new file has version 0 and passes. A file with version 2 would give SQLITE_NOTADB,
        // which WriteError turns into ERROR_BADDB.
        if (rc == SQLITE_ROW && version->ColumnInt(0) > kSchemaVersion)
            rc = SQLITE_NOTADB;  // a newer layer's file
        else if (rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, "PRAGMA user_version=1", nullptr, nullptr, nullptr);
    }
    // The root keys get fixed ids, which handles resolve to directly. OR IGNORE keeps existing
    // rows, including their modification time.
    for (RegistryKeyId id = kClassesRootId; rc == SQLITE_OK && id <= kUsersId; ++id) {
        StatementUse insert(
            Statement("INSERT OR IGNORE INTO keys(id, parent, name, folded, modified) VALUES(?1, 0, ?2, ?3, ?4)"));
        std::u16string name = kRootNames16[id - 1];
        insert->BindInt(1, id);
        insert->BindName(2, name);
        insert->BindFoldedName(3, FoldRegistryName(name));
        insert->BindInt(4, static_cast<std::int64_t>(DeviceClock::NowUtc()));
        rc = insert->Step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    if (rc == SQLITE_OK) rc = tx.Commit();
    if (rc != SQLITE_OK) {
        statements_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return WriteError(rc);
    }
    return Status::Ok();
}

// Prepares each SQL text once per connection and reuses it. Callers asking for the same text share
// one statement, so a use must end before the same text is used again.
SqliteStatement& RegistryStore::Statement(const char* sql) {
    auto& slot = statements_[sql];
    if (!slot) slot = std::make_unique<SqliteStatement>(db_, sql);
    return *slot;
}

bool RegistryStore::KeyExists(RegistryKeyId key) {
    StatementUse s(Statement("SELECT 1 FROM keys WHERE id = ?1"));
    s->BindInt(1, key);
    return s->Step() == SQLITE_ROW;
}

Result<RegistryKeyId> RegistryStore::FindChild(RegistryKeyId parent, const std::u16string& name) {
    StatementUse s(Statement("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2"));
    s->BindInt(1, parent);
    s->BindFoldedName(2, FoldRegistryName(name));
    int rc = s->Step();
    // Returns the id of the direct child only; a missing child (ERROR_FILE_NOT_FOUND) is kept
    // apart from a read failure, since CreateKey creates a key only in the first case.
    if (rc == SQLITE_ROW) return RegistryKeyId{s->ColumnInt(0)};
    return rc == SQLITE_DONE ? Status::Error(ERROR_FILE_NOT_FOUND) : ReadError(rc);
}

Result<RegistryKeyId> RegistryStore::Walk(RegistryKeyId from, const std::vector<std::u16string>& path) {
    // An empty path never reaches FindChild, so without this check a deleted key would seem to
    // open.
    if (!KeyExists(from)) return Status::Error(ERROR_KEY_DELETED);
    RegistryKeyId current = from;
    for (const auto& name : path) {
        auto child = FindChild(current, name);
        if (!child) return child;
        current = *child;
    }
    return current;
}

// Climbs from the key to its root, whose parent is 0, then joins the names in reverse: "DateTime",
// "State", "System", "HKEY_LOCAL_MACHINE" become "HKEY_LOCAL_MACHINE\System\State\DateTime".
std::u16string RegistryStore::KeyPath(RegistryKeyId key) {
    std::vector<std::u16string> names;
    RegistryKeyId current = key;
    // Bounded by the deepest nesting the registry allows, in case the file
    // was damaged into a cycle.
    for (size_t depth = 0; current != 0 && depth <= kMaxKeyDepth + 1; ++depth) {
        StatementUse s(Statement("SELECT parent, name FROM keys WHERE id = ?1"));
        s->BindInt(1, current);
        if (s->Step() != SQLITE_ROW) break;
        names.push_back(s->ColumnName(1));
        current = s->ColumnInt(0);
    }
    std::u16string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += u'\\';
        path += *it;
    }
    return path;
}

// Sets the key's modification time. Runs inside the caller's write transaction, so the time
// changes only together with what caused it.
bool RegistryStore::Touch(RegistryKeyId key) {
    StatementUse s(Statement("UPDATE keys SET modified = ?2 WHERE id = ?1"));
    s->BindInt(1, key);
    s->BindInt(2, static_cast<std::int64_t>(DeviceClock::NowUtc()));
    return s->Step() == SQLITE_DONE;
}

Status RegistryStore::CheckKey(RegistryKeyId key) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Status opened = EnsureOpen(); !opened) return opened;
    Transaction tx(db_);
    // A read transaction gives all statements of an operation the same view of the file, even
    // while another process writes.
    if (int rc = tx.Begin(false); rc != SQLITE_OK) return ReadError(rc);
    return KeyExists(key) ? Status::Ok() : Status::Error(ERROR_KEY_DELETED);
}

Result<RegistryKeyId> RegistryStore::OpenKey(RegistryKeyId from, const std::vector<std::u16string>& path) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Status opened = EnsureOpen(); !opened) return opened;
    Transaction tx(db_);
    if (int rc = tx.Begin(false); rc != SQLITE_OK) return ReadError(rc);
    return Walk(from, path);
}

// Walks the path and adds each missing key. All levels are created in one transaction, so a
// failure halfway leaves none of them behind. An empty path returns `from`, not created.
Result<CreatedRegistryKey> RegistryStore::CreateKey(RegistryKeyId from, const std::vector<std::u16string>& path) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Status opened = EnsureOpen(); !opened) return opened;
    Transaction tx(db_);
    if (int rc = tx.Begin(true); rc != SQLITE_OK) return WriteError(rc);
    if (!KeyExists(from)) return Status::Error(ERROR_KEY_DELETED);
    RegistryKeyId current = from;
    bool created = false;
    for (const auto& name : path) {
        RegistryKeyId child = 0;
        auto found = FindChild(current, name);
        // Only a child known to be missing is inserted; the write lock keeps other processes from
        // adding it in between.
        if (found.error() == ERROR_FILE_NOT_FOUND) {
            StatementUse insert(Statement("INSERT INTO keys(parent, name, folded, modified) VALUES(?1, ?2, ?3, ?4)"));
            insert->BindInt(1, current);
            insert->BindName(2, name);
            insert->BindFoldedName(3, FoldRegistryName(name));
            insert->BindInt(4, static_cast<std::int64_t>(DeviceClock::NowUtc()));
            if (int rc = insert->Step(); rc != SQLITE_DONE) return WriteError(rc);
            // `id` is the table's INTEGER PRIMARY KEY, so the last rowid is the new key's id.
            child = sqlite3_last_insert_rowid(db_);
            // A new subkey counts as a modification of its parent.
            if (!Touch(current)) return WriteError(sqlite3_errcode(db_));
            created = true;
        } else if (found) {
            child = *found;
            // Reset at each level, so the final value describes the last key of the path.
            created = false;
        } else {
            return found.status();
        }
        current = child;
    }
    if (int rc = tx.Commit(); rc != SQLITE_OK) return WriteError(rc);
    return CreatedRegistryKey{current, created};
}

// Deletes the key at `path` with everything below it, and publishes a single change that names the
// top key only. An empty path means `from` itself.
Status RegistryStore::DeleteKey(RegistryKeyId from, const std::vector<std::u16string>& path) {
    RegistryChange change;
    change.kind = RegistryChange::Kind::KeyDeleted;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (Status opened = EnsureOpen(); !opened) return opened;
        Transaction tx(db_);
        if (int rc = tx.Begin(true); rc != SQLITE_OK) return WriteError(rc);
        auto walked = Walk(from, path);
        if (!walked) return walked.status();
        const RegistryKeyId target = *walked;
        // Created keys have ids above those of the root keys, so the comparison covers exactly the
        // roots.
        if (target <= kUsersId) return Status::Error(ERROR_ACCESS_DENIED);  // a root key is never deleted
        // Has to be read before the rows are deleted, as must the parent's id below.
        change.keyPath = KeyPath(target);
        RegistryKeyId parent = 0;
        {
            StatementUse s(Statement("SELECT parent FROM keys WHERE id = ?1"));
            s->BindInt(1, target);
            if (s->Step() == SQLITE_ROW) parent = s->ColumnInt(0);
        }
        static constexpr const char* kDeleteValues =
            "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id) "
            "DELETE FROM vals WHERE key IN (SELECT id FROM sub)";
        static constexpr const char* kDeleteKeys =
            "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id) "
            "DELETE FROM keys WHERE id IN (SELECT id FROM sub)";
        // Values go first: their statement finds the subtree through the key rows. With the keys
        // gone it would find only the top key, and the values of the keys below would stay in the
        // file.
        for (const char* sql : {kDeleteValues, kDeleteKeys}) {
            StatementUse s(Statement(sql));
            s->BindInt(1, target);
            if (int rc = s->Step(); rc != SQLITE_DONE) return WriteError(rc);
        }
        if (!Touch(parent)) return WriteError(sqlite3_errcode(db_));
        if (int rc = tx.Commit(); rc != SQLITE_OK) return WriteError(rc);
    }
    // Outside the block, so the lock is released: a subscriber may call the registry, and `lock_`
    // is not recursive.
    PublishRegistryChange(change);
    return Status::Ok();
}

Result<RegistryValue> RegistryStore::QueryValue(RegistryKeyId key, std::u16string_view name) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Status opened = EnsureOpen(); !opened) return opened;
    Transaction tx(db_);
    if (int rc = tx.Begin(false); rc != SQLITE_OK) return ReadError(rc);
    StatementUse s(Statement("SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2"));
    s->BindInt(1, key);
    s->BindFoldedName(2, FoldRegistryName(name));
    int rc = s->Step();
    if (rc == SQLITE_ROW) return RegistryValue{static_cast<DWORD>(s->ColumnInt(0)), s->ColumnBlob(1)};
    if (rc != SQLITE_DONE) return ReadError(rc);
    // Values are deleted with their key, so a value that was found proves its key exists. Only a
    // missing one needs this second lookup to tell a missing value from a deleted key.
    return Status::Error(KeyExists(key) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED);
}

// Creates or replaces a value. A change is published even when type and data are the same as
// before; it carries the name as given here, which may differ in case from the stored one.
Status RegistryStore::SetValue(RegistryKeyId key, std::u16string_view name, DWORD type, const unsigned char* data,
                               size_t size) {
    RegistryChange change;
    change.kind = RegistryChange::Kind::ValueSet;
    change.valueName = std::u16string(name);
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (Status opened = EnsureOpen(); !opened) return opened;
        Transaction tx(db_);
        if (int rc = tx.Begin(true); rc != SQLITE_OK) return WriteError(rc);
        // The table has no foreign key, so without this check a value could be stored under a
        // deleted key.
        if (!KeyExists(key)) return Status::Error(ERROR_KEY_DELETED);
        // A value written again keeps its place in the enumeration and the
        // case of its name.
        StatementUse s(
            Statement("INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                      "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"));
        s->BindInt(1, key);
        s->BindName(2, name);
        s->BindFoldedName(3, FoldRegistryName(name));
        s->BindInt(4, type);
        s->BindBlob(5, data, size);
        if (int rc = s->Step(); rc != SQLITE_DONE) return WriteError(rc);
        if (!Touch(key)) return WriteError(sqlite3_errcode(db_));
        // Read inside the transaction, while the key is sure to exist; afterwards another process
        // could delete it.
        change.keyPath = KeyPath(key);
        if (int rc = tx.Commit(); rc != SQLITE_OK) return WriteError(rc);
    }
    PublishRegistryChange(change);
    return Status::Ok();
}

Status RegistryStore::DeleteValue(RegistryKeyId key, std::u16string_view name) {
    RegistryChange change;
    change.kind = RegistryChange::Kind::ValueDeleted;
    change.valueName = std::u16string(name);
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (Status opened = EnsureOpen(); !opened) return opened;
        Transaction tx(db_);
        if (int rc = tx.Begin(true); rc != SQLITE_OK) return WriteError(rc);
        if (!KeyExists(key)) return Status::Error(ERROR_KEY_DELETED);
        StatementUse s(Statement("DELETE FROM vals WHERE key = ?1 AND folded = ?2"));
        s->BindInt(1, key);
        s->BindFoldedName(2, FoldRegistryName(name));
        if (int rc = s->Step(); rc != SQLITE_DONE) return WriteError(rc);
        // A DELETE that matches no row also ends with SQLITE_DONE, so the row count tells whether
        // the value existed. Returning here rolls back and publishes nothing.
        if (sqlite3_changes(db_) == 0) return Status::Error(ERROR_FILE_NOT_FOUND);
        if (!Touch(key)) return WriteError(sqlite3_errcode(db_));
        change.keyPath = KeyPath(key);
        if (int rc = tx.Commit(); rc != SQLITE_OK) return WriteError(rc);
    }
    PublishRegistryChange(change);
    return Status::Ok();
}

Result<RegistrySubKey> RegistryStore::EnumKey(RegistryKeyId key, DWORD index) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Status opened = EnsureOpen(); !opened) return opened;
    Transaction tx(db_);
    if (int rc = tx.Begin(false); rc != SQLITE_OK) return ReadError(rc);
    if (!KeyExists(key)) return Status::Error(ERROR_KEY_DELETED);
    // Subkeys come in the order of their folded names, so a new key may take a place in the middle
    // and move the later ones by one.
    StatementUse s(
        Statement("SELECT name, modified FROM keys WHERE parent = ?1 ORDER BY folded, id LIMIT 1 OFFSET ?2"));
    s->BindInt(1, key);
    s->BindInt(2, index);
    int rc = s->Step();
    // No row at this offset means the index is past the last subkey, which ends the caller's
    // enumeration.
    if (rc == SQLITE_DONE) return Status::Error(ERROR_NO_MORE_ITEMS);
    if (rc != SQLITE_ROW) return ReadError(rc);
    return RegistrySubKey{s->ColumnName(0), static_cast<FileTime100ns>(s->ColumnInt(1))};
}

Result<NamedRegistryValue> RegistryStore::EnumValue(RegistryKeyId key, DWORD index) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Status opened = EnsureOpen(); !opened) return opened;
    Transaction tx(db_);
    if (int rc = tx.Begin(false); rc != SQLITE_OK) return ReadError(rc);
    if (!KeyExists(key)) return Status::Error(ERROR_KEY_DELETED);
    // Values come in the order they were first created. One that is deleted and set again gets a
    // new id and moves to the end.
    StatementUse s(Statement("SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2"));
    s->BindInt(1, key);
    s->BindInt(2, index);
    int rc = s->Step();
    if (rc == SQLITE_DONE) return Status::Error(ERROR_NO_MORE_ITEMS);
    if (rc != SQLITE_ROW) return ReadError(rc);
    return NamedRegistryValue{s->ColumnName(0), static_cast<DWORD>(s->ColumnInt(1)), s->ColumnBlob(2)};
}

// Collects the key's time and the figures for its subkeys and values with three queries in one
// read transaction, so they fit together.
Result<RegistryKeyInfo> RegistryStore::QueryInfo(RegistryKeyId key) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Status opened = EnsureOpen(); !opened) return opened;
    Transaction tx(db_);
    if (int rc = tx.Begin(false); rc != SQLITE_OK) return ReadError(rc);
    RegistryKeyInfo out;
    {
        StatementUse s(Statement("SELECT modified FROM keys WHERE id = ?1"));
        s->BindInt(1, key);
        int rc = s->Step();
        // The COUNT queries below return a row even for a key that doesn't exist, so a deleted key
        // must be caught here.
        if (rc == SQLITE_DONE) return Status::Error(ERROR_KEY_DELETED);
        if (rc != SQLITE_ROW) return ReadError(rc);
        out.modified = static_cast<FileTime100ns>(s->ColumnInt(0));
    }
    {
        // MAX over no rows is NULL; COALESCE turns it into 0 for a key without subkeys.
        StatementUse s(Statement("SELECT COUNT(*), COALESCE(MAX(length(name)), 0) FROM keys WHERE parent = ?1"));
        s->BindInt(1, key);
        if (int rc = s->Step(); rc != SQLITE_ROW) return ReadError(rc);
        out.subKeys = static_cast<DWORD>(s->ColumnInt(0));
        // Names are stored as UTF-16 blobs, whose length is in bytes: "Time" takes 8 bytes and
        // counts as 4 characters.
        out.maxSubKeyLength = static_cast<DWORD>(s->ColumnInt(1) / 2);
    }
    {
        StatementUse s(
            Statement("SELECT COUNT(*), COALESCE(MAX(length(name)), 0), COALESCE(MAX(length(data)), 0) FROM vals WHERE "
                      "key = ?1"));
        s->BindInt(1, key);
        if (int rc = s->Step(); rc != SQLITE_ROW) return ReadError(rc);
        out.values = static_cast<DWORD>(s->ColumnInt(0));
        out.maxValueNameLength = static_cast<DWORD>(s->ColumnInt(1) / 2);
        // Stays in bytes, as value data has no fixed unit.
        out.maxValueLength = static_cast<DWORD>(s->ColumnInt(2));
    }
    return out;
}

Status RegistryStore::Flush() {
    std::lock_guard<std::mutex> guard(lock_);
    if (Status opened = EnsureOpen(); !opened) return opened;
    // A passive checkpoint copies what it can without waiting for readers;
    // what it cannot copy yet is already safe in the write-ahead log.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // SQLITE_BUSY only means that another connection kept the checkpoint from running, so it
    // counts as success.
    return rc == SQLITE_OK || rc == SQLITE_BUSY ? Status::Ok() : WriteError(rc);
}

}  // namespace pal
