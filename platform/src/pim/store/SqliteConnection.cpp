/*
 * Opens and configures an SQLite connection and runs statements on it, turning SQLite result codes
 * into platform error codes. A Query borrows a prepared statement through Acquire, binds, steps
 * and reads it, and its destructor returns it through Give for the next use of the same SQL text.
 * A Query holds a reference to its connection, so it must end first. After a failed prepare or
 * bind, later binds and steps do nothing, so calls can be chained and the status checked once.
 */
#include "pim/store/SqliteConnection.h"

#include <cstring>

namespace pal::pim {

// The low byte is the primary code; extended codes, which Open turns on, add detail above it. For
// example 2067, a UNIQUE violation, is 8 * 256 + 19 and so maps as SQLITE_CONSTRAINT, which is 19.
DWORD ErrorFromSqlite(int code) {
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: return ERROR_SUCCESS;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return ERROR_BUSY;
        case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
        case SQLITE_FULL: return ERROR_DISK_FULL;
        case SQLITE_CANTOPEN: return ERROR_CANTOPEN;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return ERROR_BADDB;
        case SQLITE_IOERR: return ERROR_WRITE_FAULT;
        case SQLITE_CONSTRAINT: return ERROR_INVALID_PARAMETER;
        case SQLITE_TOOBIG: return ERROR_NOT_ENOUGH_MEMORY;
        default: return ERROR_GEN_FAILURE;
    }
}

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::filesystem::path& file, Status* status) {
    sqlite3* db = nullptr;
    // Each connection belongs to one thread at a time, so SQLite's own mutexes
    // are not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        *status = Status::Error(ErrorFromSqlite(rc));
        // SQLite usually hands out a handle even when opening fails, and it must be closed; a null
        // one is ignored.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here the handle is owned, so the early return below closes it through the destructor.
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
    sqlite3_extended_result_codes(db, 1);
    // Writers of other threads and processes hold the write lock only for one
    // transaction; waiting for them is always better than failing.
    sqlite3_busy_timeout(db, 10000);
    // Pages are read through a memory map shared by every connection of the
    // process rather than copied into each connection's cache; the volume of
    // a device stays far below the map's size. A commit flushes the log
    // before it returns: a save reported done (an editor's Done, an import)
    // is then kept across a power loss, which in the write-ahead log's
    // NORMAL mode holds only from the next checkpoint on.
    Status s =
        connection->Execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL; PRAGMA mmap_size = 268435456;");
    if (!s) {
        *status = s;
        return nullptr;
    }
    *status = Status::Ok();
    return connection;
}

// Cached statements are finalized before the close, since an unfinalized one would keep the SQLite
// connection alive after sqlite3_close_v2.
SqliteConnection::~SqliteConnection() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.statement);
    sqlite3_close_v2(db_);
}

Status SqliteConnection::Execute(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Status::Ok() : Status::Error(ErrorFromSqlite(rc));
}

Status SqliteConnection::Run(const char* sql) {
    Query q(*this, sql);
    return q.Run();
}

sqlite3_stmt* SqliteConnection::Acquire(const std::string& sql, Status* status) {
    auto it = cache_.find(sql);
    if (it != cache_.end() && !it->second.inUse) {
        it->second.inUse = true;
        return it->second.statement;
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                                nullptr);
    if (rc != SQLITE_OK) {
        *status = Status::Error(ErrorFromSqlite(rc));
        sqlite3_finalize(statement);
        return nullptr;
    }
    // Only the first statement of a text enters the cache. When a nested query finds it in use,
    // its own statement stays out, and Give, seeing a different pointer, finalizes it.
    if (it == cache_.end()) cache_.emplace(sql, Cached{statement, true});
    return statement;
}

void SqliteConnection::Give(const std::string& sql, sqlite3_stmt* statement) {
    // The reset ends the run and any read lock the statement holds; clearing the bindings keeps
    // old values from the next user. The reset's return code only repeats a step's failure, which
    // the Query has already kept.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    auto it = cache_.find(sql);
    if (it != cache_.end() && it->second.statement == statement) {
        it->second.inUse = false;
    } else {
        sqlite3_finalize(statement);
    }
}

DWORD SqliteConnection::LastError(int code) const { return ErrorFromSqlite(code); }

Query::Query(SqliteConnection& connection, std::string sql) : connection_(connection), sql_(std::move(sql)) {
    statement_ = connection_.Acquire(sql_, &status_);
}

Query::~Query() {
    if (statement_) connection_.Give(sql_, statement_);
}

void Query::Fail(int code) {
    if (status_.ok()) status_ = Status::Error(ErrorFromSqlite(code));
}

Query& Query::Bind(int index, std::int64_t value) {
    if (statement_ && status_.ok()) {
        int rc = sqlite3_bind_int64(statement_, index, value);
        if (rc != SQLITE_OK) Fail(rc);
    }
    return *this;
}

Query& Query::BindText(int index, std::u16string_view text) {
    if (statement_ && status_.ok()) {
        // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the
        // text, so the view need not outlive the call.
        int rc = text.empty() ? sqlite3_bind_null(statement_, index)
                              : sqlite3_bind_text16(statement_, index, text.data(), static_cast<int>(text.size() * 2),
                                                    SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) Fail(rc);
    }
    return *this;
}

Query& Query::BindString(int index, std::u16string_view text) {
    if (statement_ && status_.ok()) {
        // A null pointer would bind NULL, so an empty text needs a real address to stay ''.
        static const char16_t kEmpty[1] = {0};
        int rc = sqlite3_bind_text16(statement_, index, text.empty() ? kEmpty : text.data(),
                                     static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) Fail(rc);
    }
    return *this;
}

Query& Query::BindBlob(int index, std::span<const std::uint8_t> bytes) {
    if (statement_ && status_.ok()) {
        // A span with a null pointer binds NULL, not an empty blob; Blob reads both back as empty.
        int rc = sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) Fail(rc);
    }
    return *this;
}

Query& Query::BindNull(int index) {
    if (statement_ && status_.ok()) {
        int rc = sqlite3_bind_null(statement_, index);
        if (rc != SQLITE_OK) Fail(rc);
    }
    return *this;
}

// Once the end is reached, another call would run the statement again, so a loop must stop at the
// first false.
bool Query::Step() {
    if (!statement_ || !status_.ok()) return false;
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(rc);
    return false;
}

Status Query::Run() {
    while (Step()) {
    }
    return status_;
}

// Ask for the type before reading the value: a conversion made by a read leaves the reported type
// undefined.
bool Query::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

bool Query::IsText(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_TEXT; }

std::int64_t Query::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::u16string Query::Text(int column) const {
    const void* text = sqlite3_column_text16(statement_, column);
    if (!text) return {};
    // Asked after the text, because sqlite3_column_text16 may convert the value and change its
    // size. The count is in bytes: 6 bytes give 3 units.
    const int bytes = sqlite3_column_bytes16(statement_, column);
    return std::u16string(static_cast<const char16_t*>(text), static_cast<std::size_t>(bytes) / 2);
}

void Query::TextInto(int column, std::u16string* out) const {
    const void* text = sqlite3_column_text16(statement_, column);
    if (!text) {
        out->clear();
        return;
    }
    const int bytes = sqlite3_column_bytes16(statement_, column);
    out->assign(static_cast<const char16_t*>(text), static_cast<std::size_t>(bytes) / 2);
}

void Query::BlobInto(int column, std::vector<std::uint8_t>* out) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int bytes = sqlite3_column_bytes(statement_, column);
    if (!data || bytes <= 0) {
        out->clear();
        return;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->assign(p, p + bytes);
}

std::vector<std::uint8_t> Query::Blob(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int bytes = sqlite3_column_bytes(statement_, column);
    if (!data || bytes <= 0) return {};
    const auto* p = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(p, p + bytes);
}

// Covers the latest completed INSERT, UPDATE or DELETE of the whole connection, so read it before
// another Query writes.
int Query::Changes() const { return sqlite3_changes(connection_.Handle()); }

}  // namespace pal::pim
