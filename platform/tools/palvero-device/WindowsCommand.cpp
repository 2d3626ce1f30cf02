// palvero-device windows [--json]: the window tree of every process of the
// device, with the rows of each list view and the automation properties a
// program gave its windows.
#include <algorithm>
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

// One window as its process reported it. The handle is the key that ties it to its children, its
// list view and its properties. A parent of 0 makes it a root of the printed tree, while the owner
// is only shown and does not affect nesting.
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

// Appends windows in payload order, which later becomes the order of siblings in the output. A
// short read or leftover data returns false, and RunWindows then drops the whole process.
bool ReadWindows(const DeviceBus::Payload& payload, std::vector<WindowEntry>* out) {
    BusPayloadReader in(payload);
    std::uint32_t count = 0;
    if (!in.U32(&count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        WindowEntry w;
        std::u16string className, text;
        // The fields have no tags, so the order of these reads is the format. It must change
        // together with the sender's.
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

// What a list view shows, by its window.
struct ListViewEntry {
    // The number of items the list reports, which can exceed the rows sent along with it.
    std::uint32_t count = 0;
    std::int64_t top = 0;
    // The default of -1 matches no row index, so no row is marked as focused.
    std::int64_t focused = -1;
    // Item indexes, not positions in rows; they may lie beyond the rows that were sent.
    std::vector<std::int64_t> selected;
    std::vector<std::string> rows;
};
using ListViews = std::map<std::uint64_t, ListViewEntry>;

// Fills the map by window handle. A list is stored only once all its parts were read, and a
// repeated handle replaces the earlier entry. Lists stored before a failure remain.
bool ReadListViews(const DeviceBus::Payload& payload, ListViews* out) {
    BusPayloadReader in(payload);
    std::uint32_t lists = 0;
    if (!in.U32(&lists)) return false;
    for (std::uint32_t i = 0; i < lists; ++i) {
        std::uint64_t handle = 0;
        ListViewEntry list;
        std::uint32_t selected = 0;
        if (!in.U64(&handle) || !in.U32(&list.count) || !in.I64(&list.top) || !in.I64(&list.focused) ||
            !in.U32(&selected))
            return false;
        for (std::uint32_t s = 0; s < selected; ++s) {
            std::int64_t item = 0;
            if (!in.I64(&item)) return false;
            list.selected.push_back(item);
        }
        // The rows have a count of their own, separate from list.count, because a sender may pass
        // on only some of them.
        std::uint32_t rows = 0;
        if (!in.U32(&rows)) return false;
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::u16string row;
            if (!in.Wide(&row)) return false;
            list.rows.push_back(ToUtf8(row));
        }
        (*out)[handle] = std::move(list);
    }
    return in.Finished();
}

// A window's automation properties by name, by window.
using Properties = std::map<std::uint64_t, std::map<std::string, std::string>>;

// A name given twice for a window keeps its last value. A window with a count of 0 gets no entry,
// so lookups treat it like one that was not mentioned. The inner map puts the names in
// alphabetical order for output.
bool ReadProperties(const DeviceBus::Payload& payload, Properties* out) {
    BusPayloadReader in(payload);
    std::uint32_t windows = 0;
    if (!in.U32(&windows)) return false;
    for (std::uint32_t i = 0; i < windows; ++i) {
        std::uint64_t handle = 0;
        std::uint32_t count = 0;
        if (!in.U64(&handle) || !in.U32(&count)) return false;
        for (std::uint32_t p = 0; p < count; ++p) {
            std::u16string name, value;
            if (!in.Wide(&name) || !in.Wide(&value)) return false;
            (*out)[handle][ToUtf8(name)] = ToUtf8(value);
        }
    }
    return in.Finished();
}

// What the tool learned of a process's windows besides the window list.
struct Extras {
    ListViews lists;
    Properties properties;
};

bool IsSelected(const ListViewEntry& list, std::int64_t item) {
    return std::find(list.selected.begin(), list.selected.end(), item) != list.selected.end();
}

nlohmann::json ListViewJson(const ListViewEntry& list) {
    return {{"count", list.count},
            {"top", list.top},
            {"focused", list.focused},
            {"selected", list.selected},
            {"rows", list.rows}};
}

// Writes handles and styles as text: 255 becomes "0xff". As a string, a 64-bit handle also
// survives JSON readers that keep numbers as doubles, which are exact only up to 2^53.
std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

// Builds the subtree from the bottom up: the children are finished through recursion before the
// window's own object is put together. A window is reached only through its parent, so one whose
// parent is not in the list does not appear.
nlohmann::json ToJson(const WindowEntry& w, const std::multimap<std::uint64_t, const WindowEntry*>& children,
                      const Extras& extras) {
    nlohmann::json kids = nlohmann::json::array();
    // A multimap keeps entries with equal keys in the order they were inserted, so siblings stay
    // in the order of the payload.
    auto range = children.equal_range(w.handle);
    for (auto it = range.first; it != range.second; ++it) kids.push_back(ToJson(*it->second, children, extras));
    // Started as an object because a default json value is null; a window without properties then
    // shows {} just as one without children shows [].
    nlohmann::json properties = nlohmann::json::object();
    if (auto own = extras.properties.find(w.handle); own != extras.properties.end())
        for (const auto& [name, value] : own->second) properties[name] = value;
    nlohmann::json entry = {{"handle", Hex(w.handle)},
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
                            {"properties", properties},
                            {"children", kids}};
    // The key is added only for windows that reported a list view, so its presence tells an empty
    // list from a window that is no list at all.
    if (auto list = extras.lists.find(w.handle); list != extras.lists.end())
        entry["listView"] = ListViewJson(list->second);
    return entry;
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

// Indented four columns deeper than the window's own line and two deeper than its children, which
// keeps rows apart from child windows. At depth 1 the window starts at column 4, its rows at 8 and
// its children at 6.
void PrintListView(std::ostream& out, const ListViewEntry& list, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2 + 6, ' ');
    out << indent << list.count << " rows, top " << list.top << "\n";
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        // Made signed to match the focused and selected indexes, which can be negative.
        const auto item = static_cast<std::int64_t>(i);
        out << indent << "[" << i << "] \"" << OneLine(list.rows[i]) << "\""
            << (IsSelected(list, item) ? " selected" : "") << (list.focused == item ? " focused" : "") << "\n";
    }
    // The dots tell that the list has more items than were sent, as when it counts 500 but only
    // 100 rows came.
    if (list.rows.size() < list.count) out << indent << "...\n";
}

// Prints the window's line, then its list view, then its children one level deeper. Hidden and
// disabled are spelled out, while focus and checked show up only when set.
void PrintTree(std::ostream& out, const WindowEntry& w,
               const std::multimap<std::uint64_t, const WindowEntry*>& children, const Extras& extras, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << Hex(w.handle) << " " << w.className << " \""
        << OneLine(w.text) << "\" (" << w.rect[0] << "," << w.rect[1] << ")-(" << w.rect[2] << "," << w.rect[3] << ")"
        << ((w.flags & automation::kWindowVisible) ? " visible" : " hidden")
        << ((w.flags & automation::kWindowEnabled) ? " enabled" : " disabled")
        << ((w.flags & automation::kWindowFocused) ? " focus" : "")
        << ((w.flags & automation::kWindowChecked) ? " checked" : "");
    if (w.owner) out << " owner " << Hex(w.owner);
    if (auto own = extras.properties.find(w.handle); own != extras.properties.end())
        for (const auto& [name, value] : own->second) out << " " << name << "=\"" << OneLine(value) << "\"";
    out << "\n";
    if (auto list = extras.lists.find(w.handle); list != extras.lists.end()) PrintListView(out, list->second, depth);
    auto range = children.equal_range(w.handle);
    for (auto it = range.first; it != range.second; ++it) PrintTree(out, *it->second, children, extras, depth + 1);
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
        // A broken window list costs only its own process; the others are still shown and the
        // command still succeeds.
        if (!ReadWindows(reply.payload, &windows)) {
            context.err << "palvero-device: process " << reply.pid << " sent a broken window list\n";
            continue;
        }
        // A process that does not answer these shows its list views without
        // rows and its windows without properties.
        Extras extras;
        // The extra requests follow the window list, so windows may have come or gone in between.
        // Matching by handle copes with that: an entry for an unlisted window is not printed, and
        // a window without one is shown plain.
        if (const auto shown = AutomationClient::Ask(reply.pid, automation::kListViews))
            ReadListViews(*shown, &extras.lists);
        if (const auto shown = AutomationClient::Ask(reply.pid, automation::kProperties))
            ReadProperties(*shown, &extras.properties);
        // Parents come before their children, topmost first.
        std::multimap<std::uint64_t, const WindowEntry*> children;
        // Both containers point into windows, which is complete by now. Adding to it later could
        // move its elements and leave the pointers dangling.
        std::vector<const WindowEntry*> tops;
        for (const WindowEntry& w : windows) {
            if (w.parent) {
                children.emplace(w.parent, &w);
            } else {
                tops.push_back(&w);
            }
        }
        // Text is written process by process, but JSON is gathered and printed once after the loop
        // so that the output is a single document.
        if (json) {
            nlohmann::json list = nlohmann::json::array();
            for (const WindowEntry* w : tops) list.push_back(ToJson(*w, children, extras));
            processes.push_back({{"pid", reply.pid}, {"windows", list}});
        } else {
            context.out << "process " << reply.pid << "\n";
            for (const WindowEntry* w : tops) PrintTree(context.out, *w, children, extras, 0);
        }
    }
    if (json) context.out << nlohmann::json{{"processes", processes}}.dump(2) << "\n";
    return kExitOk;
}

}  // namespace pal::tool
