// palvero-device msgbox [--answer BUTTON] [--json]: reads the message box in
// front, and answers it.
#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "AutomationClient.h"
#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"
#include "host/AutomationTopics.h"
#include "platform/user.h"
#include "runtime/Utf.h"
#include "user/ForegroundRecord.h"
#include "user/OpenMessageBoxes.h"
#include "user/WindowHandle.h"

namespace pal::tool {

namespace {

struct BoxEntry {
    pid_t pid = 0;
    std::uint64_t box = 0;
    std::string caption;
    std::string text;
    std::uint32_t type = 0;
    std::vector<int> buttons;
};

// Appends the boxes of one process to out, stamping each with pid because the payload does not
// carry it. Returns false when a read falls short, when a box claims more than 8 buttons, or when
// data is left over. Boxes completed before such a failure stay in out.
bool ReadBoxes(pid_t pid, const DeviceBus::Payload& payload, std::vector<BoxEntry>* out) {
    BusPayloadReader in(payload);
    std::uint32_t count = 0;
    if (!in.U32(&count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        BoxEntry box;
        box.pid = pid;
        std::u16string caption, text;
        std::uint32_t buttons = 0;
        // The || chain stops at the first failed read and fixes the order of the fields: handle,
        // caption, text, type, button count. The count is checked before the loop below relies on
        // it.
        if (!in.U64(&box.box) || !in.Wide(&caption) || !in.Wide(&text) || !in.U32(&box.type) || !in.U32(&buttons) ||
            buttons > 8)
            return false;
        for (std::uint32_t b = 0; b < buttons; ++b) {
            std::uint32_t result = 0;
            if (!in.U32(&result)) return false;
            box.buttons.push_back(static_cast<int>(result));
        }
        box.caption = ToUtf8(caption);
        box.text = ToUtf8(text);
        out->push_back(std::move(box));
    }
    return in.Finished();
}

// The mask keeps the icon bits and drops the rest of the type. For example 0x31, OK and Cancel
// with an exclamation mark, masks to 0x30 and gives "exclamation".
const char* IconName(std::uint32_t type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: return "hand";
        case MB_ICONQUESTION: return "question";
        case MB_ICONEXCLAMATION: return "exclamation";
        case MB_ICONASTERISK: return "asterisk";
        default: return "none";
    }
}

// Serves both the plain output and the refusal of a button the box lacks, so the user sees the
// same names in both. A box without buttons gives an empty string.
std::string ButtonList(const BoxEntry& box) {
    std::string list;
    for (int result : box.buttons) {
        if (!list.empty()) list += ", ";
        list += MessageBoxButtonName(result);
    }
    return list;
}

}  // namespace

int RunMessageBox(ToolContext& context) {
    bool json = false;
    std::string answer;
    auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--answer" && i + 1 < args.size()) {
            // Takes the value and steps over it. An --answer at the very end has no value and
            // falls through to the usage text; an empty value means the box is read but not
            // answered.
            answer = args[++i];
        } else {
            context.err << "usage: palvero-device [--device DIR] msgbox [--answer BUTTON] [--json]\n";
            return kExitUsage;
        }
    }
    if (!AutomationClient::OpenDevice(context)) return kExitFailure;
    const auto replies = AutomationClient::AskAll(automation::kMessageBoxes);
    // Silence from every process and replies without a box are separate failures, so the user can
    // tell a stopped device from one with nothing to answer.
    if (replies.empty()) return Fail(context, "no program is running on the device at " + context.root.string());
    std::vector<BoxEntry> boxes;
    for (const auto& reply : replies) {
        // One broken list is reported but does not end the command, since the box in front may
        // belong to another process.
        if (!ReadBoxes(reply.pid, reply.payload, &boxes)) {
            context.err << "palvero-device: process " << reply.pid << " sent a broken list of message boxes\n";
        }
    }
    if (boxes.empty()) return Fail(context, "no message box is open");
    // The box in front: the newest of the process in front, else the newest.
    const BoxEntry* box = &boxes.back();
    // The loop has no break, so the last match wins. With boxes of processes 10, 20, 10 and
    // process 10 in front, the third is chosen. Without a match the choice made above stands. The
    // pointer leads into boxes, which must not grow from here on.
    if (auto front = SplitWindowHandle(ForegroundRecord::Read())) {
        for (const BoxEntry& b : boxes) {
            if (b.pid == static_cast<pid_t>(front->pid)) box = &b;
        }
    }
    if (!answer.empty()) {
        const int result = MessageBoxButtonFromName(answer);
        // A button the box does not offer is refused here, before anything is sent to its process.
        if (std::find(box->buttons.begin(), box->buttons.end(), result) == box->buttons.end())
            return Fail(context, "the message box has no \"" + answer + "\" button (it has " + ButtonList(*box) + ")");
        // The request carries the handle of the box as well as the result, so it names the box
        // that was read and not just its process.
        auto reply =
            AutomationClient::Ask(box->pid, automation::kAnswerMessageBox,
                                  BusPayloadWriter().U64(box->box).U32(static_cast<std::uint32_t>(result)).Take());
        if (!reply) return Fail(context, "process " + std::to_string(box->pid) + " did not answer");
        const std::uint32_t status = AutomationClient::StatusOf(*reply);
        if (status != automation::kOk) return Fail(context, AutomationClient::Describe(status));
    }
    // Printing comes after the answer but uses the entry read earlier, so the output describes the
    // box as it was before it was answered.
    if (json) {
        nlohmann::json buttons = nlohmann::json::array();
        for (int result : box->buttons) buttons.push_back(MessageBoxButtonName(result));
        // Room for "0x", 16 hexadecimal digits and the final zero, 19 characters in all.
        char handle[24];
        std::snprintf(handle, sizeof handle, "0x%" PRIx64, box->box);
        context.out << nlohmann::json{{"pid", box->pid},
                                      {"window", handle},
                                      {"caption", box->caption},
                                      {"text", box->text},
                                      {"icon", IconName(box->type)},
                                      {"buttons", buttons}}
                           .dump(2)
                    << "\n";
    } else {
        context.out << "caption: " << box->caption << "\n"
                    << "text: " << box->text << "\n"
                    << "icon: " << IconName(box->type) << "\n"
                    << "buttons: " << ButtonList(*box) << "\n";
    }
    return kExitOk;
}

}  // namespace pal::tool
