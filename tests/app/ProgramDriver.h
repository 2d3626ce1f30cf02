// Test support for the program end to end: `palvero` run by the real host,
// headless, in a process of its own on a temporary device made by
// palvero-device, and looked at and driven with palvero-device as a person
// or a script would.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "TempDevice.h"

namespace programtest {

using namespace std::chrono_literals;

std::filesystem::path BinDir();

struct ToolRun {
    int status = -1;
    std::string out;
};

// palvero-device on the device at `root`; its status and its output.
ToolRun Tool(const std::filesystem::path& root, std::vector<std::string> args);

// The exit status of a process that ended normally; nothing otherwise.
std::optional<int> ExitStatus(pal::testing::ChildProcess& process, std::chrono::milliseconds timeout);

// A window of the program as palvero-device reports it; children follow
// their parents.
struct Window {
    std::string className;
    std::string text;
    std::string handle;
    std::string parent;  // empty for a top-level window
    std::string owner;
    int pid = 0;
    bool visible = false;
    std::vector<int> rect;
    // What the program gave the window for automation, by name (the
    // Agenda's "rows").
    std::map<std::string, std::string> properties;
};

std::vector<Window> Windows(const std::filesystem::path& root);
std::vector<Window> MainWindows(const std::filesystem::path& root);
// The waits below make this process one of the device's and look at the
// program over the device bus until what they wait for shows; the window
// they return is then palvero-device's report of it.
//
// Until the device has a main window whose title is `title`.
std::optional<Window> WaitForMainWindow(const std::filesystem::path& root, const std::string& title,
                                        std::chrono::milliseconds timeout = 30s);
// Until a view of the class (the topmost child of the main window) shows
// whose text `accept` takes (any text without `accept`); the last window of
// the class seen when the time is up.
std::optional<Window> WaitForWindow(const std::filesystem::path& root, const std::string& className,
                                    bool (*accept)(const std::string& text), std::chrono::milliseconds timeout = 30s);
// Until a view of the class (the topmost child of the main window) shows
// whose automation property `name` is `value`; the last window of the class
// seen when the time is up.
std::optional<Window> WaitForProperty(const std::filesystem::path& root, const std::string& className,
                                      const std::string& name, const std::string& value,
                                      std::chrono::milliseconds timeout = 30s);
// The rows a view lists through automation (its "rows"); empty when none.
std::string RowsOf(const Window& window);
// The first window of the device that `match` takes, once one shows.
std::optional<Window> WaitFor(const std::filesystem::path& root, const std::function<bool(const Window&)>& match,
                              std::chrono::milliseconds timeout = 30s);
// Until no window of the device is one that `match` takes; false when one
// still is when the time is up.
bool NoWindow(const std::filesystem::path& root, const std::function<bool(const Window&)>& match,
              std::chrono::milliseconds timeout = 30s);
// Until a message box shows: palvero-device's "msgbox --json" of it (a
// non-zero status when none showed in time).
ToolRun WaitForMessageBox(const std::filesystem::path& root, std::chrono::milliseconds timeout = 30s);

// The ASCII text of a UTF-16LE file (other characters dropped).
std::string ReadAsciiUtf16(const std::filesystem::path& path);

// A device made by palvero-device, with the program installed from the build.
class ProgramDevice {
public:
    // `profile`: palvero-device's profile name; empty for its default.
    explicit ProgramDevice(const std::string& profile = "");
    std::filesystem::path Root() const { return folder.Path() / "device"; }
    std::filesystem::path ProgramFolder() const { return Root() / "Program Files" / "Palvero"; }
    // Writes an option file of these lines (UTF-16LE with its byte-order
    // mark, as the program keeps it).
    void WriteOptions(const std::string& lines) const;
    // Imports a JSON document of PIM items; with `ids`, the output lists each
    // item's object id.
    ToolRun Import(const std::string& json, bool ids = false) const;
    // The appointments `palvero-device export` lists; an empty array when it
    // listed none or failed (a failure is reported).
    nlohmann::json ExportedAppointments() const;

private:
    pal::testing::TempFolder folder;
};

class Program {
public:
    // `environment`: "NAME=value" for the program's process.
    Program(const std::filesystem::path& root, const std::vector<std::string>& commandLine,
            const std::vector<std::string>& environment = {});
    pal::testing::ChildProcess& Process() { return *process; }
    // Closes it as SIGTERM does (the program's exit command); its exit status.
    std::optional<int> Close();

private:
    std::unique_ptr<pal::testing::ChildProcess> process;
};

}  // namespace programtest
