// Change notifications of the registry inside the layer. RegistryNotifyWindow
// and the device bus build on them; the program never sees this interface.
//
// A change made in this process reaches every subscriber of this process and
// the forwarder (the device bus, which hands it to the other processes of the
// device). A change the bus receives from another process comes in through
// DeliverRegistryChangeFromPeer and reaches this process's subscribers only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pal {

struct RegistryChange {
    enum class Kind : std::uint8_t {
        ValueSet,      // a value was created or written
        ValueDeleted,  // a value was deleted
        KeyDeleted,    // a key was deleted with everything below it; valueName is empty
    };
    Kind kind = Kind::ValueSet;
    // The key's full path with the case it was created with, beginning with
    // the root key's name: "HKEY_LOCAL_MACHINE\System\State\DateTime".
    std::u16string keyPath;
    // The value's name as the writer gave it; empty for the default value.
    std::u16string valueName;
};

using RegistrySubscription = std::uint64_t;
using RegistryChangeCallback = std::function<void(const RegistryChange&)>;

// Callbacks run on the thread that made the change (or that received it from
// the bus), after the change is committed and with no registry lock held, so
// they may call the registry. After UnsubscribeRegistryChanges returns, the
// callback is not running and will not run again; a callback may unsubscribe
// itself, but must not unsubscribe another while holding a lock that callback
// takes.
RegistrySubscription SubscribeRegistryChanges(RegistryChangeCallback callback);
void UnsubscribeRegistryChanges(RegistrySubscription subscription);

// The bus installs this to send this process's changes to the other processes
// of the device; an empty function removes it.
void SetRegistryChangeForwarder(RegistryChangeCallback forward);
// The bus calls this for each change another process of the device made.
void DeliverRegistryChangeFromPeer(const RegistryChange& change);

// Called by the registry for each change made in this process.
void PublishRegistryChange(const RegistryChange& change);

// Key paths compared as the registry does (ignoring case): true when `key` is
// `ancestor` or lies below it.
bool RegistryKeyIsWithin(const std::u16string& key, const std::u16string& ancestor);

}  // namespace pal
