/*
 * Writes program launches to a log as JSON lines and reads them back. AppendLaunch fills in a
 * missing time and process id, then appends one line to the current device's log. ReadLaunchLog
 * takes any device root and is lenient, passing over lines it cannot use.
 */
#include "kernel/LaunchLog.h"

#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "device/Device.h"
#include "device/DeviceLogFile.h"

namespace pal {

std::filesystem::path LaunchLogFile(const std::filesystem::path& root) { return root / "launches.log"; }

bool AppendLaunch(LaunchRecord record) {
    if (record.time.empty()) record.time = DeviceLocalTimeText();
    if (record.pid == 0) record.pid = ::getpid();
    nlohmann::json line = {{"time", record.time},
                           {"program", record.program},
                           {"arguments", record.arguments},
                           {"action", record.action},
                           {"pid", record.pid}};
    // Invalid UTF-8 is replaced rather than refused: the log must not lose a
    // launch because of one bad character.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // An indent of -1 keeps the object on one line, and JSON escapes line breaks inside strings,
    // so each record ends at its only newline.
    return AppendToDeviceLog(LaunchLogFile(Device::Current().Root()), text);
}

std::vector<LaunchRecord> ReadLaunchLog(const std::filesystem::path& root) {
    std::vector<LaunchRecord> records;
    const std::string content = ReadDeviceLog(LaunchLogFile(root));
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions turned off, a malformed line yields a discarded value instead of ending
        // the whole read.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) continue;
        LaunchRecord r;
        auto text = [&](const char* key) {
            auto it = json.find(key);
            // A missing field or one that is not a string reads as empty.
            return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        r.time = text("time");
        r.program = text("program");
        r.arguments = text("arguments");
        r.action = text("action");
        if (auto it = json.find("pid"); it != json.end() && it->is_number_integer()) r.pid = it->get<long long>();
        // The program is the one required field; a record without it is dropped, while a missing
        // pid just stays 0.
        if (r.program.empty()) continue;
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace pal
