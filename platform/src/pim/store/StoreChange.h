// A change that a committed transaction made to the PIM store: what the
// notifications of both faces are made from.
#pragma once

#include <vector>

#include "pim/store/PropertyCatalog.h"

namespace pal::pim {

enum class ChangeType : std::uint8_t { Created = 0, Deleted = 1, Changed = 2 };

struct StoreChange {
    ChangeType type;
    TableId table;
    CEOID oid;  // the record (for an item: its object id)
};

}  // namespace pal::pim
