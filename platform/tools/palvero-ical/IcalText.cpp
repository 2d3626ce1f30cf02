/*
 * Escapes single values and folds finished lines. Escaping has to come first, because folding adds
 * line breaks that escaping would turn into text.
 */
#include "IcalText.h"

namespace pal::ical {

namespace {

constexpr std::size_t kMaxOctets = 75;

// Bytes of the form 10xxxxxx continue a UTF-8 sequence.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string EscapeText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ';': out += "\\;"; break;
            case ',': out += "\\,"; break;
            case '\r':
                // Skips the second half of a CRLF, so the pair gives one "\n" and not two.
                if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
                out += "\\n";
                break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

std::string FoldLine(std::string_view line) {
    std::string out;
    bool first = true;
    while (true) {
        // A continuation's leading space counts towards its 75 octets.
        const std::size_t room = first ? kMaxOctets : kMaxOctets - 1;
        if (!first) out += ' ';
        if (line.size() <= room) {
            out += line;
            out += "\r\n";
            return out;
        }
        // The line is longer than the room here, so line[cut] exists. If a two-byte character
        // fills octets 75 and 76, the cut moves back from 75 to 74.
        std::size_t cut = room;
        while (cut > 0 && IsContinuationByte(line[cut])) --cut;
        if (cut == 0) cut = room;  // not UTF-8: cut where the octets run out
        out += line.substr(0, cut);
        out += "\r\n";
        line.remove_prefix(cut);
        first = false;
    }
}

}  // namespace pal::ical
