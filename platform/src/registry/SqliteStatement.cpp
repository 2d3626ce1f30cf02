/*
 * Wraps one prepared statement for repeated use: bind parameters (counted from 1), step, read
 * columns (counted from 0), then reset. Callers must check Prepared() first, as the other methods
 * use the statement without testing it.
 */
#include "registry/SqliteStatement.h"

#include <bit>
#include <cstring>

namespace pal {

// BindName and ColumnName copy char16_t memory as it stands, so the host's byte order is the
// stored one.
static_assert(std::endian::native == std::endian::little, "the registry keeps names as little-endian UTF-16");

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::BindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void SqliteStatement::BindBlob(int index, const void* data, size_t size) {
    static const char kEmpty = 0;
    // SQLite binds NULL for a null pointer whatever the size, hence the stand-by byte.
    // SQLITE_TRANSIENT makes it copy the data at once, which BindFoldedName needs because its
    // buffer dies on return.
    sqlite3_bind_blob64(stmt_, index, size ? data : &kEmpty, size, SQLITE_TRANSIENT);
}

void SqliteStatement::BindName(int index, std::u16string_view name) {
    BindBlob(index, name.data(), name.size() * sizeof(char16_t));
}

void SqliteStatement::BindFoldedName(int index, std::u16string_view folded) {
    std::vector<unsigned char> bytes;
    bytes.reserve(folded.size() * 2);
    for (char16_t c : folded) {
        // Blobs compare byte by byte: 00FF before 0100 is right with the high byte first, but
        // little-endian FF 00 would sort after 00 01.
        bytes.push_back(static_cast<unsigned char>(c >> 8));
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    }
    BindBlob(index, bytes.data(), bytes.size());
}

int SqliteStatement::Step() { return sqlite3_step(stmt_); }

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the old bindings.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::vector<unsigned char> SqliteStatement::ColumnBlob(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    // A zero-length blob comes back as a null pointer, so it reads as empty, just like NULL.
    if (!data || size <= 0) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

std::u16string SqliteStatement::ColumnName(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    if (!data || size <= 0) return {};
    // Whole units only: 7 bytes would give 3 characters.
    std::u16string name(static_cast<size_t>(size) / 2, u'\0');
    std::memcpy(name.data(), data, name.size() * 2);
    return name;
}

}  // namespace pal
