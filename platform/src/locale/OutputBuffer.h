// The platform's convention for returning text into a caller's buffer.
#pragma once

#include <string_view>

#include "platform/kernel.h"

namespace pal {

// Copies `text` and a terminator into `out` and returns the characters
// written with the terminator; with `outMax` 0 returns the size needed. 0
// with ERROR_INSUFFICIENT_BUFFER when it does not fit, or
// ERROR_INVALID_PARAMETER for a negative size or a missing buffer.
inline int CopyTerminated(std::u16string_view text, WCHAR* out, int outMax) {
    const int needed = static_cast<int>(text.size()) + 1;
    if (outMax < 0 || (outMax > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (outMax == 0) return needed;
    if (outMax < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(out, text.size());
    out[text.size()] = 0;
    return needed;
}

}  // namespace pal
