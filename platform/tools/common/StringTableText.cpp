/*
 * Parses numbered texts into maps keyed by number, and reads and writes whole files. For each text
 * line ParseStringTableText checks the number and name, resolves the escapes, decodes the UTF-8 to
 * UTF-16 and then looks for duplicates and wrong order. Errors are collected and parsing
 * continues, but the result is returned only if none were added. The file functions are
 * independent of the parser and report failure through their return value alone.
 */
#include "StringTableText.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ResourceSymbol.h"

namespace pal::tools {

namespace {

// Decodes UTF-8 into UTF-16; false for malformed input or a 0 character.
bool DecodeUtf8(const std::string& in, std::u16string& out) {
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        std::uint32_t cp;
        size_t extra;
        if (c < 0x80)
            cp = c, extra = 0;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, extra = 3;
        else
            return false;
        // Checked before the loop below reads the following bytes, so a sequence cut off at the
        // end of the text is never read past.
        if (extra > 0 && i + extra >= in.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point for each sequence length, indexed by the number of extra bytes.
        // It rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes require.
        static const std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0) return false;
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, whose top bits 0x3D
            // give D83D and whose low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += extra + 1;
    }
    return true;
}

bool ParseNumber(const std::string& text, std::uint32_t max, std::uint32_t& out, int base = 10) {
    // Eight digits are at most FFFFFFFF in base 16 and 99999999 in base 10, so value cannot
    // overflow before it is compared with max.
    if (text.empty() || text.size() > 8) return false;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    if (value > max) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<StringTableText> ParseStringTableText(const std::string& content, const std::string& fileName,
                                                    std::vector<std::string>& errors) {
    StringTableText result;
    std::map<std::uint32_t, int> lineOf;
    std::map<std::string, std::uint32_t> numberOf;  // by name
    std::optional<std::uint32_t> last;
    // The caller's list may already hold errors, so success means that it did not grow here.
    size_t errorsBefore = errors.size();
    auto error = [&](int line, const std::string& message) {
        errors.push_back(fileName + ":" + std::to_string(line) + ": " + message);
    };

    std::string text = content;
    // The byte-order mark would otherwise become part of the first line and hide a '#', '@' or
    // number there.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // Only the carriage return is removed; trailing blanks belong to the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (line[first] == '@') {
            std::istringstream words(line.substr(first));
            std::string directive, value, more;
            words >> directive >> value >> more;
            std::uint32_t language = 0;
            if (directive != "@language") {
                error(lineNo, "unknown directive \"" + directive + "\"");
            } else if (value.size() != 4 || !ParseNumber(value, 0xFFFF, language, 16) || !more.empty()) {
                error(lineNo, "@language takes a language id of 4 hexadecimal digits, e.g. \"@language 0409\"");
            } else if (result.language) {
                error(lineNo, "a second @language line");
            } else {
                result.language = static_cast<std::uint16_t>(language);
            }
            continue;
        }
        // The first '=' ends the name, so the text may contain more of them: "391 IDS_A=x=y" gives
        // "x=y".
        size_t eq = line.find('=');
        std::uint32_t number = 0;
        std::string numberText, symbol, rest;
        if (eq != std::string::npos) {
            std::istringstream head(line.substr(first, eq - first));
            head >> numberText >> symbol >> rest;
        }
        if (eq == std::string::npos || !ParseNumber(numberText, 0xFFFF, number)) {
            error(lineNo, "expected NUMBER NAME=Text with a number from 0 to 65535");
            continue;
        }
        if (symbol.empty() || !rest.empty()) {
            error(lineNo, "expected NUMBER NAME=Text with the text's name, such as " + numberText + " IDS_NEW_TASK=");
            continue;
        }
        if (std::string why = CheckSymbol(symbol, "STRING"); !why.empty()) {
            error(lineNo, why);
            continue;
        }
        std::string raw = line.substr(eq + 1);
        std::string unescaped;
        bool bad = false;
        // Working on bytes before decoding is sound because every byte of a multi-byte UTF-8
        // character is 0x80 or above and cannot be mistaken for a backslash.
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                unescaped += raw[i];
                continue;
            }
            char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
            if (next == 'n')
                unescaped += '\n';
            else if (next == 't')
                unescaped += '\t';
            else if (next == '\\')
                unescaped += '\\';
            else {
                error(lineNo, next ? std::string("unknown escape \\") + next + " (use \\n, \\t or \\\\)"
                                   : "a lone \\ at the end of the line");
                bad = true;
                break;
            }
            ++i;
        }
        std::u16string decoded;
        if (!bad && !DecodeUtf8(unescaped, decoded)) {
            error(lineNo, "text is not valid UTF-8 (or holds a 0 character)");
            bad = true;
        }
        if (auto seen = lineOf.find(number); seen != lineOf.end()) {
            error(lineNo,
                  "number " + std::to_string(number) + " was already given on line " + std::to_string(seen->second));
            continue;
        }
        if (auto seen = numberOf.find(symbol); seen != numberOf.end()) {
            // The name leads to its number, and the number to the line where both were given.
            error(lineNo, "name " + symbol + " was already given on line " + std::to_string(lineOf[seen->second]));
            continue;
        }
        // An equal number was already caught as a duplicate, so only a smaller one is left to
        // report. The entry is still recorded and becomes the new reference: after 5, 9, 3, 4 only
        // the 3 is reported.
        if (last && number < *last) {
            error(lineNo, "number " + std::to_string(number) + " comes after " + std::to_string(*last) +
                              "; keep the texts sorted by number");
        }
        last = number;
        lineOf[number] = lineNo;
        numberOf[symbol] = number;
        result.symbols[number] = SymbolLine{symbol, lineNo};
        // A line with a bad text keeps its number and name, so later duplicates of them are still
        // found. The two maps then differ, but the error already prevents the result from being
        // returned.
        if (!bad) result.texts[number] = decoded;
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    return result;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    // Inserting an empty file's buffer sets the fail state on out, not on in, so an empty file
    // reads as success with empty content.
    out << in.rdbuf();
    content = out.str();
    return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::string& content) {
    // The temporary file lies beside the target, so the rename stays within one directory. The
    // process id keeps builds running at the same time from writing to the same temporary file.
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Closing flushes the buffered data, so a write that fails only then, as on a full disk,
        // is seen by the check below before the target is replaced.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace pal::tools
