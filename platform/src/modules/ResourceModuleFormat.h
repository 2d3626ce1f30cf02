// The file format of the device's resource modules: the language modules
// "Palvero.exe.%04x.mui" that hold the program's numbered texts.
//
// All numbers are little-endian.
//   offset  size  field
//   0       4     magic "PVRM"
//   4       2     format version (1)
//   6       2     language id (0x0409 for en-US)
//   8       4     number of texts N
//   12      4     offset of the text table from the start of the file
//   16      4     offset of the text area from the start of the file (even)
//   20      4     size of the text area in bytes
//   table   12*N  per text: id, offset of the text from the start of the text
//                 area in bytes (even), length in UTF-16 units without the
//                 terminator; ids strictly ascending
//   area          the texts, UTF-16LE, each followed by one 0 unit
//
// A module file comes from outside the program: the reader checks every
// count, offset and length against the file before it uses them, and rejects
// the whole file when one is wrong.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pal {

constexpr char kResourceModuleMagic[4] = {'P', 'V', 'R', 'M'};
constexpr std::uint16_t kResourceModuleVersion = 1;
constexpr size_t kResourceModuleHeaderSize = 24;
constexpr size_t kResourceModuleEntrySize = 12;
// Larger files are refused before they are read.
constexpr size_t kMaxResourceModuleSize = 64u << 20;

struct ResourceModuleText {
    std::uint32_t id;
    const char16_t* text;  // inside the parsed bytes; text[length] == 0
    std::uint32_t length;  // UTF-16 units
};

struct ParsedResourceModule {
    std::uint16_t language = 0;
    std::vector<ResourceModuleText> texts;  // ascending ids
};

// Checks and indexes a module held in `bytes`, which must be aligned for
// char16_t and outlive the result. On failure, `why` says what is wrong.
std::optional<ParsedResourceModule> ParseResourceModule(const unsigned char* bytes, size_t size,
                                                        std::string* why = nullptr);

// The file for `texts` (ids to texts; a text holds no 0 unit).
std::string BuildResourceModule(std::uint16_t language, const std::map<std::uint32_t, std::u16string>& texts);

}  // namespace pal
