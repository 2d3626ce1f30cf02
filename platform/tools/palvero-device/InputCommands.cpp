// palvero-device tap, hold, key, text, softkey: the stylus and the keys of
// the program in front.
#include <chrono>
#include <ostream>
#include <thread>

#include "AutomationClient.h"
#include "device/BusPayloadWriter.h"
#include "host/AutomationTopics.h"
#include "host/KeyNames.h"
#include "runtime/Utf.h"

namespace pal::tool {

namespace {

// How long `hold` keeps the stylus down: past the half second of
// tap-and-hold, with room to spare.
constexpr std::chrono::milliseconds kHold{800};

// The whole text must be a number of zero or more: "12px" stops after 2 of 4 characters and is
// refused, as are "-1" and a number too large for an int. The upper limit is left to the program,
// which knows its screen and answers kOutsideScreen. On failure *value is unchanged.
bool ParseCoordinate(const std::string& text, int* value) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        if (used != text.size() || v < 0) return false;
        *value = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Sends one request that answers with a status; prints the failure.
int Send(ToolContext& context, pid_t program, const char* topic, const DeviceBus::Payload& payload) {
    // No reply and a reply with a failed status are told apart, so the user can see whether the
    // process was silent or refused the request. The result is 0 on success, which lets callers
    // write "if (int failed = Send(...)) return failed".
    auto reply = AutomationClient::Ask(program, topic, payload);
    if (!reply) return Fail(context, "process " + std::to_string(program) + " did not answer");
    const std::uint32_t status = AutomationClient::StatusOf(*reply);
    if (status != automation::kOk) return Fail(context, AutomationClient::Describe(status));
    return kExitOk;
}

DeviceBus::Payload Stylus(std::uint32_t action, int x, int y) {
    // The order and widths are part of the request's format: the action as 32 bits, then x and y
    // as 64 bits each.
    return BusPayloadWriter().U32(action).I64(x).I64(y).Take();
}

// Tap and hold differ only in the pause between the two events. The pid option is taken out first,
// so exactly two arguments must remain, and a wrong command line is reported before the device is
// opened.
int RunStylus(ToolContext& context, const char* name, bool hold) {
    std::optional<pid_t> pid;
    if (!AutomationClient::TakePidOption(context, &pid)) return kExitUsage;
    int x = 0, y = 0;
    if (context.args.size() != 2 || !ParseCoordinate(context.args[0], &x) || !ParseCoordinate(context.args[1], &y)) {
        context.err << "usage: palvero-device [--device DIR] " << name << " X Y [--pid PID]\n";
        return kExitUsage;
    }
    if (!AutomationClient::OpenDevice(context)) return kExitFailure;
    auto program = AutomationClient::ChooseProgram(context, pid);
    if (!program) return kExitFailure;
    // When the press is refused, for instance for a point outside the screen, the command ends
    // here and sends no release.
    if (int failed = Send(context, *program, automation::kStylus, Stylus(automation::kStylusDown, x, y))) return failed;
    // The program times the hold by the events' times, so a slow program
    // still sees the hold as it was made.
    if (hold) std::this_thread::sleep_for(kHold);
    // The release goes to the same point as the press, so the pair contains no movement.
    return Send(context, *program, automation::kStylus, Stylus(automation::kStylusUp, x, y));
}

}  // namespace

int RunTap(ToolContext& context) { return RunStylus(context, "tap", false); }

int RunHold(ToolContext& context) { return RunStylus(context, "hold", true); }

int RunKey(ToolContext& context) {
    std::optional<pid_t> pid;
    if (!AutomationClient::TakePidOption(context, &pid)) return kExitUsage;
    // Each option clears the opposite half: --down leaves only the press, --up only the release.
    // Both together leave nothing to send and are a usage error.
    bool press = true, release = true;
    std::vector<std::string> words;
    for (const std::string& a : context.args) {
        if (a == "--down") {
            release = false;
        } else if (a == "--up") {
            press = false;
        } else {
            words.push_back(a);
        }
    }
    if (words.size() != 1 || (!press && !release)) {
        context.err << "usage: palvero-device [--device DIR] key NAME [--down|--up] [--pid PID]\n";
        return kExitUsage;
    }
    // The name is resolved before the device is opened, so a misspelt key gives the usage code
    // even when no program is running.
    auto key = KeyFromName(words[0]);
    if (!key) {
        context.err << "palvero-device: key: unknown key \"" << words[0]
                    << "\" (left, right, up, down, action, softleft, softright, back, talk, end, star, pound, "
                       "space, backspace, a letter or a digit ...)\n";
        return kExitUsage;
    }
    if (!AutomationClient::OpenDevice(context)) return kExitFailure;
    auto program = AutomationClient::ChooseProgram(context, pid);
    if (!program) return kExitFailure;
    if (press) {
        // The fields are the key, 1 for pressed or 0 for released, and the character. The release
        // below sends 0 as its character, so the character travels with the press alone.
        auto payload = BusPayloadWriter().U32(key->virtualKey).U32(1).U32(key->character).Take();
        if (int failed = Send(context, *program, automation::kKey, payload)) return failed;
    }
    // Not reached when the press failed, so a refused press is not followed by a release.
    if (release) {
        auto payload = BusPayloadWriter().U32(key->virtualKey).U32(0).U32(0).Take();
        if (int failed = Send(context, *program, automation::kKey, payload)) return failed;
    }
    return kExitOk;
}

int RunText(ToolContext& context) {
    std::optional<pid_t> pid;
    if (!AutomationClient::TakePidOption(context, &pid)) return kExitUsage;
    // The text must be a single argument, so text with spaces has to be quoted in the shell; an
    // empty string is accepted.
    if (context.args.size() != 1) {
        context.err << "usage: palvero-device [--device DIR] text STRING [--pid PID]\n";
        return kExitUsage;
    }
    if (!AutomationClient::OpenDevice(context)) return kExitFailure;
    auto program = AutomationClient::ChooseProgram(context, pid);
    if (!program) return kExitFailure;
    // The whole string goes out as one request, converted from UTF-8 to UTF-16, and one status
    // answers for it.
    return Send(context, *program, automation::kText, BusPayloadWriter().Wide(FromUtf8(context.args[0])).Take());
}

int RunSoftKey(ToolContext& context) {
    std::optional<pid_t> pid;
    if (!AutomationClient::TakePidOption(context, &pid)) return kExitUsage;
    if (context.args.size() != 1 || (context.args[0] != "left" && context.args[0] != "right")) {
        context.err << "usage: palvero-device [--device DIR] softkey left|right [--pid PID]\n";
        return kExitUsage;
    }
    if (!AutomationClient::OpenDevice(context)) return kExitFailure;
    auto program = AutomationClient::ChooseProgram(context, pid);
    if (!program) return kExitFailure;
    // The argument was checked above, so whatever is not "left" is "right". Whether the menu bar
    // has that soft key is decided by the program, whose kNoSoftKey answer Send prints.
    const std::uint32_t side = context.args[0] == "left" ? 0 : 1;
    return Send(context, *program, automation::kSoftKey, BusPayloadWriter().U32(side).Take());
}

}  // namespace pal::tool
