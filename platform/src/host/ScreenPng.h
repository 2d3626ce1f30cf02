// Writing a copy of the screen (0x00RRGGBB pixels, rows from the top) as an
// opaque PNG file, for automation's screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pal {

// False when the sizes do not match the pixels or the file cannot be written.
bool WriteScreenPng(int width, int height, const std::vector<std::uint32_t>& pixels, const std::filesystem::path& file);

}  // namespace pal
