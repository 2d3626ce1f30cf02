/*
 * Turns the bytes of a resource module into an index of its texts, and writes such bytes from a
 * map. The reader copies no text: its entries point into the caller's buffer, so header, table and
 * area are checked in that order, each against bounds proved by the step before. The writer lays
 * the three parts end to end; walking an ordered map gives the ascending ids that the reader
 * demands.
 */
#include "modules/ResourceModuleFormat.h"

#include <bit>
#include <cstring>

namespace pal {

static_assert(std::endian::native == std::endian::little, "module texts are used in place as UTF-16LE");

namespace {

std::uint16_t Read16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Lets a check report and leave in one statement. `why` may be null, and it is written on failure
// only.
std::optional<ParsedResourceModule> Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return std::nullopt;
}

}  // namespace

std::optional<ParsedResourceModule> ParseResourceModule(const unsigned char* bytes, size_t size, std::string* why) {
    if (!bytes || size < kResourceModuleHeaderSize) return Fail(why, "file too short for its header");
    if (reinterpret_cast<std::uintptr_t>(bytes) % alignof(char16_t) != 0) return Fail(why, "buffer not aligned");
    if (std::memcmp(bytes, kResourceModuleMagic, 4) != 0) return Fail(why, "not a resource module");
    if (Read16(bytes + 4) != kResourceModuleVersion) return Fail(why, "unknown format version");
    ParsedResourceModule module;
    module.language = Read16(bytes + 6);
    // 64-bit arithmetic: no sum of 32-bit fields can wrap.
    const std::uint64_t count = Read32(bytes + 8);
    const std::uint64_t tableOffset = Read32(bytes + 12);
    const std::uint64_t areaOffset = Read32(bytes + 16);
    const std::uint64_t areaSize = Read32(bytes + 20);
    // With the table at 24 and two entries, tableEnd is 24 + 2 * 12 = 48, the lowest offset the
    // text area may have.
    const std::uint64_t tableEnd = tableOffset + count * kResourceModuleEntrySize;
    if (tableOffset < kResourceModuleHeaderSize || tableEnd > size) return Fail(why, "text table outside the file");
    if (areaOffset < tableEnd || areaOffset + areaSize > size) return Fail(why, "text area outside the file");
    if (areaOffset % 2 != 0 || areaSize % 2 != 0) return Fail(why, "text area not aligned");
    const char16_t* area = reinterpret_cast<const char16_t*>(bytes + areaOffset);
    const std::uint64_t areaUnits = areaSize / 2;

    // The table check has bounded count by size / 12, so a false count in the header cannot cause
    // a huge reservation.
    module.texts.reserve(static_cast<size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const unsigned char* entry = bytes + tableOffset + i * kResourceModuleEntrySize;
        const std::uint32_t id = Read32(entry);
        const std::uint64_t offset = Read32(entry + 4);
        const std::uint64_t length = Read32(entry + 8);
        // Equal ids fail as well, so an id names at most one text.
        if (!module.texts.empty() && id <= module.texts.back().id)
            return Fail(why, "text ids not ascending at entry " + std::to_string(i));
        if (offset % 2 != 0) return Fail(why, "text " + std::to_string(id) + " not aligned");
        const std::uint64_t first = offset / 2;
        // The 1 is for the terminator, and the check must precede the read of text[length]. In an
        // area of 6 units, a text at byte offset 4 starts at unit 2; length 3 just fits (2 + 3 + 1
        // = 6), length 4 does not.
        if (first + length + 1 > areaUnits) return Fail(why, "text " + std::to_string(id) + " outside the text area");
        const char16_t* text = area + first;
        if (text[length] != 0) return Fail(why, "text " + std::to_string(id) + " not terminated");
        // Without this, code that stops at the first 0 would see a shorter text than `length`
        // says.
        for (std::uint64_t u = 0; u < length; ++u)
            if (text[u] == 0) return Fail(why, "text " + std::to_string(id) + " holds a 0 character");
        module.texts.push_back({id, text, static_cast<std::uint32_t>(length)});
    }
    return module;
}

std::string BuildResourceModule(std::uint16_t language, const std::map<std::uint32_t, std::u16string>& texts) {
    const std::uint32_t count = static_cast<std::uint32_t>(texts.size());
    const std::uint32_t tableOffset = kResourceModuleHeaderSize;
    const std::uint32_t areaOffset = tableOffset + count * kResourceModuleEntrySize;
    std::string table, area;
    for (const auto& [id, text] : texts) {
        Put32(table, id);
        // Taken before the text is appended, so it is where this text starts. For "ab" and then
        // "c" the offsets are 0 and 6, as two units and a terminator fill six bytes.
        Put32(table, static_cast<std::uint32_t>(area.size()));
        Put32(table, static_cast<std::uint32_t>(text.size()));
        for (char16_t c : text) Put16(area, c);
        Put16(area, 0);
    }
    std::string out(kResourceModuleMagic, 4);
    Put16(out, kResourceModuleVersion);
    Put16(out, language);
    Put32(out, count);
    Put32(out, tableOffset);
    Put32(out, areaOffset);
    Put32(out, static_cast<std::uint32_t>(area.size()));
    return out + table + area;
}

}  // namespace pal
