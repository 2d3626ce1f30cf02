// The host end to end: the sample program run by the real host, headless,
// in a process of its own on a temporary device, driven and looked at with
// palvero-device as a person or a script would.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "BuildPaths.h"
#include "ChildProcess.h"
#include "Eventually.h"
#include "TempDevice.h"
#include "platform/user.h"

namespace pal::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts the sample program as a child process on a temporary device, acts on it with the device
// tool or with signals, and checks its log, the tool's output and exit statuses. HostTest owns the
// device folder; Sample and Tool are both given its path, which is how program and tool meet.
// Tests that drive the main window first wait for the "ready" note, written once window and menu
// bar stand, and use wait-idle so that input is handled before the notes are read. A ToolRun keeps
// status -1 unless the tool exited normally.
struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs palvero-device on the device; its exit status and what it printed.
ToolRun Tool(const fs::path& root, std::vector<std::string> args) {
    // The device option goes ahead of the command, so {"key", "down"} runs as --device, the root,
    // key, down. The list is taken by value, so the caller's own stays as it was.
    args.insert(args.begin(), {"--device", root.string()});
    ChildProcess tool(BuildDir() / "bin" / "palvero-device", args);
    ToolRun run;
    // The -1 left here equals none of the statuses the tests expect (0, 1 or 2), so a tool that
    // can't start fails them.
    if (!tool.Started()) return run;
    while (auto line = tool.ReadLine(60s)) run.out += *line + "\n";
    // A tool that was killed by a signal, or gave no status within the time, has no exit code and
    // keeps -1.
    if (auto status = tool.Wait(60s); status && WIFEXITED(*status)) run.status = WEXITSTATUS(*status);
    return run;
}

// The sample program under the host, and what it noted.
class Sample {
public:
    Sample(const fs::path& root, std::vector<std::string> programArgs) : root_(root) {
        std::vector<std::string> args{"--headless", "--device", root.string()};
        // The program's words come after the host's options, since the host takes its own from the
        // front and passes on the rest.
        args.insert(args.end(), programArgs.begin(), programArgs.end());
        process_ = std::make_unique<ChildProcess>(HelperProgram("platform_host_sample"), args);
    }
    ChildProcess& Process() { return *process_; }
    // Reads the whole log afresh on each call. A log that doesn't exist yet gives an empty list,
    // so polling may begin before the program has written anything.
    std::vector<std::string> Notes() const {
        std::ifstream in(root_ / "sample.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    bool Noted(const std::string& line) const {
        const auto notes = Notes();
        return std::find(notes.begin(), notes.end(), line) != notes.end();
    }
    // Polls the notes until `line` is among them.
    bool WaitFor(const std::string& line, std::chrono::milliseconds timeout = 60s) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The notes are looked at before the clock, so even a timeout of zero gets one look.
        while (!Noted(line)) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // Notes after the first `skip`.
    std::vector<std::string> NotesAfter(std::size_t skip) const {
        auto notes = Notes();
        // The skip is cut to the number of notes: skipping 5 of 3 gives an empty list instead of
        // an iterator past the end.
        return {notes.begin() + static_cast<std::ptrdiff_t>(std::min(skip, notes.size())), notes.end()};
    }

private:
    fs::path root_;
    // Held by pointer because the process is made in the constructor's body, after its argument
    // list is complete.
    std::unique_ptr<ChildProcess> process_;
};

class HostTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test's body from running, so no program path is built
    // from an empty folder.
    void SetUp() override { ASSERT_FALSE(BuildDir().empty()) << "PALVERO_BUILD_DIR names the build"; }
    const fs::path& Root() const { return device_.Root(); }
    ToolRun Run(const std::vector<std::string>& args) { return Tool(Root(), args); }
    void WaitIdle() { EXPECT_EQ(Run({"wait-idle", "--timeout", "60000"}).status, 0); }
    TempFolder files_;
    TempDevice device_;
};

TEST_F(HostTest, AScreenshotIsWhatTheProgramDrewWithTheShellsBars) {
    Sample sample(Root(), {});
    ASSERT_TRUE(sample.WaitFor("ready"));
    WaitIdle();
    const fs::path shot = files_.Path() / "screen.png";
    const ToolRun run = Run({"screenshot", shot.string()});
    ASSERT_EQ(run.status, 0);
    cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png), 240);
    ASSERT_EQ(cairo_image_surface_get_height(png), 320);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    auto pixel = [&](int x, int y) {
        std::uint32_t p;
        // Cairo keeps each pixel as a 32-bit word in the machine's own byte order, so copying a
        // whole word makes 0xFF0000 red on any machine. Rows are stride bytes apart, which may be
        // more than width times 4. The mask drops the top byte, which is no colour.
        std::memcpy(&p, data + y * stride + x * 4, 4);
        return p & 0x00FFFFFFu;
    };
    // The main window's client area, between the bars, in four colours.
    EXPECT_EQ(pixel(60, 90), 0xFF0000u);
    EXPECT_EQ(pixel(180, 90), 0x00FF00u);
    EXPECT_EQ(pixel(60, 230), 0x0000FFu);
    EXPECT_EQ(pixel(180, 230), 0xFFFF00u);
    // The two pixels on either side of the centre. The client area runs from y 26 to 294, so its
    // middle is 26 + 134 = 160, and 240 / 2 = 120 across: (119,159) is the last red pixel and
    // (120,160) the first yellow one.
    EXPECT_EQ(pixel(119, 159), 0xFF0000u);
    EXPECT_EQ(pixel(120, 160), 0xFFFF00u);
    // The top bar and the menu bar.
    EXPECT_EQ(pixel(2, 2), 0x203864u);
    EXPECT_EQ(pixel(120, 310), 0x203864u);
    cairo_surface_destroy(png);
}

TEST_F(HostTest, TheStylusKeysTextAndSoftKeysReachTheProgram) {
    Sample sample(Root(), {});
    ASSERT_TRUE(sample.WaitFor("ready"));
    // The program has already noted its command line and "ready"; counting them here leaves only
    // what the input causes.
    const std::size_t before = sample.Notes().size();
    // Waiting for idle after each command keeps the notes in the order the input was sent.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"tap", "60", "100"}, {"key", "down"}, {"text", "aB"}, {"softkey", "left"}, {"key", "back"}}) {
        EXPECT_EQ(Run(args).status, 0) << args[0];
        WaitIdle();
    }
    // The tap at y 100 arrives as 74 because the client area starts 26 pixels down. Down is key 40
    // and makes no character; "a" is key 65 with character 97, "B" key 66 with character 66. The
    // left soft key sends its menu command, 100, and Back comes as a hotkey, pressed and released.
    EXPECT_EQ(sample.NotesAfter(before),
              (std::vector<std::string>{"tap 60 74", "keydown 40", "keydown 65", "char 97", "keydown 66", "char 66",
                                        "command 100", "hotkey 27 down", "hotkey 27 up"}));
    // The right soft key's popup, chosen with the keys.
    const std::size_t menu = sample.Notes().size();
    EXPECT_EQ(Run({"softkey", "right"}).status, 0);
    WaitIdle();
    // One Down and the action key choose 102, the second item. The popup takes both keys itself,
    // so the main window notes no keydown.
    EXPECT_EQ(Run({"key", "down"}).status, 0);
    EXPECT_EQ(Run({"key", "action"}).status, 0);
    WaitIdle();
    EXPECT_EQ(sample.NotesAfter(menu), (std::vector<std::string>{"command 102"}));

    // Status 2 marks a word the tool doesn't know, 1 a well-formed command that could not be
    // carried out.
    EXPECT_EQ(Run({"key", "nonsense"}).status, 2);
    EXPECT_EQ(Run({"tap", "1000", "10"}).status, 1) << "outside the screen";
}

TEST_F(HostTest, TheWindowListShowsTheProgramsWindows) {
    Sample sample(Root(), {});
    ASSERT_TRUE(sample.WaitFor("ready"));
    WaitIdle();
    const ToolRun json = Run({"windows", "--json"});
    ASSERT_EQ(json.status, 0);
    const auto tree = nlohmann::json::parse(json.out);
    ASSERT_EQ(tree["processes"].size(), 1u);
    const auto& process = tree["processes"][0];
    EXPECT_EQ(process["pid"], sample.Process().Pid());
    std::map<std::string, nlohmann::json> byClass;
    // Keyed by class so the order of the list doesn't matter. Of two windows with one class only
    // the last would stay.
    for (const auto& window : process["windows"]) byClass[window["class"]] = window;
    ASSERT_TRUE(byClass.count("Sample.Main"));
    const auto& main = byClass["Sample.Main"];
    EXPECT_EQ(main["text"], "Sample");
    // Left, top, right and bottom: the 320 pixel screen less 26 for the top bar and 26 for the
    // menu bar.
    EXPECT_EQ(main["rect"], nlohmann::json::array({0, 26, 240, 294}));
    EXPECT_EQ(main["visible"], true);
    EXPECT_EQ(main["enabled"], true);
    EXPECT_EQ(main["focus"], true);
    ASSERT_TRUE(byClass.count("menu_worker"));
    EXPECT_EQ(byClass["menu_worker"]["owner"], main["handle"]);
    EXPECT_TRUE(byClass.count("HHTaskBar"));

    const ToolRun text = Run({"windows"});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Sample.Main \"Sample\" (0,26)-(240,294) visible enabled focus"), std::string::npos)
        << text.out;
}

TEST_F(HostTest, AMessageBoxIsReadAndAnsweredByAutomation) {
    // "ready" is never noted in this mode, as the question comes before any window is made. The
    // box itself is what to wait for.
    Sample sample(Root(), {"msgbox"});
    // This process is on the device too: it sees the box come up over the
    // device bus without starting the tool to look.
    ASSERT_TRUE(Eventually([] { return FindWindowW(u"MessageBox", nullptr) != nullptr; }, 60s, 10ms));
    const ToolRun box = Run({"msgbox", "--json"});
    ASSERT_EQ(box.status, 0) << "the box came up";
    const auto facts = nlohmann::json::parse(box.out);
    EXPECT_EQ(facts["caption"], "Sample");
    EXPECT_EQ(facts["text"], "Sample question?");
    EXPECT_EQ(facts["icon"], "question");
    EXPECT_EQ(facts["buttons"], nlohmann::json::array({"yes", "no"}));
    // A refused answer must leave the box up, or the next line would have nothing to answer.
    EXPECT_EQ(Run({"msgbox", "--answer", "ok"}).status, 1) << "it has no OK button";
    EXPECT_EQ(Run({"msgbox", "--answer", "no"}).status, 0);
    auto status = sample.Process().Wait(60s);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 7) << "IDNO, WinMain's result";
    EXPECT_TRUE(sample.Noted("answer 7"));
    EXPECT_EQ(Run({"msgbox"}).status, 1) << "no program, no box";
}

TEST_F(HostTest, SigtermClosesTheProgramThroughItsMainWindowAndASecondEndsIt) {
    {
        Sample sample(Root(), {});
        ASSERT_TRUE(sample.WaitFor("ready"));
        sample.Process().Signal(SIGTERM);
        auto status = sample.Process().Wait(60s);
        ASSERT_TRUE(status && WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        EXPECT_TRUE(sample.Noted("close")) << "WM_CLOSE reached the main window";
        EXPECT_TRUE(sample.Noted("ended")) << "the message loop ended";
    }
    // Both runs share the device, and the program appends to its log. Left in place, the first
    // run's "ready" would end the wait below too early, and its "ended" would fail the last check.
    fs::remove(Root() / "sample.log");
    Sample stubborn(Root(), {"stubborn"});
    ASSERT_TRUE(stubborn.WaitFor("ready"));
    stubborn.Process().Signal(SIGINT);
    // The second signal is sent only once the first has been acted on. Two equal signals that are
    // pending together can merge into one.
    ASSERT_TRUE(stubborn.WaitFor("close ignored"));
    stubborn.Process().Signal(SIGINT);
    auto status = stubborn.Process().Wait(60s);
    ASSERT_TRUE(status && WIFEXITED(*status));
    // The host exits by itself with 128 + 2 = 130; death by the signal would already have failed
    // WIFEXITED above.
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGINT) << "the second signal ends it at once";
    EXPECT_FALSE(stubborn.Noted("ended"));
}

TEST_F(HostTest, HostOptionsComeFirstAndTheRestIsTheProgramsCommandLine) {
    {
        Sample sample(Root(), {"goto", "month view", "7"});
        ASSERT_TRUE(sample.WaitFor("ready"));
        // The word with a blank comes back in quotes, so the program can still tell three words
        // apart.
        EXPECT_TRUE(sample.Noted("cmdline goto \"month view\" 7"));
        sample.Process().Signal(SIGTERM);
        sample.Process().Wait(60s);
    }
    ChildProcess bad(HelperProgram("platform_host_sample"), {"--device", Root().string(), "--zoom", "99", "goto"});
    auto status = bad.Wait(60s);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2) << "a malformed host option";
}

TEST_F(HostTest, TheToolSaysSoWhenNoProgramRuns) {
    // Even wait-idle fails here: a device without a program doesn't count as idle.
    for (const auto& args : std::vector<std::vector<std::string>>{{"screenshot", (files_.Path() / "x.png").string()},
                                                                  {"wait-idle"},
                                                                  {"windows"},
                                                                  {"key", "down"},
                                                                  {"softkey", "left"}}) {
        EXPECT_EQ(Run(args).status, 1) << args[0];
    }
    // The folder exists but "nothing" in it was never made, so the tool is given a path with no
    // device behind it.
    EXPECT_EQ(Tool(files_.Path() / "nothing", {"windows"}).status, 1) << "no device there";
}

}  // namespace
}  // namespace pal::testing
