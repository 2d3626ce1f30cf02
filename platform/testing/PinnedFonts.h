// Text drawn the same on every machine, so that pictures of it can be
// compared pixel for pixel: the layer's faces come only from the files of
// fonts-dejavu-core, which the build installs, and no other installed font
// and no host or user fontconfig setting (substitutions, hinting,
// antialiasing) takes part. The antialiasing and hinting are the layer's own,
// from each font's quality; the few rendering choices it leaves open are
// fixed here.
#pragma once

#include <filesystem>
#include <string>

namespace pal::testing {

// Makes this process's fontconfig configuration one of our own that sees only
// those files. Runs once per process, and must run before the first text is
// laid out, as the text engine keeps the fonts it found first: TempDevice
// calls it before it opens the device. Throws std::runtime_error when the
// font files are not installed.
void PinFonts();

// For a program the test starts (ChildProcess): "FONTCONFIG_FILE=<file>",
// naming the same configuration written into `folder`.
std::string PinnedFontsEnvironment(const std::filesystem::path& folder);

}  // namespace pal::testing
