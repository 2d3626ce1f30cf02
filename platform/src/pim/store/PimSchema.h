// The schema of "pim.vol" and its making: the tables, their version, and
// the settings every connection of the volume shares.
#pragma once

#include "pim/store/SqliteConnection.h"

namespace pal::pim {

// The schema version this layer writes (PRAGMA user_version).
constexpr int kSchemaVersion = 1;

// Makes the schema on an empty volume, in one transaction, so that two
// processes starting at once agree; checks the version of an existing one (a
// volume of a newer layer is refused with ERROR_BADDB rather than misread).
Status EnsureSchema(SqliteConnection& connection);

}  // namespace pal::pim
