/*
 * Carries committed changes between processes as a flat run of 32-bit numbers. Sending encodes the
 * list and broadcasts it; receiving decodes and checks it, then feeds the same two dispatchers
 * that a local commit uses, with the folder one told that the changes are remote. The receiving
 * side does not send on what it gets, so a change does not circulate.
 */
#include "pim/notify/PimBus.h"

#include <chrono>
#include <mutex>

#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"
#include "device/DeviceBus.h"
#include "pim/cedb/CedbNotifications.h"
#include "pim/notify/FolderNotifications.h"
#include "pim/store/PimVolume.h"

namespace pal::pim {

namespace {

constexpr const char* kTopic = "pim.changed";
constexpr std::uint32_t kVersion = 1;
// A writer waits this long at most for the other processes to take its
// changes: a hung peer must not hold up a thread that saves.
constexpr std::chrono::milliseconds kSendTimeout{500};
// More changes than one transaction of the device's programs makes.
constexpr std::uint32_t kMaxChanges = 100000;

// Writes the version, the count, then three numbers per change: two changes make 2 + 2 * 3 = 8
// numbers. Decode must read them in the same order.
DeviceBus::Payload Encode(const std::vector<StoreChange>& changes) {
    BusPayloadWriter out;
    out.U32(kVersion).U32(static_cast<std::uint32_t>(changes.size()));
    for (const StoreChange& c : changes) {
        out.U32(static_cast<std::uint32_t>(c.type)).U32(static_cast<std::uint32_t>(c.table)).U32(c.oid);
    }
    return out.Take();
}

// The payload came from another process: every field is checked.
bool Decode(const DeviceBus::Payload& payload, std::vector<StoreChange>* changes) {
    BusPayloadReader in(payload);
    std::uint32_t version = 0, count = 0;
    if (!in.U32(&version) || version != kVersion || !in.U32(&count) || count > kMaxChanges) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t type = 0, table = 0, oid = 0;
        if (!in.U32(&type) || !in.U32(&table) || !in.U32(&oid)) return false;
        if (type > static_cast<std::uint32_t>(ChangeType::Changed)) return false;
        if (table > static_cast<std::uint32_t>(TableId::CategoryItems)) return false;
        const auto t = static_cast<TableId>(table);
        ItemKind kind;
        const bool isItem = KindOfOid(oid, &kind);
        const bool itemTable = t == TableId::Appointments || t == TableId::Tasks || t == TableId::Contacts;
        // The table and the id must agree: an item's id needs the table of its own kind, and a
        // record table needs an id of no item kind. A contact's id with the Tasks table is
        // refused.
        if (itemTable != isItem || (isItem && TableOf(kind) != t) || oid == 0) return false;
        changes->push_back(StoreChange{static_cast<ChangeType>(type), t, oid});
    }
    // Data left over after the counted changes makes the payload invalid too.
    return in.Finished();
}

}  // namespace

void ConnectPimToBus() {
    static std::once_flag once;
    std::call_once(once, [] {
        DeviceBus::Instance().SetHandler(kTopic, [](const DeviceBus::Request& request) {
            std::vector<StoreChange> changes;
            if (!Decode(request.payload, &changes)) return BusPayloadWriter().U32(0).Take();
            // Comes before the dispatchers, so whatever they run finds the generation already
            // moved on.
            PimVolume::Current().BumpGeneration();
            CedbNotifications::Dispatch(changes);
            FolderNotifications::Dispatch(changes, /*local=*/false);
            return BusPayloadWriter().U32(1).Take();
        });
    });
}

void SendChangesToPeers(const std::vector<StoreChange>& changes) {
    // Others only, because DispatchChanges tells this process's own listeners directly.
    DeviceBus::Instance().Broadcast(kTopic, Encode(changes), kSendTimeout, DeviceBus::Scope::OthersOnly);
}

}  // namespace pal::pim
