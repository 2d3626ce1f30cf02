// How the device tool talks to the programs running on the device: the
// automation requests of host/AutomationTopics.h, over the device's bus.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "DeviceTool.h"
#include "device/DeviceBus.h"

namespace pal::tool {

class AutomationClient {
public:
    // Opens the device of `context` as this process's device; prints why
    // and returns false when there is none.
    static bool OpenDevice(ToolContext& context);

    struct Reply {
        pid_t pid;
        DeviceBus::Payload payload;
    };
    // Sends `topic` to every process of the device that answers automation
    // (this tool excluded), by pid.
    static std::vector<Reply> AskAll(const std::string& topic, const DeviceBus::Payload& payload = {});
    // Sends `topic` to one process; nothing when it does not answer.
    static std::optional<DeviceBus::Payload> Ask(pid_t pid, const std::string& topic,
                                                 const DeviceBus::Payload& payload = {});

    // Takes "--pid PID" out of the command's arguments; false (message
    // printed) when it is malformed.
    static bool TakePidOption(ToolContext& context, std::optional<pid_t>* pid);
    // The process that input and screenshots go to: the one given, else the
    // one whose window is in front on the device, else the only (or first)
    // process that answers. Prints why and returns nothing when there is none.
    static std::optional<pid_t> ChooseProgram(ToolContext& context, std::optional<pid_t> pid);
    // The status of a one-word reply; kBadRequest for a malformed one.
    static std::uint32_t StatusOf(const DeviceBus::Payload& payload);
    // A message for a failed status.
    static std::string Describe(std::uint32_t status);
};

}  // namespace pal::tool
