/*
 * Hands committed changes to this process's record requests and application objects first, then to
 * the other processes, which may take time.
 */
#include "pim/notify/ChangeDispatcher.h"

#include "pim/cedb/CedbNotifications.h"
#include "pim/notify/FolderNotifications.h"
#include "pim/notify/PimBus.h"

namespace pal::pim {

void DispatchChanges(const std::vector<StoreChange>& changes) {
    if (changes.empty()) return;
    CedbNotifications::Dispatch(changes);
    FolderNotifications::Dispatch(changes, /*local=*/true);
    SendChangesToPeers(changes);
}

}  // namespace pal::pim
