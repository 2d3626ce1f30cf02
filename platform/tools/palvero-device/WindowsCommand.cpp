// palvero-device windows [--json]: the window tree of every process of the
// device.
#include <cinttypes>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "AutomationClient.h"
#include "device/BusPayloadReader.h"
#include "host/AutomationTopics.h"
#include "runtime/Utf.h"

namespace pal::tool {

namespace {

struct WindowEntry {
    std::uint64_t handle = 0;
    std::uint32_t process = 0;
    std::uint32_t thread = 0;
    std::string className;
    std::string text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int64_t id = 0;
    std::uint32_t flags = 0;
    std::uint64_t parent = 0;
    std::uint64_t owner = 0;
    std::int64_t rect[4] = {};
};

bool ReadWindows(const DeviceBus::Payload& payload, std::vector<WindowEntry>* out) {
    BusPayloadReader in(payload);
    std::uint32_t count = 0;
    if (!in.U32(&count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        WindowEntry w;
        std::u16string className, text;
        if (!in.U64(&w.handle) || !in.U32(&w.process) || !in.U32(&w.thread) || !in.Wide(&className) ||
            !in.Wide(&text) || !in.U32(&w.style) || !in.U32(&w.exStyle) || !in.I64(&w.id) || !in.U32(&w.flags) ||
            !in.U64(&w.parent) || !in.U64(&w.owner) || !in.I64(&w.rect[0]) || !in.I64(&w.rect[1]) ||
            !in.I64(&w.rect[2]) || !in.I64(&w.rect[3]))
            return false;
        w.className = ToUtf8(className);
        w.text = ToUtf8(text);
        out->push_back(std::move(w));
    }
    return in.Finished();
}

std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

nlohmann::json ToJson(const WindowEntry& w, const std::multimap<std::uint64_t, const WindowEntry*>& children) {
    nlohmann::json kids = nlohmann::json::array();
    auto range = children.equal_range(w.handle);
    for (auto it = range.first; it != range.second; ++it) kids.push_back(ToJson(*it->second, children));
    return {{"handle", Hex(w.handle)},
            {"process", w.process},
            {"thread", w.thread},
            {"class", w.className},
            {"text", w.text},
            {"rect", {w.rect[0], w.rect[1], w.rect[2], w.rect[3]}},
            {"visible", (w.flags & automation::kWindowVisible) != 0},
            {"enabled", (w.flags & automation::kWindowEnabled) != 0},
            {"focus", (w.flags & automation::kWindowFocused) != 0},
            {"checked", (w.flags & automation::kWindowChecked) != 0},
            {"style", Hex(w.style)},
            {"exStyle", Hex(w.exStyle)},
            {"id", w.id},
            {"owner", w.owner ? nlohmann::json(Hex(w.owner)) : nlohmann::json(nullptr)},
            {"children", kids}};
}

// A window's text on one line: line breaks and tabs written as \n, \r, \t.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        switch (c) {
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            case '\t': line += "\\t"; break;
            default: line += c; break;
        }
    }
    return line;
}

void PrintTree(std::ostream& out, const WindowEntry& w,
               const std::multimap<std::uint64_t, const WindowEntry*>& children, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << Hex(w.handle) << " " << w.className << " \""
        << OneLine(w.text) << "\" (" << w.rect[0] << "," << w.rect[1] << ")-(" << w.rect[2] << "," << w.rect[3] << ")"
        << ((w.flags & automation::kWindowVisible) ? " visible" : " hidden")
        << ((w.flags & automation::kWindowEnabled) ? " enabled" : " disabled")
        << ((w.flags & automation::kWindowFocused) ? " focus" : "")
        << ((w.flags & automation::kWindowChecked) ? " checked" : "");
    if (w.owner) out << " owner " << Hex(w.owner);
    out << "\n";
    auto range = children.equal_range(w.handle);
    for (auto it = range.first; it != range.second; ++it) PrintTree(out, *it->second, children, depth + 1);
}

}  // namespace

int RunWindows(ToolContext& context) {
    bool json = false;
    for (const std::string& a : context.args) {
        if (a == "--json") {
            json = true;
        } else {
            context.err << "usage: palvero-device [--device DIR] windows [--json]\n";
            return kExitUsage;
        }
    }
    if (!AutomationClient::OpenDevice(context)) return kExitFailure;
    const auto replies = AutomationClient::AskAll(automation::kWindows);
    if (replies.empty()) return Fail(context, "no program is running on the device at " + context.root.string());
    nlohmann::json processes = nlohmann::json::array();
    for (const auto& reply : replies) {
        std::vector<WindowEntry> windows;
        if (!ReadWindows(reply.payload, &windows)) {
            context.err << "palvero-device: process " << reply.pid << " sent a broken window list\n";
            continue;
        }
        // Parents come before their children, topmost first.
        std::multimap<std::uint64_t, const WindowEntry*> children;
        std::vector<const WindowEntry*> tops;
        for (const WindowEntry& w : windows) {
            if (w.parent) {
                children.emplace(w.parent, &w);
            } else {
                tops.push_back(&w);
            }
        }
        if (json) {
            nlohmann::json list = nlohmann::json::array();
            for (const WindowEntry* w : tops) list.push_back(ToJson(*w, children));
            processes.push_back({{"pid", reply.pid}, {"windows", list}});
        } else {
            context.out << "process " << reply.pid << "\n";
            for (const WindowEntry* w : tops) PrintTree(context.out, *w, children, 0);
        }
    }
    if (json) context.out << nlohmann::json{{"processes", processes}}.dump(2) << "\n";
    return kExitOk;
}

}  // namespace pal::tool
