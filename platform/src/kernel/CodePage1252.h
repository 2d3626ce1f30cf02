// Windows-1252, the device's ANSI code page: Latin-1 with printable
// characters in 0x80..0x9F. Its five unassigned bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the C1 controls of the same value, both ways, as the
// platform's table has them.
#pragma once

#include "platform/types.h"

namespace pal {

class CodePage1252 {
public:
    static WCHAR ToUnicode(unsigned char byte);
    // False when the character has no byte in the code page.
    static bool FromUnicode(WCHAR c, unsigned char& byte);
};

}  // namespace pal
