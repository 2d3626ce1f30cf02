/*
 * Builds a LOGFONTW from a few values, starting from a zeroed structure.
 */
#include "LogFont.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace pal::testing {

LOGFONTW LogFontOf(const char16_t* face, LONG height, LONG weight, BYTE quality, bool italic) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfQuality = quality;
    const size_t n = std::char_traits<char16_t>::length(face);
    // At most LF_FACESIZE - 1 characters are copied, so the zeroed field keeps its terminator.
    std::memcpy(lf.lfFaceName, face, std::min<size_t>(n, LF_FACESIZE - 1) * sizeof(char16_t));
    return lf;
}

}  // namespace pal::testing
