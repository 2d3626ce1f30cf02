// Test support: small picture files made in the test, in each format the
// imaging library reads, from a function giving each pixel's colour.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pal::testing {

// 0xAARRGGBB (straight alpha) of the pixel at x, y.
using PixelFunction = std::function<uint32_t(int x, int y)>;

std::vector<uint8_t> MakePng(int width, int height, const PixelFunction& pixel);
// Quality 95: colours come back within a few steps of what they were.
std::vector<uint8_t> MakeJpeg(int width, int height, const PixelFunction& pixel);
// At most 255 colours; pixels with alpha below 128 become the transparent
// colour.
std::vector<uint8_t> MakeGif(int width, int height, const PixelFunction& pixel);
// 24 bits, bottom-up; alpha is dropped.
std::vector<uint8_t> MakeBmp(int width, int height, const PixelFunction& pixel);

// The left half one colour, the right half another.
PixelFunction TwoHalves(int width, uint32_t left, uint32_t right);

}  // namespace pal::testing
