/*
 * Compiles the text of a dialog template into the bytes of a DLGTEMPLATE without controls.
 * CompileDialogTemplateText gathers accepted values in Fields, where an unset optional means no
 * usable line was seen, and keeps going after an error so that later lines are checked too. Encode
 * runs only when no error was added, which lets it dereference the required fields unchecked. The
 * Put functions append to one string, so the order of the calls is the layout.
 */
#include "DialogTemplateText.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace pal::tools {
namespace {

constexpr std::uint32_t kSetFontStyle = 0x40;

struct Fields {
    std::optional<std::uint32_t> style;
    std::uint32_t exStyle = 0;
    std::optional<std::vector<long>> rect;
    std::optional<std::uint16_t> pointSize;
    std::string face;
    std::string caption;
};

// Takes the whole word or nothing, and writes value only on success. Only a 0x prefix selects base
// 16, so 010 is ten, not octal. A number too large for strtoll comes back clamped and fails the
// range check.
bool ParseNumber(const std::string& word, long min, long max, long& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const long long parsed = std::strtoll(word.c_str(), &end, hex ? 16 : 10);
    if (end == nullptr || *end != '\0' || parsed < min || parsed > max) return false;
    value = static_cast<long>(parsed);
    return true;
}

bool IsPrintableAscii(const std::string& text) {
    // Bytes from 0x80 up fail either way: negative where char is signed, above 0x7E where it is
    // not.
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first: 0x90C00048 becomes 48 00 C0 90.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Widening a byte to a UTF-16 unit is right only for ASCII, so callers check the text first. An
// empty text still writes its closing zero.
void PutText(std::string& out, const std::string& ascii) {
    for (char c : ascii) Put16(out, static_cast<unsigned char>(c));
    Put16(out, 0);
}

std::string Encode(const Fields& fields) {
    std::string out;
    Put32(out, *fields.style);
    Put32(out, fields.exStyle);
    Put16(out, 0);  // no controls
    // The mask keeps the low 16 bits of a negative coordinate: -1 is written as FF FF.
    for (long value : *fields.rect) Put16(out, static_cast<std::uint32_t>(value) & 0xFFFF);
    Put16(out, 0);  // no menu
    Put16(out, 0);  // the dialog class
    PutText(out, fields.caption);
    if (fields.pointSize) {
        Put16(out, *fields.pointSize);
        PutText(out, fields.face);
    }
    return out;
}

}  // namespace

std::optional<std::string> CompileDialogTemplateText(const std::string& content, const std::string& fileName,
                                                     std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    Fields fields;
    std::vector<std::string> seen;
    std::istringstream lines(content);
    std::string raw;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + message);
    };
    while (std::getline(lines, raw)) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t gap = line.find_first_of(" \t");
        const std::string key = line.substr(0, gap);
        const std::string rest = gap == std::string::npos ? std::string() : Trim(line.substr(gap));
        bool repeated = false;
        for (const std::string& earlier : seen) repeated = repeated || earlier == key;
        if (repeated) {
            fail(key + " is given twice");
            continue;
        }
        // Recorded before the value is checked, so a second STYLE line counts as a repeat even if
        // the first was rejected.
        seen.push_back(key);
        std::istringstream words(rest);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        long value = 0;
        if (key == "STYLE" || key == "EXSTYLE") {
            if (parts.size() != 1 || !ParseNumber(parts[0], 0, 0xFFFFFFFFL, value)) {
                fail(key + " takes one number");
                continue;
            }
            if (key == "STYLE")
                fields.style = static_cast<std::uint32_t>(value);
            else
                fields.exStyle = static_cast<std::uint32_t>(value);
        } else if (key == "RECT") {
            std::vector<long> rect;
            for (const std::string& part : parts)
                if (ParseNumber(part, -32768, 32767, value)) rect.push_back(value);
            // Both counts are needed: "0 0 x 80 89" yields four numbers from five words and must
            // still fail.
            if (parts.size() != 4 || rect.size() != 4) {
                fail("RECT takes x, y, width and height (dialog units)");
                continue;
            }
            fields.rect = rect;
        } else if (key == "FONT") {
            if (parts.size() < 2 || !ParseNumber(parts[0], 1, 0xFFFF, value)) {
                fail("FONT takes a point size and a face");
                continue;
            }
            // Cut from rest, not rebuilt from parts, to keep the blanks inside the face: "8 MS
            // Shell Dlg" gives "MS Shell Dlg".
            fields.face = Trim(rest.substr(parts[0].size()));
            if (!IsPrintableAscii(fields.face)) {
                fail("the face is not printable ASCII");
                continue;
            }
            fields.pointSize = static_cast<std::uint16_t>(value);
        } else if (key == "CAPTION") {
            if (!IsPrintableAscii(rest)) {
                fail("the caption is not printable ASCII");
                continue;
            }
            fields.caption = rest;
        } else {
            fail("unknown field " + key);
        }
    }
    lineNumber = 0;
    if (!fields.style) fail("STYLE is missing");
    if (!fields.rect) fail("RECT is missing");
    if (fields.style && ((*fields.style & kSetFontStyle) != 0) != fields.pointSize.has_value())
        fail("FONT is given exactly when the style holds DS_SETFONT (0x40)");
    if (errors.size() != errorsBefore) return std::nullopt;
    return Encode(fields);
}

}  // namespace pal::tools
