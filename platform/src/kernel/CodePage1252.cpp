/*
 * Converts one character at a time between bytes and UTF-16 units, with one table serving both
 * directions; outside 0x80..0x9F a byte and its character have the same value.
 */
#include "kernel/CodePage1252.h"

namespace pal {

namespace {

// Bytes 0x80..0x9F.
constexpr WCHAR kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

}  // namespace

WCHAR CodePage1252::ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : static_cast<WCHAR>(byte);
}

bool CodePage1252::FromUnicode(WCHAR c, unsigned char& byte) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<unsigned char>(c);
        return true;
    }
    // The position found gives the byte: 0x20AC is at 0, so it becomes 0x80. U+0080 itself is not
    // in the table and fails.
    for (unsigned i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace pal
