/*
 * Finds the programs running on the device and carries automation requests to them over the bus. A
 * command first opens the device, because the bus calls here go through this process's own
 * DeviceBus instance, then picks a target with ChooseProgram and talks to it with Ask.
 * ChooseProgram itself relies on AskAll: a process counts as a program when it answers the idle
 * request with an Ok status. Replies come back as raw payloads, which StatusOf reduces to one
 * number and Describe turns into a message.
 */
#include "AutomationClient.h"

#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <system_error>

#include "device/BusPayloadReader.h"
#include "device/Device.h"
#include "host/AutomationTopics.h"
#include "user/ForegroundRecord.h"
#include "user/WindowHandle.h"

namespace pal::tool {

namespace {

// Long enough for a screenshot of the largest screen from a busy process.
constexpr std::chrono::milliseconds kTimeout{5000};

}  // namespace

bool AutomationClient::OpenDevice(ToolContext& context) {
    std::error_code ec;
    // A folder counts as a device when it holds profile.ini. The check comes before Device::Open
    // so that a wrong folder ends in a message that points to "init".
    if (!std::filesystem::exists(context.root / "profile.ini", ec)) {
        Fail(context, context.root.string() + " holds no device (make one with \"init\")");
        return false;
    }
    Device::Open(context.root);
    return true;
}

std::vector<AutomationClient::Reply> AutomationClient::AskAll(const std::string& topic,
                                                              const DeviceBus::Payload& payload) {
    std::vector<Reply> replies;
    for (auto& [pid, reply] : DeviceBus::Instance().Broadcast(topic, payload, kTimeout)) {
        // Other tools listen on the bus too, without answering automation.
        if (reply.status == BusStatus::Ok) replies.push_back({pid, std::move(reply.payload)});
    }
    // Sorting by pid makes the result independent of the order in which replies were collected;
    // ChooseProgram's fallback to the first entry depends on it.
    std::sort(replies.begin(), replies.end(), [](const Reply& a, const Reply& b) { return a.pid < b.pid; });
    return replies;
}

std::optional<DeviceBus::Payload> AutomationClient::Ask(pid_t pid, const std::string& topic,
                                                        const DeviceBus::Payload& payload) {
    BusReply reply = DeviceBus::Instance().Send(pid, topic, payload, kTimeout);
    if (reply.status != BusStatus::Ok) return std::nullopt;
    return std::move(reply.payload);
}

bool AutomationClient::TakePidOption(ToolContext& context, std::optional<pid_t>* pid) {
    auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--pid") continue;
        // Runs before args[i + 1] is read below, so a trailing "--pid" gets a message.
        if (i + 1 >= args.size()) {
            Fail(context, "--pid needs a process id");
            return false;
        }
        try {
            std::size_t used = 0;
            const long value = std::stol(args[i + 1], &used);
            // std::stol stops at the first character that is no digit, so "12ab" gives 12 with
            // used = 2 against a length of 4 and is refused. Text without digits and numbers too
            // large for a long throw by themselves and end in the same handler.
            if (used != args[i + 1].size() || value <= 0) throw std::invalid_argument("pid");
            *pid = static_cast<pid_t>(value);
        } catch (const std::exception&) {
            Fail(context, "--pid needs a process id, not \"" + args[i + 1] + "\"");
            return false;
        }
        // Removes the option and its value together, so the callers can count what is left as
        // their own arguments: "10 20 --pid 7" becomes "10 20". Returning at once also keeps the
        // loop from using i after the erase.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

std::optional<pid_t> AutomationClient::ChooseProgram(ToolContext& context, std::optional<pid_t> pid) {
    const std::vector<Reply> programs = AskAll(automation::kIdle);
    if (programs.empty()) {
        Fail(context, "no program is running on the device at " + context.root.string());
        return std::nullopt;
    }
    auto answers = [&](pid_t p) {
        return std::any_of(programs.begin(), programs.end(), [p](const Reply& r) { return r.pid == p; });
    };
    if (pid) {
        // A given pid is not replaced by another program when it does not answer; the caller gets
        // the failure instead.
        if (answers(*pid)) return pid;
        Fail(context, "process " + std::to_string(*pid) + " is no program running on the device");
        return std::nullopt;
    }
    // The foreground record may name a process that has since ended, so its pid is used only when
    // that process is among those that just answered.
    if (auto parts = SplitWindowHandle(ForegroundRecord::Read())) {
        const pid_t front = static_cast<pid_t>(parts->pid);
        if (answers(front)) return front;
    }
    // The list is not empty here, and its first entry has the lowest pid, so repeated calls pick
    // the same program while the same ones are running.
    return programs.front().pid;
}

std::uint32_t AutomationClient::StatusOf(const DeviceBus::Payload& payload) {
    BusPayloadReader in(payload);
    std::uint32_t status = automation::kBadRequest;
    // Finished() rejects a payload with bytes left after the number, so a longer reply is not
    // mistaken for a status.
    if (!in.U32(&status) || !in.Finished()) return automation::kBadRequest;
    return status;
}

std::string AutomationClient::Describe(std::uint32_t status) {
    switch (status) {
        case automation::kOk: return "done";
        case automation::kNoTouchScreen: return "the device has no touch screen (a Smartphone)";
        case automation::kOutsideScreen: return "the point is outside the screen";
        case automation::kNoSoftKey: return "there is no such soft key on the menu bar";
        case automation::kNoSuchBox: return "no such message box or button";
        default: return "the program did not understand the request";
    }
}

}  // namespace pal::tool
