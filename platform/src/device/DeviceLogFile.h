// The device's log files (the launch log, the sound log): lines appended
// under an exclusive lock on the file and read under a shared one, so that
// the processes of a device never interleave or tear them.
#pragma once

#include <filesystem>
#include <string>

namespace pal {

// Appends `text` (whole lines). False when the file cannot be written.
bool AppendToDeviceLog(const std::filesystem::path& file, const std::string& text);
// The whole file; empty when it does not exist.
std::string ReadDeviceLog(const std::filesystem::path& file);
// The device's local time now, "YYYY-MM-DDTHH:MM:SS".
std::string DeviceLocalTimeText();

}  // namespace pal
