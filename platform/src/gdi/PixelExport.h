// Reading a bitmap's pixels out, for tests and automation: as colours, or
// written to a PNG file.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/gdi.h"

namespace pal::gdi {

// The bitmap's pixels as COLORREFs, row by row from the top; empty for a
// handle that is not a bitmap.
std::vector<COLORREF> ReadPixels(HBITMAP bitmap, int* width = nullptr, int* height = nullptr);
// The bitmap, or the bitmap selected into a memory DC, as an opaque PNG.
bool WritePng(HBITMAP bitmap, const std::filesystem::path& file);
bool WritePng(HDC memoryDc, const std::filesystem::path& file);

}  // namespace pal::gdi
