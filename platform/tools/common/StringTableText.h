// The text form of numbered texts, read at build time by palvero-langc
// (language modules from resources/lang/*.txt) and palvero-rcgen (the
// program's own texts named in resources/manifest.txt):
//
//   # a comment line
//   @language 0409          (language files only: the language id, 4 hex digits)
//   391=Text of string 391
//   392=Two\nlines with a \t tab and a \\ backslash
//
// One text per line, "NUMBER=Text", numbers from 0 to 65535 in ascending
// order; the text is everything after the '=' (spaces kept) with the escapes
// \n, \t and \\. Blank lines and lines starting with '#' are ignored. The file
// is UTF-8, with or without a byte-order mark.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pal::tools {

struct StringTableText {
    std::optional<std::uint16_t> language;  // from "@language"
    std::map<std::uint32_t, std::u16string> texts;
};

// Parses `content`; on failure `errors` holds "FILE:LINE: message" lines
// (every error found, not only the first).
std::optional<StringTableText> ParseStringTableText(const std::string& content, const std::string& fileName,
                                                    std::vector<std::string>& errors);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);
// Writes a file through a temporary file renamed over it, so that a build
// never sees half a file.
bool WriteWholeFile(const std::string& path, const std::string& content);

}  // namespace pal::tools
