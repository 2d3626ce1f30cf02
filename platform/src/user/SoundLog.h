// The device's sound log: MessageBeep has no loudspeaker to play on, so each
// sound is one JSON line in "sounds.log" at the device root, which
// automation reads ("palvero-device sounds").
//
// Fields: "time" (the device's local time, "YYYY-MM-DDTHH:MM:SS"), "sound"
// (the type's name: MB_OK, MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION,
// MB_ICONASTERISK, "simple" for 0xFFFFFFFF, else the number in hex), "type"
// (the number) and "pid" (the host process).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pal {

struct SoundRecord {
    std::string time;
    std::string sound;
    std::uint32_t type = 0;
    long long pid = 0;
};

std::string SoundName(UINT type);
// Appends to the current device's log; false when it cannot be written.
bool AppendSound(UINT type);
// Oldest first; lines that are not sound records are skipped.
std::vector<SoundRecord> ReadSoundLog(const std::filesystem::path& root);
std::filesystem::path SoundLogFile(const std::filesystem::path& root);

}  // namespace pal
