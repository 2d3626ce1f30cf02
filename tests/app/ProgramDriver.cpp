/*
 * Runs the program and its device from outside for the end-to-end tests. Each action starts
 * palvero-device on a device folder, and the tool's JSON list of windows becomes flat Window
 * records. The waits for a main window, a view, a property or a message box first look over the
 * device bus from this process, then fetch what they return with a tool run; WaitFor and NoWindow
 * use tool runs throughout. A ProgramDevice makes the device and fills it, and a Program then runs
 * on its root until Close.
 */
#include "ProgramDriver.h"
#include "BuildPaths.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include <gtest/gtest.h>

#include "Eventually.h"
#include "ProgramAutomation.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace programtest {

namespace fs = std::filesystem;
using pal::testing::ChildProcess;

fs::path BinDir() { return pal::testing::BuildDir() / "bin"; }

// The device option goes in front of the command and its arguments. All output is read before the
// wait for the exit, since a tool that fills its pipe would otherwise block and never end. The 60
// s count for each line and again for the exit, not for the whole run.
ToolRun Tool(const fs::path& root, std::vector<std::string> args) {
    args.insert(args.begin(), {"--device", root.string()});
    ChildProcess tool(BinDir() / "palvero-device", args);
    ToolRun run;
    if (!tool.Started()) return run;
    while (auto line = tool.ReadLine(60s)) run.out += *line + "\n";
    // The status is set only on a normal exit. A tool that could not start, was killed by a signal
    // or did not end in time leaves the run's initial status.
    if (auto status = tool.Wait(60s); status && WIFEXITED(*status)) run.status = WEXITSTATUS(*status);
    return run;
}

// No value stands for both a timeout and a death by signal; only a process that exited by itself
// gives a number.
std::optional<int> ExitStatus(ChildProcess& process, std::chrono::milliseconds timeout) {
    auto status = process.Wait(timeout);
    if (!status || !WIFEXITED(*status)) return std::nullopt;
    return WEXITSTATUS(*status);
}

namespace {

// Flattens the tree with each window ahead of its children. A dialog with the handle A and one
// control gives two records: the dialog with the parent passed in, which is empty at the top, then
// the control with the parent A.
void AddWindows(const nlohmann::json& list, int pid, const std::string& parent, std::vector<Window>& out) {
    for (const auto& w : list) {
        Window window;
        window.className = w["class"].get<std::string>();
        window.text = w["text"].get<std::string>();
        window.handle = w["handle"].get<std::string>();
        window.parent = parent;
        // A window without an owner has null here, which becomes an empty string.
        window.owner = w["owner"].is_null() ? "" : w["owner"].get<std::string>();
        window.pid = pid;
        window.visible = w["visible"].get<bool>();
        window.rect = w["rect"].get<std::vector<int>>();
        if (w.contains("properties")) window.properties = w["properties"].get<std::map<std::string, std::string>>();
        out.push_back(window);
        // The handle is taken from the local record and not from the one in `out`: the calls below
        // add to `out`, which can move its elements and would leave the parent reference dangling.
        AddWindows(w["children"], pid, window.handle, out);
    }
}

}  // namespace

// An empty list also stands for a tool run that failed or printed no valid JSON, so the polling
// callers simply look again.
std::vector<Window> Windows(const fs::path& root) {
    const ToolRun run = Tool(root, {"windows", "--json"});
    std::vector<Window> windows;
    if (run.status != 0) return windows;
    // The last argument turns exceptions off; text that does not parse gives a discarded value
    // instead.
    const auto json = nlohmann::json::parse(run.out, nullptr, false);
    if (json.is_discarded()) return windows;
    for (const auto& process : json["processes"])
        AddWindows(process["windows"], process["pid"].get<int>(), "", windows);
    return windows;
}

std::vector<Window> MainWindows(const fs::path& root) {
    std::vector<Window> found;
    for (const Window& w : Windows(root))
        if (w.className == "Corv.Palvero") found.push_back(w);
    return found;
}

namespace {

// How often a wait looks at the program over the device bus: each look is
// a request its bus thread answers, so not so often that it slows the
// program down.
constexpr auto kLookInterval = 10ms;

// This process looks at the program's windows itself while it waits, which
// costs a request over the device bus per look, and starts palvero-device
// only to report what it found: a tool run per look cost most of the
// end-to-end tests' time under the sanitizers.
void LookAt(const fs::path& root) {
    // The device this process has joined, kept between calls. It starts empty, so the first wait
    // joins, and a later test with its own device folder joins again. Waits on the same root cost
    // nothing here.
    static fs::path joined;
    if (joined == root) return;
    pal::testing::JoinDevice(root);
    joined = root;
}

// UTF-16 never needs more units than UTF-8 has bytes, so the size plus one for the terminator is
// enough. The length -1 makes the count include that terminator: "é" is 2 bytes, gets room for 3
// units, gives n = 2 and is cut to 1. A failed conversion returns an empty string.
std::u16string Utf16(const std::string& text) {
    std::u16string wide(text.size() + 1, u'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return wide;
}

std::string Utf8(const std::u16string& wide) {
    // One UTF-16 unit takes at most 3 bytes, and a surrogate pair takes 4 for its two units. "€"
    // gets room for 4 bytes, gives n = 4 with the terminator and is cut to 3.
    std::string text(wide.size() * 3 + 1, '\0');
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return text;
}

std::string ClassOf(HWND window) {
    // Filled with zeros first, so a window that has gone by now gives an empty name and not stray
    // characters.
    WCHAR name[256] = {};
    GetClassNameW(window, name, 256);
    return Utf8(name);
}

std::string TextOf(HWND window) {
    // The extra unit is for the terminator. The second call returns the count it really copied,
    // without the terminator, and the text is cut to that, which also covers a title that became
    // shorter between the two calls.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

// Stops at zero, so that a deadline already past never gives a negative wait. Part of a
// millisecond is dropped.
std::chrono::milliseconds Left(std::chrono::steady_clock::time_point deadline) {
    return std::max(0ms,
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
}

}  // namespace

std::optional<Window> WaitForMainWindow(const fs::path& root, const std::string& title,
                                        std::chrono::milliseconds timeout) {
    LookAt(root);
    const std::u16string wideTitle = Utf16(title);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The bus only tells that a window with this title exists; the record to return comes from the
    // tool. If the window closes or changes its title between the two, the loop waits again for
    // the time left.
    while (pal::testing::Eventually([&] { return FindWindowW(u"Corv.Palvero", wideTitle.c_str()) != nullptr; },
                                    Left(deadline), kLookInterval)) {
        for (const Window& w : MainWindows(root))
            if (w.text == title) return w;
        // Ends the loop at the deadline even when the bus still finds a window that the listing
        // does not show.
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    return std::nullopt;
}

// Waits for a view of `className` in the main window, with a text that `accept` takes; a null
// `accept` takes any text. After a timeout the result can be a visible window of the class whose
// text was refused, so callers that care about the text check it.
std::optional<Window> WaitForWindow(const fs::path& root, const std::string& className,
                                    bool (*accept)(const std::string& text), std::chrono::milliseconds timeout) {
    LookAt(root);
    auto shows = [&] {
        // The first child is the one at the top of the Z order, the view in front. A window of the
        // class anywhere else does not end this quick look; it is found only by the listing, after
        // the wait has used up its time.
        const HWND view = GetWindow(FindWindowW(u"Corv.Palvero", nullptr), GW_CHILD);
        return view && IsWindowVisible(view) && ClassOf(view) == className && (!accept || accept(TextOf(view)));
    };
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<Window> last;
    // The listing runs at least once, even with a timeout of zero, and decides the result: the
    // view can change between the quick look and the tool's answer.
    do {
        pal::testing::Eventually(shows, Left(deadline), kLookInterval);
        for (const Window& w : Windows(root)) {
            if (w.className != className || !w.visible) continue;
            last = w;
            if (!accept || accept(w.text)) return w;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return last;
}

std::optional<Window> WaitForProperty(const fs::path& root, const std::string& className, const std::string& name,
                                      const std::string& value, std::chrono::milliseconds timeout) {
    LookAt(root);
    // Converted once, as the bus gives UTF-16 while the tool's listing is in UTF-8, and the value
    // is compared on every look.
    const std::u16string wideClass = Utf16(className), wideName = Utf16(name), wideValue = Utf16(value);
    auto shows = [&] {
        const HWND view = GetWindow(FindWindowW(u"Corv.Palvero", nullptr), GW_CHILD);
        if (!view || !IsWindowVisible(view) || ClassOf(view) != className) return false;
        // Properties are asked of the process that owns the view, so its id is taken from the
        // window. No answer from it counts as not yet shown.
        DWORD pid = 0;
        GetWindowThreadProcessId(view, &pid);
        const auto windows = pal::testing::ProgramWindows(static_cast<pid_t>(pid));
        if (!windows) return false;
        for (const pal::testing::AutomationWindow& w : *windows) {
            if (w.className != wideClass || !w.visible) continue;
            const auto property = w.properties.find(wideName);
            if (property != w.properties.end() && property->second == wideValue) return true;
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<Window> last;
    // The match is made again on the listing, where the value has to be equal as a whole. If it
    // changed in between, the loop goes on; at the deadline the last visible window of the class
    // is returned with whatever value it had.
    do {
        pal::testing::Eventually(shows, Left(deadline), kLookInterval);
        for (const Window& w : Windows(root)) {
            if (w.className != className || !w.visible) continue;
            last = w;
            const auto property = w.properties.find(name);
            if (property != w.properties.end() && property->second == value) return w;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return last;
}

ToolRun WaitForMessageBox(const fs::path& root, std::chrono::milliseconds timeout) {
    LookAt(root);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ToolRun box;
    // The tool can fail although the bus has seen a box, for example when the box closed
    // meanwhile, so its status decides. After the deadline the last failed run is returned, and
    // callers check the status before they read the output.
    do {
        pal::testing::Eventually([] { return FindWindowW(u"MessageBox", nullptr) != nullptr; }, Left(deadline),
                                 kLookInterval);
        box = Tool(root, {"msgbox", "--json"});
    } while (box.status != 0 && std::chrono::steady_clock::now() < deadline);
    return box;
}

// Takes the bytes in pairs, low byte first, and keeps a character only when its high byte is zero.
// 41 00 gives "A"; the byte order mark FF FE and a character such as AC 20 are dropped. An odd
// byte at the end is ignored.
std::string ReadAsciiUtf16(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i + 1] == 0 && bytes[i] > 0) text.push_back(bytes[i]);
    return text;
}

ProgramDevice::ProgramDevice(const std::string& profile) {
    std::vector<std::string> args{"init"};
    if (!profile.empty()) args.insert(args.end(), {"--profile", profile});
    const ToolRun run = Tool(Root(), args);
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed init
    // is recorded and the test goes on.
    EXPECT_EQ(run.status, 0) << run.out;
}

// Replaces the whole file, so one call has to hold all the options. Each char becomes one UTF-16
// unit with a zero high byte after the mark FF FE, which is right for ASCII only. Binary mode
// leaves the \r\n as given.
void ProgramDevice::WriteOptions(const std::string& lines) const {
    std::ofstream out(ProgramFolder() / "palvero.dat", std::ios::binary);
    out.put('\xFF').put('\xFE');
    for (char c : lines) out.put(c).put('\0');
}

// Gives an empty array when the output does not parse or has no appointments, so callers can count
// or walk the result without a check of their own.
nlohmann::json ProgramDevice::ExportedAppointments() const {
    const ToolRun exported = Tool(Root(), {"export"});
    EXPECT_EQ(exported.status, 0) << exported.out;
    const nlohmann::json document = nlohmann::json::parse(exported.out, nullptr, false);
    if (document.is_discarded() || !document.contains("appointments")) return nlohmann::json::array();
    return document["appointments"];
}

ToolRun ProgramDevice::Import(const std::string& json, bool ids) const {
    // Counts across all devices of this process, so a second import never writes over the file of
    // an earlier one.
    static int count = 0;
    const fs::path file = folder.Path() / ("import" + std::to_string(++count) + ".json");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the tool opens it.
    std::ofstream(file, std::ios::binary) << json;
    std::vector<std::string> args{"import"};
    if (ids) args.push_back("--ids");
    args.push_back(file.string());
    return Tool(Root(), args);
}

// Returns once the process is launched, without waiting for a window; callers use one of the waits
// before they send input.
Program::Program(const fs::path& root, const std::vector<std::string>& commandLine,
                 const std::vector<std::string>& environment) {
    std::vector<std::string> args{"--headless", "--device", root.string()};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    process = std::make_unique<ChildProcess>(BinDir() / "palvero", args, environment);
}

// Asks for an orderly end and allows 30 s for it. No value means that the program did not exit by
// itself in that time, or that a signal ended it.
std::optional<int> Program::Close() {
    process->Signal(SIGTERM);
    return ExitStatus(*process, 30s);
}

std::string RowsOf(const Window& window) {
    const auto rows = window.properties.find("rows");
    return rows != window.properties.end() ? rows->second : std::string();
}

// Offers the windows to `match` in listing order, parents before children, and returns the first
// one taken. Matchers may keep notes of what they are shown. There is at least one look, and the
// time is checked only between looks, so a slow tool run can go past the timeout.
std::optional<Window> WaitFor(const fs::path& root, const std::function<bool(const Window&)>& match,
                              std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        for (const Window& w : Windows(root))
            if (match(w)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// Returns true at the first look without a match. It waits for windows to go and does not watch
// the whole timeout for one that might still come.
bool NoWindow(const fs::path& root, const std::function<bool(const Window&)>& match,
              std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        const std::vector<Window> windows = Windows(root);
        if (std::none_of(windows.begin(), windows.end(), match)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace programtest
