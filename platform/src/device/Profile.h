// The device profile: the facts of the emulated handheld, kept in the text
// file "profile.ini" at the device root (Key=Value lines, '#' comments).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pal {

struct StorageCard {
    std::string name;          // folder name below the root, e.g. "Storage Card"
    std::uint64_t totalBytes;  // as the card reports it
    std::uint64_t freeBytes;
};

// One key of the phone keypad's letter map, as the device's registry holds it
// (HKEY_LOCAL_MACHINE "Software\Microsoft\Shell\PhoneKeyMatch\PhoneDigits"):
// the value's name begins with the key's character, its text lists the codes
// of the characters the key carries in hexadecimal, separated by ",".
struct PhoneKey {
    std::string name;   // 1 to 31 characters
    std::string codes;  // "41,42,43": at most 63 characters, so it fits 128 bytes with its terminator
    bool operator==(const PhoneKey&) const = default;
};

struct Profile {
    std::string name = "pocketpc";
    std::string platformType = "PocketPC";  // "PocketPC" or "Smartphone"
    std::string oemInfo = "Palvero Emulated Pocket PC";
    std::uint32_t osMajor = 5, osMinor = 2, osBuild = 21234;
    std::string csdVersion;  // service-pack text
    int screenWidth = 240;   // pixels
    int screenHeight = 320;  // pixels
    int dpi = 96;
    int colorBits = 16;
    bool phone = true;
    bool keyboard = false;
    bool canRotate = false;
    std::uint16_t uiLanguage = 1033;
    std::uint16_t systemUiLanguage = 1033;
    std::uint32_t userLocale = 1033;  // LCID
    std::string localeName = "en-US";
    std::string timeZone;  // IANA name; empty: the host's
    std::uint64_t totalPhys = 128ull << 20;
    std::uint64_t availPhys = 61ull << 20;
    std::uint64_t storeSize = 96ull << 20;
    std::uint64_t storeFree = 48ull << 20;
    std::vector<StorageCard> storageCards;
    std::int64_t clockOffsetSeconds = 0;  // added to the host's clock
    bool connection = true;               // a network connection is available
    std::string proxy;                    // "host:port", empty for direct
    // The keypad's letter map; a Pocket PC has none. In the profile file
    // "PhoneKeyMatch=2:41,42,43;3:44,45,46".
    std::vector<PhoneKey> phoneKeys;

    bool IsSmartphone() const;

    // The named built-in profiles: pocketpc, pocketpc-vga, pocketpc-landscape,
    // pocketpc-square, smartphone, smartphone-landscape.
    static std::optional<Profile> Named(const std::string& name);
    static std::vector<std::string> Names();

    // Reads a profile file; keys not given keep the defaults of the named
    // profile the file starts from ("Name="). Unknown keys are ignored.
    static std::optional<Profile> Load(const std::filesystem::path& file, std::string* error = nullptr);
    bool Save(const std::filesystem::path& file) const;
    // The file's text; Load(Save()) gives back an equal profile.
    std::string ToText() const;
    static std::optional<Profile> Parse(const std::string& text, std::string* error = nullptr);
};

}  // namespace pal
