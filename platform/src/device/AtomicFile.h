// Replacing a host file safely: the new content goes to a temporary file next
// to it, is flushed (unless the file is runtime state), and is renamed over
// the old one.
#pragma once

#include <filesystem>
#include <string_view>

namespace pal {

// Flushed: the new content survives a crash of the host itself. Runtime:
// state under the device bus's folder, which lives only as long as the
// processes that use it; every reader still sees the old content or the new
// one whole, without waiting for the disk.
enum class FileDurability { Flushed, Runtime };

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         FileDurability durability = FileDurability::Flushed);

}  // namespace pal
