/*
 * Keeps a process-wide table of registered windows with a flag word for each of three folders, and
 * turns item changes into messages to the windows whose flags ask for them. Registering returns
 * the id that the flag calls and unregistering take. One mutex guards the table; Dispatch picks
 * the recipients under it and posts after releasing it.
 */
#include "pim/notify/FolderNotifications.h"

#include <map>
#include <mutex>

#include "pim/notify/MessagePoster.h"
#include "pim/store/PropertyCatalog.h"

namespace pal::pim {

namespace {

struct Registration {
    HWND window;
    DWORD calendar = 0, contacts = 0, tasks = 0;
    // Gives the address of the folder's flag word, or null for another folder, which SetFlags
    // turns into false and Flags into 0.
    DWORD* FlagsOf(int folder) {
        switch (folder) {
            case kFolderCalendar: return &calendar;
            case kFolderContacts: return &contacts;
            case kFolderTasks: return &tasks;
            default: return nullptr;
        }
    }
};

struct Registry {
    std::mutex lock;
    // Ids start at 1 and are not reused, so callers can let 0 mean no registration.
    std::uint64_t next = 1;
    std::map<std::uint64_t, Registration> entries;
};

Registry& TheRegistry() {
    static auto* registry = new Registry;  // lives until the process ends
    return *registry;
}

}  // namespace

std::uint64_t FolderNotifications::Register(HWND window) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    const std::uint64_t id = r.next++;
    // A null window is entered too: its flags can be set and read, but Dispatch skips it.
    r.entries[id] = Registration{window};
    return id;
}

void FolderNotifications::Unregister(std::uint64_t registration) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.entries.erase(registration);
}

// Only the two notify bits are kept: flags of 0x7 are stored as 0x3.
bool FolderNotifications::SetFlags(std::uint64_t registration, int folder, DWORD flags) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.entries.find(registration);
    if (it == r.entries.end()) return false;
    DWORD* slot = it->second.FlagsOf(folder);
    if (!slot) return false;
    *slot = flags & (kNotifyLocal | kNotifyRemote);
    return true;
}

DWORD FolderNotifications::Flags(std::uint64_t registration, int folder) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.entries.find(registration);
    if (it == r.entries.end()) return 0;
    DWORD* slot = it->second.FlagsOf(folder);
    return slot ? *slot : 0;
}

void FolderNotifications::Dispatch(const std::vector<StoreChange>& changes, bool local) {
    struct Post {
        HWND window;
        UINT message;
        CEOID oid;
        int folder;
    };
    std::vector<Post> posts;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        for (const StoreChange& change : changes) {
            ItemKind kind;
            // Only items notify: categories and associations written as
            // records do not.
            if (change.table != TableId::Appointments && change.table != TableId::Tasks &&
                change.table != TableId::Contacts) {
                continue;
            }
            if (!KindOfOid(change.oid, &kind)) continue;
            const int folder = FolderOf(kind);
            // The change type is the offset from the base: type 2 gives 0x8102 for a local change
            // and 0x8107 for a remote one.
            const UINT message =
                (local ? kMessageCreatedLocal : kMessageCreatedRemote) + static_cast<UINT>(change.type);
            for (auto& [id, entry] : r.entries) {
                if (!entry.window) continue;
                if (!(*entry.FlagsOf(folder) & (local ? kNotifyLocal : kNotifyRemote))) continue;
                // Copies out what the message needs, since the entry may not be touched once the
                // lock is released.
                posts.push_back(Post{entry.window, message, change.oid, folder});
            }
        }
    }
    // Posted outside the lock: the poster may take locks of its own.
    for (const Post& p : posts) {
        PostToWindow(p.window, p.message, static_cast<WPARAM>(p.oid), static_cast<LPARAM>(p.folder));
    }
}

}  // namespace pal::pim
