// Replacing a host file safely: the new content goes to a temporary file next
// to it, is flushed, and is renamed over the old one.
#pragma once

#include <filesystem>
#include <string_view>

namespace pal {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace pal
