/*
 * Turns registry change notices into window messages. Add records a watch together with the
 * value's present content and makes the one subscription; from then on OnChange picks the watches
 * a notice concerns, and Deliver rereads each value and posts if it differs from the last one
 * seen. The table lock is released before a watch's own lock is taken, so a slow read or post for
 * one watch does not hold up the table.
 */
#include "registry/RegistryWatches.h"

#include <cstring>

#include "platform/user.h"
#include "registry/RegistryName.h"
#include "runtime/Result.h"

namespace pal {

namespace {

const char16_t* RootName(HKEY root) {
    if (root == HKEY_CLASSES_ROOT) return u"HKEY_CLASSES_ROOT";
    if (root == HKEY_CURRENT_USER) return u"HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE) return u"HKEY_LOCAL_MACHINE";
    if (root == HKEY_USERS) return u"HKEY_USERS";
    return nullptr;
}

// Handles are numbers from 1 up, never used twice in the process.
HREGNOTIFY ToHandle(std::uint64_t id) { return reinterpret_cast<HREGNOTIFY>(static_cast<std::uintptr_t>(id)); }
std::uint64_t FromHandle(HREGNOTIFY handle) { return reinterpret_cast<std::uintptr_t>(handle); }

bool SameName(const std::u16string& a, const std::u16string& b) { return FoldRegistryName(a) == FoldRegistryName(b); }

}  // namespace

RegistryWatches& RegistryWatches::Instance() {
    static RegistryWatches* watches = new RegistryWatches;  // used until the process ends
    return *watches;
}

HREGNOTIFY RegistryWatches::Add(HKEY root, LPCWSTR subKey, LPCWSTR valueName, HWND window, UINT message,
                                DWORD userData) {
    const char16_t* rootName = RootName(root);
    if (!rootName) return nullptr;
    // A sub-key that cannot be split fails the call before anything is registered. The parts are
    // joined again below: "Software" and "App" under HKEY_CURRENT_USER give the sub-key
    // "Software\App" for reading and the path "HKEY_CURRENT_USER\Software\App" for matching
    // notices.
    auto names = SplitKeyPath(subKey);
    if (!names) return nullptr;
    auto watch = std::make_shared<Watch>();
    watch->root = root;
    watch->keyPath = rootName;
    for (const std::u16string& name : *names) {
        if (!watch->subKey.empty()) watch->subKey += u'\\';
        watch->subKey += name;
        watch->keyPath += u'\\';
        watch->keyPath += name;
    }
    watch->valueName = valueName ? valueName : u"";
    watch->window = window;
    watch->message = message;
    watch->userData = userData;
    // The baseline for Deliver: a notice that leaves the value equal to this posts nothing.
    watch->last = Read(*watch);

    std::lock_guard<std::mutex> guard(lock_);
    if (!subscribed_) {
        // Kept for the life of the process: the callback finds no watch once
        // all are removed.
        SubscribeRegistryChanges([this](const RegistryChange& change) { OnChange(change); });
        subscribed_ = true;
    }
    const std::uint64_t id = next_++;
    watches_.emplace(id, std::move(watch));
    return ToHandle(id);
}

bool RegistryWatches::Remove(HREGNOTIFY handle) {
    std::shared_ptr<Watch> watch;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = watches_.find(FromHandle(handle));
        if (it == watches_.end()) return false;
        // Keeps the watch alive past the erase, since its lock is still needed below.
        watch = std::move(it->second);
        watches_.erase(it);
    }
    // Waits for a post in progress.
    std::lock_guard<std::mutex> guard(watch->lock);
    // OnChange may have copied this watch before it left the table; its Deliver then finds the
    // flag cleared and returns.
    watch->active = false;
    return true;
}

bool RegistryWatches::Concerns(const Watch& watch, const RegistryChange& change) {
    switch (change.kind) {
        case RegistryChange::Kind::ValueSet:
        case RegistryChange::Kind::ValueDeleted:
            return SameName(change.keyPath, watch.keyPath) && SameName(change.valueName, watch.valueName);
        // Deleting a key takes the keys beneath it along, so the watched path is tested for lying
        // within the deleted one, not for equality.
        case RegistryChange::Kind::KeyDeleted: return RegistryKeyIsWithin(watch.keyPath, change.keyPath);
    }
    return false;
}

std::optional<RegistryWatches::Value> RegistryWatches::Read(const Watch& watch) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(watch.root, watch.subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    Value value;
    DWORD size = 0;
    // Without a buffer this asks just for the type and size.
    LONG rc = RegQueryValueExW(key, watch.valueName.c_str(), nullptr, &value.type, nullptr, &size);
    // The value may grow between the two reads: ask again until it fits.
    while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
        // If 4 bytes were announced but the value now has 10, the next call returns
        // ERROR_MORE_DATA with size 10, and the loop resizes and asks again.
        value.data.resize(size);
        rc = RegQueryValueExW(key, watch.valueName.c_str(), nullptr, &value.type, value.data.data(), &size);
        if (rc == ERROR_SUCCESS) {
            // The value may also have shrunk; leftover bytes would make equal values compare as
            // different.
            value.data.resize(size);
            break;
        }
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return value;
}

void RegistryWatches::Deliver(Watch& watch) {
    std::lock_guard<std::mutex> guard(watch.lock);
    if (!watch.active) return;
    // What the value is now, not what the notice says: notices of quick
    // changes may arrive out of order, the value is always the latest.
    std::optional<Value> now = Read(watch);
    // Two missing values compare equal, while a missing one differs from an existing one, even an
    // empty one, so creation and deletion both post.
    if (now == watch.last) return;
    watch.last = now;
    DWORD number = 0;
    // The message carries the number just for a REG_DWORD of exactly four bytes; other types and a
    // deleted value send 0.
    if (now && now->type == REG_DWORD && now->data.size() == sizeof(DWORD))
        std::memcpy(&number, now->data.data(), sizeof(DWORD));
    // A failed post ends the watch only if the window is gone too; a full message queue, for
    // instance, leaves it active.
    if (!PostMessageW(watch.window, watch.message, number, static_cast<LPARAM>(watch.userData)) &&
        !IsWindow(watch.window))
        watch.active = false;
}

void RegistryWatches::OnChange(const RegistryChange& change) {
    std::vector<std::shared_ptr<Watch>> concerned;
    {
        // Shared pointers are copied here so that delivery can run without the table lock, even if
        // Remove erases a watch meanwhile.
        std::lock_guard<std::mutex> guard(lock_);
        for (const auto& [id, watch] : watches_) {
            if (Concerns(*watch, change)) concerned.push_back(watch);
        }
    }
    for (const auto& watch : concerned) Deliver(*watch);
}

}  // namespace pal
