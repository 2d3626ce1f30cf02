// The text form of numbered texts, read at build time by palvero-langc
// (language modules from resources/lang/*.txt), palvero-rcgen (the program's
// own texts named in resources/manifest.txt) and palvero-resids (the names):
//
//   # a comment line
//   @language 0409              (language files only: the language id, 4 hex digits)
//   391 IDS_PRODUCT_NAME=Text of string 391
//   392 IDS_TWO_LINES=Two\nlines with a \t tab and a \\ backslash
//
// One text per line, "NUMBER NAME=Text": a number from 0 to 65535, in
// ascending order; after blanks, the name the program's code knows the text
// by (IDS_ and capital letters, digits and '_', see ResourceSymbol.h); then,
// after the '=', the text (spaces kept) with the escapes \n, \t and \\. Each
// number and each name is given once. Blank lines and lines starting with '#'
// are ignored. The file is UTF-8, with or without a byte-order mark.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pal::tools {

// Where a name was given: its file's line.
struct SymbolLine {
    std::string symbol;
    int line = 0;
};

struct StringTableText {
    std::optional<std::uint16_t> language;  // from "@language"
    std::map<std::uint32_t, std::u16string> texts;
    std::map<std::uint32_t, SymbolLine> symbols;  // the same numbers as `texts`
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
