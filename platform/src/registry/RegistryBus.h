// The registry's change notifications between the processes of a device,
// over the device bus (topic "registry.changed"): each change committed in
// this process is sent to the others, and each change another process sends
// reaches this process's subscribers (RegistryChanges.h) on a bus thread.
#pragma once

namespace pal {

// Joins this process to the exchange; the registry calls it when it first
// opens the device's registry. Later calls do nothing.
void ConnectRegistryToBus();

}  // namespace pal
