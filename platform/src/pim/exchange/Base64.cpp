/*
 * Turns bytes into base64 text and back, three bytes to four digits through one 24-bit number. The
 * decoder is strict about digits and padding and gives no partial result.
 */
#include "pim/exchange/Base64.h"

namespace pal::pim {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Absent bytes count as zero and their digits become '='. The single byte 0x4D gives n =
        // 0x4D0000 and the text TQ==.
        const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(const std::string& text) {
    std::vector<int> values;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding) return std::nullopt;  // data after the padding
        const int v = ValueOf(c);
        if (v < 0) return std::nullopt;
        values.push_back(v);
    }
    // Digits and padding together must fill groups of four, so text with its padding left off is
    // refused. Empty text decodes to no bytes.
    if ((values.size() + padding) % 4 != 0 || padding > 2 || values.size() % 4 == 1) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(values.size() * 3 / 4);
    for (std::size_t i = 0; i < values.size(); i += 4) {
        std::uint32_t n = 0;
        const std::size_t chunk = std::min<std::size_t>(4, values.size() - i);
        // A short last group is filled with zero digits to keep the bytes in place: TQ== has the
        // digits 19 and 16, so n is 0x4D0000 and one byte comes out.
        for (std::size_t j = 0; j < 4; ++j) n = (n << 6) | (j < chunk ? static_cast<std::uint32_t>(values[i + j]) : 0);
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (chunk > 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (chunk > 3) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace pal::pim
