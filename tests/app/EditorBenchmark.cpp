// Time through the appointment editor, on the demo device at 480x640
// (palvero-device init --profile pocketpc-vga --demo), with `palvero` started
// headless once and driven by palvero-device as a person would:
// - NewToEditor: from the Action key on Menu > New Appointment until the
//   editor's title bar shows and the screen shows the editor painted over
//   the Agenda; Cancel ends it before the next run.
// - DoneToAgendaRow: from Done on an editor whose subject was typed until
//   the Agenda lists the new row and the screen shows the Agenda painted
//   again. Each run saves an appointment of its own.
// Each figure includes the start of one palvero-device process that sends
// the key (a few milliseconds), as a person's key press includes nothing.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchmarkTools.h"
#include "ChildProcess.h"
#include "ProgramAutomation.h"
#include "TempDevice.h"
#include "Utf8.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pal::testing::AutomationWindow;
using pal::testing::ChildProcess;

const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};
constexpr std::uint32_t kListBkgd = 0xFFFCEA;  // "List.Bkgd" by default

using benchtest::BinDir;

bool RunTool(const fs::path& root, std::vector<std::string> args) {
    return benchtest::RunTool(root, std::move(args), kClock);
}

std::optional<AutomationWindow> FindWindow(pid_t pid, const std::u16string& className, const std::u16string& text) {
    const auto windows = pal::testing::ProgramWindows(pid, 1000ms);
    if (!windows) return std::nullopt;
    for (const AutomationWindow& w : *windows)
        if (w.visible && w.className == className && (text.empty() || w.text == text)) return w;
    return std::nullopt;
}

// The pixel of the screen at (x, y), 0x00RRGGBB.
std::optional<std::uint32_t> ScreenPixel(pid_t pid, std::int64_t x, std::int64_t y) {
    const auto screen = pal::testing::ProgramScreen(pid, 1000ms);
    if (!screen || x < 0 || y < 0 || x >= screen->width || y >= screen->height) return std::nullopt;
    return screen->At(static_cast<int>(x), static_cast<int>(y));
}

std::int64_t Middle(std::int64_t from, std::int64_t to) { return (from + to) / 2; }

// Polls `done` until it holds or `timeout` passed; true when it held.
template <typename Check>
bool Until(Check done, std::chrono::seconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// The program on the demo device at 480x640, its Agenda shown with rows.
class EditorBench {
public:
    static EditorBench& Get() {
        static EditorBench bench;
        return bench;
    }
    bool Ready() const { return ready; }
    pid_t Pid() { return program->Pid(); }
    bool Tool(std::vector<std::string> args) { return RunTool(root, std::move(args)); }

    // The editor shows with its title, and the middle of its rows, where the
    // Agenda's list showed, is painted over.
    bool EditorPainted() {
        if (!FindWindow(Pid(), u"DlgBar.2", u"New Appointment")) return false;
        const auto rows = FindWindow(Pid(), u"SysListView32", u"op.lv");
        if (!rows) return false;
        const auto pixel = ScreenPixel(Pid(), rows->left + 1, Middle(rows->top, rows->bottom));
        return pixel && *pixel != kListBkgd;
    }
    // The Agenda lists a row with `subject`, no editor shows, and the screen
    // shows the Agenda's list again.
    bool AgendaPaintedWith(const std::string& subject) {
        if (FindWindow(Pid(), u"DlgBar.2", u"New Appointment")) return false;
        const auto agenda = FindWindow(Pid(), u"PV:Agenda", u"");
        if (!agenda) return false;
        const auto rows = agenda->properties.find(u"rows");
        if (rows == agenda->properties.end() ||
            pal::testing::ToUtf8(rows->second).find(" " + subject + "\n") == std::string::npos)
            return false;
        const auto pixel = ScreenPixel(Pid(), agenda->left, Middle(agenda->top, agenda->bottom));
        return pixel && *pixel == kListBkgd;
    }

private:
    EditorBench() : root(folder.Path() / "device") {
        ready = RunTool(root, {"init", "--profile", "pocketpc-vga", "--demo"});
        // The demo's settings, without the splash.
        benchtest::WriteSettings(root, "App.IndicatorColors=2\r\nApp.SplashDelay=0\r\nApp.ViewStartup=1\r\n");
        pal::testing::UseDevice(root);
        if (!ready) return;
        program = std::make_unique<ChildProcess>(
            BinDir() / "palvero", std::vector<std::string>{"--headless", "--device", root.string()}, kClock);
        // The Agenda with its rows loaded: the program's loaders run
        // meanwhile otherwise.
        ready = Until([this] { return FindWindow(Pid(), u"PV:Agenda", u"").has_value(); }, 60s);
        std::this_thread::sleep_for(3s);
    }
    ~EditorBench() {
        if (program) {
            program->Signal(SIGTERM);
            program->Wait(30s);
        }
    }

    pal::testing::TempFolder folder;
    fs::path root;
    std::unique_ptr<ChildProcess> program;
    bool ready = false;
};

void BM_NewAppointment_CommandToPaintedEditor(benchmark::State& state) {
    EditorBench& bench = EditorBench::Get();
    if (!bench.Ready()) {
        state.SkipWithError("no Agenda on the demo device within 60 s");
        return;
    }
    for (auto _ : state) {
        if (!bench.Tool({"softkey", "right"})) {
            state.SkipWithError("no Menu");
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        if (!bench.Tool({"key", "action"}) || !Until([&] { return bench.EditorPainted(); })) {
            state.SkipWithError("no painted editor within 30 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (!bench.Tool({"softkey", "right"}) ||
            !Until([&] { return !FindWindow(bench.Pid(), u"DlgBar.2", u"New Appointment"); })) {
            state.SkipWithError("Cancel did not end the editor");
            return;
        }
    }
}

void BM_NewAppointment_DoneToPaintedAgendaRow(benchmark::State& state) {
    EditorBench& bench = EditorBench::Get();
    if (!bench.Ready()) {
        state.SkipWithError("no Agenda on the demo device within 60 s");
        return;
    }
    int made = 0;
    for (auto _ : state) {
        const std::string subject = "Bench" + std::to_string(++made);
        // The subject row is selected: its first letter opens its editor.
        if (!bench.Tool({"softkey", "right"}) || !bench.Tool({"key", "action"}) ||
            !Until([&] { return bench.EditorPainted(); }) || !bench.Tool({"text", subject.substr(0, 1)}) ||
            !Until([&] { return FindWindow(bench.Pid(), u"DlgBar.2", u"Subject").has_value(); }) ||
            !bench.Tool({"text", subject.substr(1)}) || !bench.Tool({"softkey", "left"}) ||
            !Until([&] { return !FindWindow(bench.Pid(), u"DlgBar.2", u"Subject"); })) {
            state.SkipWithError("the editor's subject could not be typed");
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        if (!bench.Tool({"softkey", "left"}) || !Until([&] { return bench.AgendaPaintedWith(subject); })) {
            state.SkipWithError("no painted Agenda row within 30 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}

BENCHMARK(BM_NewAppointment_CommandToPaintedEditor)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewAppointment_DoneToPaintedAgendaRow)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
