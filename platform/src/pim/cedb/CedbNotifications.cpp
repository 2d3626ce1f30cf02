/*
 * Keeps a process-wide list of windows that want to hear of changes to a database, and turns store
 * changes into messages for them. Register hands out an id that Unregister later takes back;
 * Dispatch matches each change with the requests for its table. The list is guarded by one mutex,
 * while each posted notification is a separate heap block that passes to the receiver.
 */
#include "pim/cedb/CedbNotifications.h"

#include <map>
#include <mutex>

#include "pim/notify/MessagePoster.h"
#include "pim/store/PimVolume.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace pal::pim {

namespace {

struct Request {
    TableId table;
    HWND window;
    HANDLE heap;
    DWORD param;
};

struct Registry {
    std::mutex lock;
    // Ids start at 1 because DatabaseHandle takes 0 to mean that nothing is registered.
    std::uint64_t next = 1;
    std::map<std::uint64_t, Request> requests;
};

Registry& TheRegistry() {
    static auto* registry = new Registry;  // lives until the process ends
    return *registry;
}

UINT TypeOf(ChangeType type) {
    switch (type) {
        case ChangeType::Created: return DB_CEOID_CREATED;
        case ChangeType::Deleted: return DB_CEOID_RECORD_DELETED;
        case ChangeType::Changed: return DB_CEOID_CHANGED;
    }
    return DB_CEOID_CHANGED;
}

}  // namespace

std::uint64_t CedbNotifications::Register(TableId table, const CENOTIFYREQUEST& request) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    const std::uint64_t id = r.next++;
    r.requests[id] = Request{table, request.hwnd, request.hHeap, request.dwParam};
    return id;
}

void CedbNotifications::Unregister(std::uint64_t id) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.requests.erase(id);
}

void CedbNotifications::Dispatch(const std::vector<StoreChange>& changes) {
    std::vector<Request> requests;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        // The requests are copied so that allocating and posting happen outside the lock, and
        // Register and Unregister need not wait for them.
        for (const auto& [id, request] : r.requests) requests.push_back(request);
    }
    for (const StoreChange& change : changes) {
        for (const Request& request : requests) {
            if (request.table != change.table) continue;
            // Only the process heap can be allocated from on this device; a
            // request naming another heap gets its notifications there too,
            // and CeFreeNotification frees them the same way.
            auto* n =
                static_cast<CENOTIFICATION*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(CENOTIFICATION)));
            if (!n) continue;
            n->dwSize = sizeof(CENOTIFICATION);
            n->dwParam = request.param;
            n->uType = TypeOf(change.type);
            n->guid = PimVolume::Guid();
            n->oid = change.oid;
            n->oidParent = Table(change.table).databaseOid;
            // A posted block belongs to the receiver, who frees it with CeFreeNotification. If
            // posting fails nobody will receive it, so it is freed here.
            if (!PostToWindow(request.window, WM_DBNOTIFICATION, 0, reinterpret_cast<LPARAM>(n))) {
                HeapFree(GetProcessHeap(), 0, n);
            }
        }
    }
}

}  // namespace pal::pim
