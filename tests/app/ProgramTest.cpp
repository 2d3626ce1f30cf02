// The program end to end: `palvero` run by the real host, headless, in
// processes of its own on a temporary device, looked at and driven with
// palvero-device as a person or a script would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "TempDevice.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pal::testing::ChildProcess;
using pal::testing::TempFolder;

fs::path BinDir() {
    const char* dir = std::getenv("PALVERO_BUILD_DIR");
    return (dir ? fs::path(dir) : fs::path()) / "bin";
}

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun Tool(const fs::path& root, std::vector<std::string> args) {
    args.insert(args.begin(), {"--device", root.string()});
    ChildProcess tool(BinDir() / "palvero-device", args);
    ToolRun run;
    if (!tool.Started()) return run;
    while (auto line = tool.ReadLine(60s)) run.out += *line + "\n";
    if (auto status = tool.Wait(60s); status && WIFEXITED(*status)) run.status = WEXITSTATUS(*status);
    return run;
}

// The exit status of a process that ended normally; nothing otherwise.
std::optional<int> ExitStatus(ChildProcess& process, std::chrono::milliseconds timeout) {
    auto status = process.Wait(timeout);
    if (!status || !WIFEXITED(*status)) return std::nullopt;
    return WEXITSTATUS(*status);
}

// The program's windows as palvero-device reports them.
struct Window {
    std::string className;
    std::string text;
    std::string handle;
    std::string owner;
    int pid = 0;
    std::vector<int> rect;
};

std::vector<Window> Windows(const fs::path& root) {
    const ToolRun run = Tool(root, {"windows", "--json"});
    std::vector<Window> windows;
    if (run.status != 0) return windows;
    const auto json = nlohmann::json::parse(run.out, nullptr, false);
    if (json.is_discarded()) return windows;
    for (const auto& process : json["processes"])
        for (const auto& w : process["windows"]) {
            Window window;
            window.className = w["class"].get<std::string>();
            window.text = w["text"].get<std::string>();
            window.handle = w["handle"].get<std::string>();
            window.owner = w["owner"].is_null() ? "" : w["owner"].get<std::string>();
            window.pid = process["pid"].get<int>();
            window.rect = w["rect"].get<std::vector<int>>();
            windows.push_back(window);
        }
    return windows;
}

std::vector<Window> MainWindows(const fs::path& root) {
    std::vector<Window> found;
    for (const Window& w : Windows(root))
        if (w.className == "Corv.Palvero") found.push_back(w);
    return found;
}

// Polls until the device has a main window whose title is `title`.
std::optional<Window> WaitForMainWindow(const fs::path& root, const std::string& title,
                                        std::chrono::milliseconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const Window& w : MainWindows(root))
            if (w.text == title) return w;
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

// The ASCII text of a UTF-16LE file (other characters dropped).
std::string ReadAsciiUtf16(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i + 1] == 0 && bytes[i] > 0) text.push_back(bytes[i]);
    return text;
}

// A device made by palvero-device, with the program installed from the build.
class ProgramDevice {
public:
    ProgramDevice() {
        const ToolRun run = Tool(Root(), {"init"});
        EXPECT_EQ(run.status, 0) << run.out;
    }
    fs::path Root() const { return folder.Path() / "device"; }
    fs::path ProgramFolder() const { return Root() / "Program Files" / "Palvero"; }
    // Writes an option file of these lines (UTF-16LE with its byte-order
    // mark, as the program keeps it).
    void WriteOptions(const std::string& lines) const {
        std::ofstream out(ProgramFolder() / "palvero.dat", std::ios::binary);
        out.put('\xFF').put('\xFE');
        for (char c : lines) out.put(c).put('\0');
    }

private:
    TempFolder folder;
};

class Program {
public:
    Program(const fs::path& root, const std::vector<std::string>& commandLine) {
        std::vector<std::string> args{"--headless", "--device", root.string()};
        args.insert(args.end(), commandLine.begin(), commandLine.end());
        process = std::make_unique<ChildProcess>(BinDir() / "palvero", args);
    }
    ChildProcess& Process() { return *process; }
    // Closes it as SIGTERM does (the program's exit command); its exit status.
    std::optional<int> Close() {
        process->Signal(SIGTERM);
        return ExitStatus(*process, 30s);
    }

private:
    std::unique_ptr<ChildProcess> process;
};

TEST(ProgramTest, StartsWithTheSplashThenShowsPalveroWithItsMenuBarAndSavesItsFilesAtExit) {
    ProgramDevice device;
    // The longest splash, so that a slow machine still sees it.
    device.WriteOptions("App.SplashDelay=5000\r\n");
    Program program(device.Root(), {});
    const auto splash = WaitForMainWindow(device.Root(), "Palvero 1.00.3910");
    ASSERT_TRUE(splash) << "no main window titled with the version during the splash";
    const fs::path shot = device.Root() / "splash.png";
    const ToolRun screenshot = Tool(device.Root(), {"screenshot", shot.string()});
    EXPECT_EQ(screenshot.status, 0) << screenshot.out;
    EXPECT_GT(fs::file_size(shot), 1000u);

    const auto main = WaitForMainWindow(device.Root(), "Palvero");
    ASSERT_TRUE(main) << "start-up did not finish";
    // On Pocket PC the window ends where the menu bar begins.
    std::optional<Window> bar;
    for (const Window& w : Windows(device.Root()))
        if (w.owner == main->handle) bar = w;
    ASSERT_TRUE(bar) << "no menu bar for the main window";
    EXPECT_EQ(main->rect[3], bar->rect[1]);
    EXPECT_EQ(bar->rect[3], 320);
    EXPECT_EQ(main->rect[1], 26);

    EXPECT_EQ(program.Close(), 0);
    // Written again at exit, now with the program's header.
    EXPECT_NE(ReadAsciiUtf16(device.ProgramFolder() / "palvero.dat").find("Version=1.00.3910"), std::string::npos);
    EXPECT_TRUE(fs::exists(device.ProgramFolder() / "palverocolors.dat"));
    EXPECT_TRUE(fs::exists(device.ProgramFolder() / "categoryinfo.dat"));
    for (const char* folder : {"Assigned", "Themes", "Views", "Updates", "Images"})
        EXPECT_TRUE(fs::is_directory(device.ProgramFolder() / folder)) << folder;
}

TEST(ProgramTest, AKeyReleasedDuringTheSplashFinishesStartUpAtOnce) {
    ProgramDevice device;
    device.WriteOptions("App.SplashDelay=5000\r\n");
    const auto started = std::chrono::steady_clock::now();
    Program program(device.Root(), {});
    ASSERT_TRUE(WaitForMainWindow(device.Root(), "Palvero 1.00.3910"));
    // Well past the default delay, the splash is still up.
    std::this_thread::sleep_until(started + 2500ms);
    ASSERT_EQ(MainWindows(device.Root()).at(0).text, "Palvero 1.00.3910");
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_EQ(Tool(device.Root(), {"key", "action"}).status, 0);
    ASSERT_TRUE(WaitForMainWindow(device.Root(), "Palvero", 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 4s);
    EXPECT_EQ(program.Close(), 0);
}

TEST(ProgramTest, ASecondStartHandsItsGotoToTheRunningInstanceAndEndsWithoutAWindow) {
    ProgramDevice device;
    Program first(device.Root(), {});
    const auto running = WaitForMainWindow(device.Root(), "Palvero");
    ASSERT_TRUE(running);

    Program second(device.Root(), {"goto", "month"});
    EXPECT_EQ(ExitStatus(second.Process(), 30s), 0);
    const auto windows = MainWindows(device.Root());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].handle, running->handle);

    // The running instance keeps its settings files; the second one wrote
    // none of its own.
    EXPECT_FALSE(fs::exists(device.ProgramFolder() / "palvero.dat"));
    EXPECT_EQ(first.Close(), 0);
    EXPECT_TRUE(fs::exists(device.ProgramFolder() / "palvero.dat"));
}

TEST(ProgramTest, WithoutALanguageModuleItSaysSoAndEndsWithoutAWindow) {
    ProgramDevice device;
    fs::remove(device.ProgramFolder() / "Palvero.exe.0409.mui");
    Program program(device.Root(), {});
    ToolRun box;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while ((box = Tool(device.Root(), {"msgbox", "--json"})).status != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_EQ(box.status, 0) << box.out;
    const auto json = nlohmann::json::parse(box.out);
    EXPECT_EQ(json["text"], "Unable to load language resources.  Please re-install.");
    EXPECT_EQ(json["caption"], "Palvero");
    EXPECT_EQ(json["icon"], "hand");
    EXPECT_TRUE(MainWindows(device.Root()).empty());
    EXPECT_EQ(Tool(device.Root(), {"msgbox", "--answer", "ok"}).status, 0);
    EXPECT_EQ(ExitStatus(program.Process(), 30s), 0);
    EXPECT_FALSE(fs::exists(device.ProgramFolder() / "palvero.dat"));
}

}  // namespace
