// The device's launch log: one JSON object per line in "launches.log" at the
// device root, one line per program the device was asked to start (the
// browser and cab installer stand-ins, and the phone's calls). Lines are
// appended under an exclusive lock on the file, so the processes of a device
// never interleave them; `palvero-device launches` and automation read it.
//
// Fields: "time" (the device's local time, "YYYY-MM-DDTHH:MM:SS"), "program"
// (a device path such as "\windows\iexplore.exe"), "arguments", "action"
// (what the stand-in did, one of the kLaunch... words below) and "pid" (the
// host process that asked).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pal {

// Actions of the stand-ins.
constexpr const char* kLaunchOpenedOnHost = "opened-on-host";  // handed to the host's browser
constexpr const char* kLaunchRecorded = "recorded";            // only written here
constexpr const char* kLaunchInstall = "install";              // the cab installer's package exists
constexpr const char* kLaunchPackageMissing = "package-missing";
constexpr const char* kLaunchDialled = "dialled";                  // the phone placed a call
constexpr const char* kLaunchQueuedInOutbox = "queued-in-outbox";  // the mail program wrote a message

struct LaunchRecord {
    std::string time;       // filled by AppendLaunch when empty
    std::string program;    // UTF-8
    std::string arguments;  // UTF-8
    std::string action;
    long long pid = 0;  // filled by AppendLaunch
};

// Appends to the current device's log. False when the file cannot be written.
bool AppendLaunch(LaunchRecord record);

// The launches recorded in the log of the device at `root`, oldest first.
// Lines that are not launch records (a line cut short by a crash) are
// skipped. An absent log is an empty one.
std::vector<LaunchRecord> ReadLaunchLog(const std::filesystem::path& root);

// Host path of the log of the device at `root`.
std::filesystem::path LaunchLogFile(const std::filesystem::path& root);

}  // namespace pal
