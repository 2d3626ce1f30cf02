/*
 * Builds, reads and writes the description of the emulated device. Parsing first gathers the lines
 * of the text into a map, then takes a built-in profile as the starting point and lays the given
 * values over it, so a file may hold just its differences. One bad value rejects the whole text,
 * and no half-applied profile gets out. Writing puts down every field in the form the parser
 * reads, so a new field has to be added to both ToText and Parse, or it is lost on saving.
 */
#include "device/Profile.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "device/AtomicFile.h"

namespace pal {

// Compares with "smartphone" ignoring case. The length check comes first, so the loop can index
// both strings up to 9 without running past the end.
bool Profile::IsSmartphone() const {
    if (platformType.size() != 10) return false;
    for (size_t i = 0; i < 10; ++i)
        if (std::tolower(static_cast<unsigned char>(platformType[i])) != "smartphone"[i]) return false;
    return true;
}

std::vector<std::string> Profile::Names() {
    return {"pocketpc", "pocketpc-vga", "pocketpc-landscape", "pocketpc-square", "smartphone", "smartphone-landscape"};
}

namespace {

// A phone's twelve keys: the letters in capitals only, as the star and pound
// keys arrive as the codes of 'w' and 'x' (VK_F8, VK_F9), which a key
// carrying those small letters would claim.
std::vector<PhoneKey> TwelveKeyPad() {
    // The codes are hexadecimal character codes: 41, 42 and 43 are A, B and C, carried by key 2.
    // Keys 7 and 9 carry four letters, the others three.
    return {{"2", "41,42,43"}, {"3", "44,45,46"},    {"4", "47,48,49"}, {"5", "4a,4b,4c"},
            {"6", "4d,4e,4f"}, {"7", "50,51,52,53"}, {"8", "54,55,56"}, {"9", "57,58,59,5a"}};
}

// A keyboard phone types its digits on letter keys, one letter (in both
// cases) to a digit.
std::vector<PhoneKey> KeyboardDigits() {
    // In "52,72" the two codes are 'R' and 'r', which differ by hexadecimal 20 as the two cases of
    // a letter do in ASCII.
    return {{"1", "52,72"}, {"2", "54,74"}, {"3", "59,79"}, {"4", "46,66"}, {"5", "47,67"},
            {"6", "48,68"}, {"7", "56,76"}, {"8", "42,62"}, {"9", "4e,6e"}, {"0", "4d,6d"}};
}

}  // namespace

// Starts from the defaults in the struct and changes only what sets each model apart. Returns
// nothing for an unknown name, which lets Parse tell a built-in name from a custom one.
std::optional<Profile> Profile::Named(const std::string& name) {
    Profile p;
    p.name = name;
    // The shifts count in binary units: 2 << 30 is 2 GiB in total, and 1536 << 20 is 1.5 GiB free.
    // The cards are set here because the struct's own default is an empty list.
    p.storageCards = {{"Storage Card", 2ull << 30, 1536ull << 20}};
    if (name == "pocketpc") return p;
    if (name == "pocketpc-vga") {
        p.screenWidth = 480, p.screenHeight = 640, p.dpi = 192;
        p.oemInfo = "Palvero Emulated Pocket PC VGA";
        return p;
    }
    if (name == "pocketpc-landscape") {
        p.screenWidth = 320, p.screenHeight = 240, p.canRotate = true, p.keyboard = true;
        p.oemInfo = "Palvero Emulated Pocket PC Landscape";
        return p;
    }
    if (name == "pocketpc-square") {
        p.screenWidth = 240, p.screenHeight = 240;
        p.oemInfo = "Palvero Emulated Pocket PC Square";
        return p;
    }
    if (name == "smartphone" || name == "smartphone-landscape") {
        p.platformType = "Smartphone";
        p.oemInfo = "Palvero Emulated Smartphone";
        p.screenWidth = 240, p.screenHeight = 320;
        p.phoneKeys = TwelveKeyPad();
        // The landscape phone shares the smartphone settings above, then swaps the screen sides
        // and replaces the twelve-key map with the keyboard's digits.
        if (name == "smartphone-landscape")
            p.screenWidth = 320, p.screenHeight = 240, p.keyboard = true, p.phoneKeys = KeyboardDigits();
        p.storageCards = {{"Storage Card", 1ull << 30, 700ull << 20}};
        return p;
    }
    return std::nullopt;
}

namespace {

// Strips '\r' too, so text with CRLF line ends parses the same as text with plain '\n'.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Base 0 lets the prefix choose the base: "0x409" gives 1033, while a leading zero means octal, so
// "010" gives 8. A leading minus is refused up front because stoull would accept it and wrap to a
// huge number. Requiring every character to be used rejects "12MB".
bool ParseU64(const std::string& v, std::uint64_t& out) {
    if (v.empty() || v[0] == '-') return false;
    try {
        size_t used = 0;
        out = std::stoull(v, &used, 0);
        return used == v.size();
    } catch (...) {
        return false;
    }
}

// Signed and always decimal, so a clock offset such as "-3600" is valid and "010" means ten here,
// unlike in ParseU64. Empty or overflowing text makes stoll throw, which counts as a bad value.
bool ParseI64(const std::string& v, std::int64_t& out) {
    try {
        size_t used = 0;
        out = std::stoll(v, &used, 10);
        return used == v.size();
    } catch (...) {
        return false;
    }
}

bool ParseBool(const std::string& v, bool& out) {
    // The comma expression assigns the value and then returns true for a successful parse,
    // whichever value was read. Only these lower-case spellings are accepted.
    if (v == "1" || v == "yes" || v == "true") return out = true, true;
    if (v == "0" || v == "no" || v == "false") return out = false, true;
    return false;
}

// `max` must fit in T, because the cast does not check again. `out` is left alone on failure.
template <typename T>
bool ParseNumber(const std::string& v, T& out, std::uint64_t max) {
    std::uint64_t n;
    if (!ParseU64(v, n) || n > max) return false;
    out = static_cast<T>(n);
    return true;
}

// "Name:total:free;Name:total:free"
bool ParseCards(const std::string& v, std::vector<StorageCard>& out) {
    // The given list replaces the base profile's cards instead of adding to them, so an empty
    // value means no cards.
    out.clear();
    std::stringstream ss(v);
    std::string item;
    while (std::getline(ss, item, ';')) {
        item = Trim(item);
        if (item.empty()) continue;
        // Splits from the right, so the name may itself contain a colon: "A:B:100:50" gives the
        // name "A:B", a total of 100 and 50 free.
        size_t a = item.rfind(':');
        if (a == std::string::npos) return false;
        // For text starting with its only colon, `a - 1` wraps to the largest size_t and the
        // search finds position 0 again, which the next check refuses.
        size_t b = item.rfind(':', a - 1);
        if (b == std::string::npos || b == 0) return false;
        StorageCard card;
        card.name = item.substr(0, b);
        // The name is used as a folder directly below the device root, so it must be a single
        // plain component.
        if (card.name.find_first_of("\\/") != std::string::npos || card.name == "." || card.name == "..") return false;
        if (!ParseU64(item.substr(b + 1, a - b - 1), card.totalBytes) || !ParseU64(item.substr(a + 1), card.freeBytes))
            return false;
        out.push_back(card);
    }
    return true;
}

// "2:41,42,43;3:44,45,46": names without ':' or ';', codes of hexadecimal
// digits and commas, each within what the registry value may hold.
bool ParsePhoneKeys(const std::string& v, std::vector<PhoneKey>& out) {
    // As with the cards, an empty value clears the map that came from the base profile.
    out.clear();
    std::stringstream ss(v);
    std::string item;
    while (std::getline(ss, item, ';')) {
        item = Trim(item);
        if (item.empty()) continue;
        const size_t colon = item.find(':');
        // Splits at the first colon. A second one would land in the codes and be refused there as
        // neither a digit nor a comma.
        if (colon == std::string::npos || colon == 0 || colon > 31) return false;
        PhoneKey key{item.substr(0, colon), item.substr(colon + 1)};
        // 63 characters and a terminator make 64 UTF-16 units, which is the 128 bytes the registry
        // value may hold.
        if (key.codes.size() > 63) return false;
        for (char c : key.codes)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ',') return false;
        out.push_back(key);
    }
    return true;
}

}  // namespace

std::optional<Profile> Profile::Parse(const std::string& text, std::string* error) {
    std::map<std::string, std::string> values;
    std::stringstream ss(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(ss, line)) {
        ++lineNo;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            if (error) *error = "line " + std::to_string(lineNo) + ": expected Key=Value";
            return std::nullopt;
        }
        // A key given twice keeps its last value. Only the first '=' separates, so a value may
        // contain more of them.
        values[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    // The base profile is settled before any other key is applied, so "Name=" works wherever it
    // stands in the text.
    std::string base = values.count("Name") ? values["Name"] : "pocketpc";
    std::optional<Profile> start = Named(base);
    // A name that is not built in is allowed: the profile starts from pocketpc and keeps its own
    // name.
    Profile p = start ? *start : *Named("pocketpc");
    p.name = base;
    for (const auto& [key, v] : values) {
        bool ok = true;
        // Already handled above. The empty branch only marks the key as known.
        if (key == "Name") {
        } else if (key == "PlatformType") {
            // Any text: the program decides what it means, as on the device.
            ok = !v.empty() && v.size() < 130;
            p.platformType = v;
        } else if (key == "OemInfo") {
            p.oemInfo = v;
        } else if (key == "OSVersion") {
            unsigned a, b, c;
            ok = std::sscanf(v.c_str(), "%u.%u.%u", &a, &b, &c) == 3;
            // Set only when all three numbers were read, so a bad version cannot leave
            // uninitialised values in the profile.
            if (ok) p.osMajor = a, p.osMinor = b, p.osBuild = c;
        } else if (key == "CSDVersion") {
            p.csdVersion = v;
        } else if (key == "ScreenWidth") {
            // The number is stored before its lower bound is tested. That does no harm, as a
            // failed test discards `p` as a whole.
            ok = ParseNumber(v, p.screenWidth, 4096) && p.screenWidth > 0;
        } else if (key == "ScreenHeight") {
            ok = ParseNumber(v, p.screenHeight, 4096) && p.screenHeight > 0;
        } else if (key == "Dpi") {
            ok = ParseNumber(v, p.dpi, 1000) && p.dpi >= 48;
        } else if (key == "ColorBits") {
            ok = ParseNumber(v, p.colorBits, 32);
        } else if (key == "Phone") {
            ok = ParseBool(v, p.phone);
        } else if (key == "Keyboard") {
            ok = ParseBool(v, p.keyboard);
        } else if (key == "CanRotate") {
            ok = ParseBool(v, p.canRotate);
        } else if (key == "UILanguage") {
            ok = ParseNumber(v, p.uiLanguage, 0xFFFF);
        } else if (key == "SystemUILanguage") {
            ok = ParseNumber(v, p.systemUiLanguage, 0xFFFF);
        } else if (key == "UserLocale") {
            ok = ParseNumber(v, p.userLocale, 0xFFFFFFFF);
        } else if (key == "LocaleName") {
            p.localeName = v;
        } else if (key == "TimeZone") {
            p.timeZone = v;
        } else if (key == "TotalPhys") {
            ok = ParseU64(v, p.totalPhys);
        } else if (key == "AvailPhys") {
            ok = ParseU64(v, p.availPhys);
        } else if (key == "StoreSize") {
            ok = ParseU64(v, p.storeSize);
        } else if (key == "StoreFree") {
            ok = ParseU64(v, p.storeFree);
        } else if (key == "StorageCards") {
            ok = ParseCards(v, p.storageCards);
        } else if (key == "ClockOffset") {
            ok = ParseI64(v, p.clockOffsetSeconds);
        } else if (key == "Connection") {
            ok = ParseBool(v, p.connection);
        } else if (key == "Proxy") {
            p.proxy = v;
        } else if (key == "PhoneKeyMatch") {
            ok = ParsePhoneKeys(v, p.phoneKeys);
        }
        if (!ok) {
            if (error) *error = "bad value for " + key + ": \"" + v + "\"";
            return std::nullopt;
        }
    }
    return p;
}

std::optional<Profile> Profile::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string why;
    // Parse reports the reason in `why`, and the file name is put in front, so the caller sees
    // which file and what in it is wrong.
    auto p = Parse(ss.str(), &why);
    if (!p && error) *error = file.string() + ": " + why;
    return p;
}

// Writes even empty fields. A key left out would take the base profile's value when read back: a
// smartphone whose key map was emptied would get its twelve keys again. Numbers are written in
// decimal without leading zeros, so the parser's automatic base does not misread them.
std::string Profile::ToText() const {
    std::ostringstream o;
    o << "# Palvero device profile. Edit with care; palvero-device init writes it.\n";
    o << "Name=" << name << "\n";
    o << "PlatformType=" << platformType << "\n";
    o << "OemInfo=" << oemInfo << "\n";
    o << "OSVersion=" << osMajor << "." << osMinor << "." << osBuild << "\n";
    o << "CSDVersion=" << csdVersion << "\n";
    o << "ScreenWidth=" << screenWidth << "\n";
    o << "ScreenHeight=" << screenHeight << "\n";
    o << "Dpi=" << dpi << "\n";
    o << "ColorBits=" << colorBits << "\n";
    o << "Phone=" << (phone ? 1 : 0) << "\n";
    o << "Keyboard=" << (keyboard ? 1 : 0) << "\n";
    o << "CanRotate=" << (canRotate ? 1 : 0) << "\n";
    o << "UILanguage=" << uiLanguage << "\n";
    o << "SystemUILanguage=" << systemUiLanguage << "\n";
    o << "UserLocale=" << userLocale << "\n";
    o << "LocaleName=" << localeName << "\n";
    o << "TimeZone=" << timeZone << "\n";
    o << "TotalPhys=" << totalPhys << "\n";
    o << "AvailPhys=" << availPhys << "\n";
    o << "StoreSize=" << storeSize << "\n";
    o << "StoreFree=" << storeFree << "\n";
    o << "StorageCards=";
    // The separator goes in front of each item except the first, so an empty list gives just
    // "StorageCards=".
    for (size_t i = 0; i < storageCards.size(); ++i)
        o << (i ? ";" : "") << storageCards[i].name << ":" << storageCards[i].totalBytes << ":"
          << storageCards[i].freeBytes;
    o << "\n";
    o << "ClockOffset=" << clockOffsetSeconds << "\n";
    o << "Connection=" << (connection ? 1 : 0) << "\n";
    o << "Proxy=" << proxy << "\n";
    o << "PhoneKeyMatch=";
    for (size_t i = 0; i < phoneKeys.size(); ++i) o << (i ? ";" : "") << phoneKeys[i].name << ":" << phoneKeys[i].codes;
    o << "\n";
    return o.str();
}

bool Profile::Save(const std::filesystem::path& file) const { return WriteFileAtomically(file, ToText()); }

}  // namespace pal
