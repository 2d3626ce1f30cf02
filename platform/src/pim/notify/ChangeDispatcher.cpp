#include "pim/notify/ChangeDispatcher.h"

#include "pim/cedb/CedbNotifications.h"

namespace pal::pim {

void DispatchChanges(const std::vector<StoreChange>& changes) {
    if (changes.empty()) return;
    CedbNotifications::Dispatch(changes);
}

}  // namespace pal::pim
