/*
 * Fills in a bitmap header for tests and leaves the colour table for the caller.
 */
#include "DibInfo.h"

namespace pal::testing {

DibInfo MakeInfo(int width, int height, int bitCount, DWORD compression) {
    // The braces zero every field not set below, including the whole colour table.
    DibInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitCount);
    info.header.biCompression = compression;
    return info;
}

}  // namespace pal::testing
