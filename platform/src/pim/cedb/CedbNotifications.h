// The notification requests of the record databases open in this process,
// and the WM_DBNOTIFICATION messages that changes of their databases (made by
// this process or another one) bring.
#pragma once

#include <cstdint>
#include <vector>

#include "pim/store/StoreChange.h"
#include "platform/cedb.h"

namespace pal::pim {

class CedbNotifications {
public:
    static std::uint64_t Register(TableId table, const CENOTIFYREQUEST& request);
    static void Unregister(std::uint64_t id);
    // Posts one notification per request of the change's database.
    static void Dispatch(const std::vector<StoreChange>& changes);
};

}  // namespace pal::pim
