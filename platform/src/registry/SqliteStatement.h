// A prepared SQLite statement owned by the registry's connection, with the
// small set of bind and column helpers the registry needs. Values are only
// ever bound, never spliced into the SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pal {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Prepared() const { return stmt_ != nullptr; }

    void BindInt(int index, std::int64_t value);
    // Binds the bytes (an empty span binds an empty blob, never NULL).
    void BindBlob(int index, const void* data, size_t size);
    // UTF-16 text as it is kept in the registry's name columns.
    void BindName(int index, std::u16string_view name);          // little-endian units
    void BindFoldedName(int index, std::u16string_view folded);  // big-endian units, so blobs sort by unit

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Makes the statement ready for the next use and drops its bindings.
    void Reset();

    std::int64_t ColumnInt(int column) const;
    std::vector<unsigned char> ColumnBlob(int column) const;
    std::u16string ColumnName(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the scope that used it ends.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.Reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    SqliteStatement* operator->() { return &statement_; }

private:
    SqliteStatement& statement_;
};

}  // namespace pal
