// Raster operations on 0x00RRGGBB colours. A ternary raster operation's
// middle byte is the truth table of its result over pattern P (bit 2 of the
// row), source S (bit 1) and destination D (bit 0); a binary one (SetROP2,
// not used here) would be a subset of it.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace pal::gdi {

inline uint8_t RopCode(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
inline bool RopUsesSource(uint8_t code) { return (((code >> 2) ^ code) & 0x33) != 0; }
inline bool RopUsesPattern(uint8_t code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

inline uint32_t ApplyRop(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r;
    switch (code) {
        case 0xCC: r = s; break;         // SRCCOPY
        case 0xF0: r = p; break;         // PATCOPY
        case 0x00: r = 0; break;         // BLACKNESS
        case 0xFF: r = 0xFFFFFF; break;  // WHITENESS
        case 0x55: r = ~d; break;        // DSTINVERT
        case 0x88: r = s & d; break;     // SRCAND
        case 0xEE: r = s | d; break;     // SRCPAINT
        case 0x66: r = s ^ d; break;     // SRCINVERT
        case 0x33: r = ~s; break;        // NOTSRCCOPY
        case 0x5A: r = p ^ d; break;     // PATINVERT
        default:
            r = 0;
            for (int i = 0; i < 8; ++i) {
                if (!((code >> i) & 1)) continue;
                r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
            }
    }
    return r & 0xFFFFFF;
}

}  // namespace pal::gdi
