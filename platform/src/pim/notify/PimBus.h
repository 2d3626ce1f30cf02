// The PIM store's changes between the processes of a device, over the device
// bus (topic "pim.changed"): the changes each commit of this process made go
// to the others, and those of the others reach this process's notification
// requests and logged-on application objects, as changes made elsewhere.
#pragma once

#include <vector>

#include "pim/store/StoreChange.h"

namespace pal::pim {

// Joins this process to the exchange (the volume calls it when this process
// first opens it); later calls do nothing.
void ConnectPimToBus();
// Sends the changes to the other processes of the device.
void SendChangesToPeers(const std::vector<StoreChange>& changes);

}  // namespace pal::pim
