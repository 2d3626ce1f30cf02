// One SQLite connection to the PIM volume, used by one thread at a time, with
// its prepared statements kept for reuse. Text is bound and read as UTF-16
// (the volume's encoding), and every value reaches SQLite as a bound
// parameter: SQL texts are constants of the layer, or are built from the
// layer's own column names only.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pim/store/StoreStatus.h"

namespace pal::pim {

class SqliteConnection {
public:
    // Opens (creating when missing) the database file. Null on failure.
    static std::unique_ptr<SqliteConnection> Open(const std::filesystem::path& file, Status* status);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* Handle() const { return db_; }
    // Runs SQL without results (schema, pragmas).
    Status Execute(const char* sql);
    // Runs one statement without results through the statement cache
    // (transaction control, which runs around every save and load).
    Status Run(const char* sql);

    // A prepared statement of the cache for `sql`, or a new one when the
    // cached one is in use (a query run inside another with the same text).
    sqlite3_stmt* Acquire(const std::string& sql, Status* status);
    void Give(const std::string& sql, sqlite3_stmt* statement);

    // The error code for the connection's last failure.
    DWORD LastError(int code) const;

private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}

    struct Cached {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    sqlite3* db_;
    std::unordered_map<std::string, Cached> cache_;
};

// Maps an SQLite result code to the platform's error code.
DWORD ErrorFromSqlite(int code);

// One use of a statement: bind, step, read columns; reset when it ends. The
// first failure is kept and every later call does nothing.
class Query {
public:
    Query(SqliteConnection& connection, std::string sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Parameters count from 1.
    Query& Bind(int index, std::int64_t value);
    Query& BindText(int index, std::u16string_view text);    // bound as NULL when empty
    Query& BindString(int index, std::u16string_view text);  // an empty text stays ''
    Query& BindBlob(int index, std::span<const std::uint8_t> bytes);
    Query& BindNull(int index);

    // True for a row; false at the end or on failure (see status()).
    bool Step();
    // Steps to the end; the status.
    Status Run();

    bool IsNull(int column) const;
    bool IsText(int column) const;
    std::int64_t Int(int column) const;
    std::u16string Text(int column) const;  // "" for NULL
    std::vector<std::uint8_t> Blob(int column) const;
    // The same into existing storage.
    void TextInto(int column, std::u16string* out) const;
    void BlobInto(int column, std::vector<std::uint8_t>* out) const;

    Status status() const { return status_; }
    int Changes() const;

private:
    void Fail(int code);

    SqliteConnection& connection_;
    std::string sql_;
    sqlite3_stmt* statement_ = nullptr;
    Status status_;
};

}  // namespace pal::pim
