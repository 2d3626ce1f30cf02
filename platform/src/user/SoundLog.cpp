/*
 * Writes each MessageBeep as a JSON line to the current device's log, and reads such a log back
 * into records. AppendSound and ReadSoundLog agree on the field names and on SoundLogFile for the
 * path, so a change to one side must be made on the other.
 */
#include "user/SoundLog.h"

#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "device/Device.h"
#include "device/DeviceLogFile.h"
#include "platform/user.h"

namespace pal {

std::filesystem::path SoundLogFile(const std::filesystem::path& root) { return root / "sounds.log"; }

std::string SoundName(UINT type) {
    switch (type) {
        case MB_OK: return "MB_OK";
        case MB_ICONHAND: return "MB_ICONHAND";
        case MB_ICONQUESTION: return "MB_ICONQUESTION";
        case MB_ICONEXCLAMATION: return "MB_ICONEXCLAMATION";
        case MB_ICONASTERISK: return "MB_ICONASTERISK";
        case 0xFFFFFFFFu: return "simple";
        default: {
            // Room enough: "0x", up to eight digits and the terminator take 11 characters.
            char text[16];
            std::snprintf(text, sizeof text, "0x%X", type);
            return text;
        }
    }
}

bool AppendSound(UINT type) {
    nlohmann::json line = {{"time", DeviceLocalTimeText()},
                           {"sound", SoundName(type)},
                           {"type", type},
                           {"pid", static_cast<long long>(::getpid())}};
    // dump() escapes line breaks inside strings, so the added newline is the only one and a record
    // stays on one line.
    return AppendToDeviceLog(SoundLogFile(Device::Current().Root()), line.dump() + "\n");
}

std::vector<SoundRecord> ReadSoundLog(const std::filesystem::path& root) {
    std::vector<SoundRecord> records;
    std::istringstream lines(ReadDeviceLog(SoundLogFile(root)));
    std::string line;
    while (std::getline(lines, line)) {
        // The false turns exceptions off; a broken line comes back as discarded and is skipped.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) continue;
        auto sound = json.find("sound");
        auto type = json.find("type");
        // Sound and type are required, and a negative or fractional type drops the line. Time and
        // pid below are optional and keep their defaults.
        if (sound == json.end() || !sound->is_string() || type == json.end() || !type->is_number_unsigned()) continue;
        SoundRecord r;
        r.sound = sound->get<std::string>();
        r.type = type->get<std::uint32_t>();
        if (auto it = json.find("time"); it != json.end() && it->is_string()) r.time = it->get<std::string>();
        if (auto it = json.find("pid"); it != json.end() && it->is_number_integer()) r.pid = it->get<long long>();
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace pal

BOOL MessageBeep(UINT type) { return pal::AppendSound(type) ? TRUE : FALSE; }
