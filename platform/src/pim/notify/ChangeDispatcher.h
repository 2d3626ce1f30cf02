// Where the changes of a committed transaction go: the record-database
// notification requests and the logged-on application objects of this
// process, and the other processes of the device.
#pragma once

#include <vector>

#include "pim/store/StoreChange.h"

namespace pal::pim {

// Called by the store after every outermost commit, on the committing thread.
void DispatchChanges(const std::vector<StoreChange>& changes);

}  // namespace pal::pim
