/*
 * Ties device paths to the cards in the current profile. The lookups compare just the first path
 * component with the card names and never touch the host's file system, while Mount maps each
 * card's folder to the host and creates it when needed.
 */
#include "kernel/StorageCards.h"

#include <sys/stat.h>

#include <cerrno>

#include "device/Device.h"
#include "runtime/Utf.h"

namespace pal {

namespace {

// The first component of "\A\B" ("A"), and whether it is the only one.
std::u16string FirstComponent(const std::u16string& devicePath, bool& only) {
    size_t start = 0;
    while (start < devicePath.size() && (devicePath[start] == u'\\' || devicePath[start] == u'/')) ++start;
    size_t end = devicePath.find_first_of(u"\\/", start);
    // For "\A\" start is 1 and end is 2, and nothing but separators follows, so `only` is true;
    // for "\A\B" the B makes it false.
    only = end == std::u16string::npos || devicePath.find_first_not_of(u"\\/", end) == std::u16string::npos;
    return devicePath.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}

std::optional<StorageCard> FindCard(const std::u16string& name) {
    // The root "\" has an empty first component with `only` true, so it must be turned away here.
    if (name.empty()) return std::nullopt;
    for (const StorageCard& card : Device::Current().GetProfile().storageCards)
        if (SameDeviceName(FromUtf8(card.name), name)) return card;
    return std::nullopt;
}

}  // namespace

std::optional<StorageCard> StorageCards::CardOf(const std::u16string& devicePath) {
    bool only;
    return FindCard(FirstComponent(devicePath, only));
}

bool StorageCards::IsCardFolder(const std::u16string& devicePath) {
    bool only;
    std::u16string first = FirstComponent(devicePath, only);
    return only && FindCard(first).has_value();
}

std::vector<StorageCards::Mounted> StorageCards::Mount() {
    std::vector<Mounted> out;
    for (const StorageCard& card : Device::Current().GetProfile().storageCards) {
        std::u16string path = u"\\" + FromUtf8(card.name);
        MappedPath folder;
        if (MapDevicePath(path.c_str(), folder) != ERROR_SUCCESS) continue;
        struct stat st;
        if (::stat(folder.host.c_str(), &st) != 0) {
            // EEXIST means the folder appeared after the first stat; the second stat fills `st` in
            // either case.
            if (::mkdir(folder.host.c_str(), 0777) != 0 && errno != EEXIST) continue;
            if (::stat(folder.host.c_str(), &st) != 0) continue;
        }
        if (!S_ISDIR(st.st_mode)) continue;  // a file of that name hides the card
        out.push_back({card, folder});
    }
    return out;
}

}  // namespace pal
