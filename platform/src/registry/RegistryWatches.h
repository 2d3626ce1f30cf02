// RegistryNotifyWindow's watches: each a registry value and the window to
// post to when it changes. One subscription to the registry's changes
// (RegistryChanges.h) serves them all, so a change made in any process of
// the device reaches them.
//
// A watch, from Add to Remove:
//   Active    a change of its value (its type or data differing from the
//             last seen) posts its message;
//   Inactive  its window was found gone: nothing more is posted;
//   (removed) Remove has returned: nothing is being or will be posted.
// Each watch has a lock held while its value is read, compared and posted,
// so two changes delivered at once on two threads post in order, and
// Remove waits for a post in progress.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "registry/RegistryChanges.h"

namespace pal {

class RegistryWatches {
public:
    static RegistryWatches& Instance();

    // `root` must be a root key. Null when the handle table is exhausted.
    HREGNOTIFY Add(HKEY root, LPCWSTR subKey, LPCWSTR valueName, HWND window, UINT message, DWORD userData);
    bool Remove(HREGNOTIFY handle);

private:
    struct Value {
        DWORD type = REG_NONE;
        std::vector<unsigned char> data;
        bool operator==(const Value&) const = default;
    };
    struct Watch {
        HKEY root = nullptr;
        std::u16string subKey;
        std::u16string keyPath;  // the root key's name and the sub-key, as change notices name keys
        std::u16string valueName;
        HWND window = nullptr;
        UINT message = 0;
        DWORD userData = 0;
        std::mutex lock;  // guards the fields below
        bool active = true;
        std::optional<Value> last;  // nothing: the value did not exist
    };

    RegistryWatches() = default;
    void OnChange(const RegistryChange& change);
    static bool Concerns(const Watch& watch, const RegistryChange& change);
    static std::optional<Value> Read(const Watch& watch);
    static void Deliver(Watch& watch);

    std::mutex lock_;  // guards the table
    std::map<std::uint64_t, std::shared_ptr<Watch>> watches_;
    std::uint64_t next_ = 1;
    bool subscribed_ = false;
};

}  // namespace pal
