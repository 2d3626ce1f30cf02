#include "registry/RegistryBus.h"

#include <chrono>
#include <mutex>

#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"
#include "device/DeviceBus.h"
#include "registry/RegistryChanges.h"
#include "registry/RegistryName.h"

namespace pal {

namespace {

constexpr const char* kTopic = "registry.changed";
// A writer waits this long at most for the other processes to take a change:
// a hung peer must not hold up a thread that writes the registry.
constexpr std::chrono::milliseconds kSendTimeout{500};
// The longest key path a change can name: every level's name, its separator,
// and the root key's name.
constexpr size_t kMaxKeyPathLength = (kMaxKeyNameLength + 1) * (kMaxKeyDepth + 1);

DeviceBus::Payload Encode(const RegistryChange& change) {
    return BusPayloadWriter()
        .U32(static_cast<std::uint32_t>(change.kind))
        .Wide(change.keyPath)
        .Wide(change.valueName)
        .Take();
}

// The payload came from another process: every field is checked.
bool Decode(const DeviceBus::Payload& payload, RegistryChange& change) {
    BusPayloadReader in(payload);
    std::uint32_t kind = 0;
    if (!in.U32(&kind) || !in.Wide(&change.keyPath) || !in.Wide(&change.valueName) || !in.Finished()) return false;
    if (kind > static_cast<std::uint32_t>(RegistryChange::Kind::KeyDeleted)) return false;
    change.kind = static_cast<RegistryChange::Kind>(kind);
    if (change.keyPath.empty() || change.keyPath.size() > kMaxKeyPathLength) return false;
    if (change.valueName.size() > kMaxValueNameLength) return false;
    return change.kind != RegistryChange::Kind::KeyDeleted || change.valueName.empty();
}

}  // namespace

void ConnectRegistryToBus() {
    static std::once_flag once;
    std::call_once(once, [] {
        DeviceBus& bus = DeviceBus::Instance();
        bus.SetHandler(kTopic, [](const DeviceBus::Request& request) {
            RegistryChange change;
            if (!Decode(request.payload, change)) return BusPayloadWriter().U32(0).Take();
            DeliverRegistryChangeFromPeer(change);
            return BusPayloadWriter().U32(1).Take();
        });
        SetRegistryChangeForwarder([](const RegistryChange& change) {
            DeviceBus::Instance().Broadcast(kTopic, Encode(change), kSendTimeout, DeviceBus::Scope::OthersOnly);
        });
    });
}

}  // namespace pal
