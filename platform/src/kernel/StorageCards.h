// The device's storage cards: the profile lists them, each is a folder at the
// root named after the card ("\Storage Card"), and paths inside that folder
// are on the card (its own size and free space) rather than in the store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/PathMapper.h"
#include "device/Profile.h"

namespace pal {

class StorageCards {
public:
    // The card a device path lies on: its first component names a card,
    // compared as the device compares names. None for the store.
    static std::optional<StorageCard> CardOf(const std::u16string& devicePath);
    // The path is a card's folder itself ("\Storage Card").
    static bool IsCardFolder(const std::u16string& devicePath);

    struct Mounted {
        StorageCard card;
        MappedPath folder;
    };
    // Every card of the profile whose folder exists or could be made now; a
    // card inserted in the profile gets its folder on first enumeration.
    static std::vector<Mounted> Mount();
};

}  // namespace pal
