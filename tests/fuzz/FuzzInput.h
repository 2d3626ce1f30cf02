// What the program's fuzz targets share: the input's bytes as the UTF-16LE
// text a file or a message would carry, unpaired surrogates and all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Two bytes a character, low byte first; an odd last byte is dropped.
inline std::u16string Utf16Text(const uint8_t* data, size_t size) {
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (static_cast<unsigned>(data[2 * i + 1]) << 8));
    return text;
}

// The text up to its first NUL, as a reader of a terminated text sees it.
inline std::u16string Terminated(std::u16string text) {
    const size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    return text;
}

// A broken promise of the code under test: libFuzzer keeps the input.
[[noreturn]] inline void Fail() { __builtin_trap(); }

}  // namespace fuzz
