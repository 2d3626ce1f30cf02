// Names of registry keys and values: how they are folded for lookups and how
// a sub-key path is split into names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "runtime/Result.h"

namespace pal {

// Longest key name, in characters (the platform's limit).
constexpr size_t kMaxKeyNameLength = 255;
// Deepest nesting of keys below a root key.
constexpr size_t kMaxKeyDepth = 512;
// Longest value name, in characters.
constexpr size_t kMaxValueNameLength = 16383;

// The name as the registry compares it: each UTF-16 unit replaced by its
// simple (one-to-one) upper-case mapping.
std::u16string FoldRegistryName(std::u16string_view name);

// Splits a sub-key path "A\B\C" into its names. Leading and trailing '\' are
// ignored, so a null or empty path gives no names. ERROR_INVALID_PARAMETER for
// an empty name inside the path ("A\\B"), a name longer than
// kMaxKeyNameLength or a path deeper than kMaxKeyDepth.
Result<std::vector<std::u16string>> SplitKeyPath(const WCHAR* path);

}  // namespace pal
