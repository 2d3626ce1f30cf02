// Switching a database file to write-ahead logging.
//
// The switch needs the file to itself for a moment. While another connection
// of this or another process opens or recovers the same file, SQLite answers
// SQLITE_BUSY at once, without calling the busy handler, so processes that
// start together would fail to open a store that is perfectly healthy.
#pragma once

#include <sqlite3.h>

namespace pal {

// "PRAGMA journal_mode=WAL" on `db`, tried again while the file is busy or
// locked, for up to `timeoutMs`; the last SQLite result code.
int EnableWriteAheadLog(sqlite3* db, int timeoutMs);

}  // namespace pal
