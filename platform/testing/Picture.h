// A picture a test compares: what a bitmap holds, what a part of the screen
// shows, or a PNG file, as opaque 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/gdi.h"

namespace pal::testing {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows from the top

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Picture&) const = default;
};

// The whole bitmap, which must not be selected into a DC.
Picture PictureOfBitmap(HBITMAP bitmap);
// The screen's pixels in `area` (screen coordinates, clipped to the screen),
// as the host would show them.
Picture PictureOfScreen(const RECT& area);

// Nothing when the file cannot be read as a PNG. Transparency is dropped:
// pictures compared here are opaque.
std::optional<Picture> ReadPng(const std::filesystem::path& file);
bool WritePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace pal::testing
