// Time from Agenda to a painted Month with everything loaded: `palvero`
// started once, headless, on the demo device (240x320), its appointments,
// tasks and contacts loaded and the Month shown once before the timing.
// Each iteration moves the Agenda to another day (Right or Left) before the
// timer starts, then times from handing "goto month" to the running program
// (a second `palvero` started as a script would) until the Month view is in
// front and has published the cells of a frame painted with that day
// selected. "goto agenda" brings the Agenda back before the next one.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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

const std::vector<std::string> kClock = {"PALVERO_CLOCK=frozen:2026-03-04T08:30:00"};

using benchtest::BinDir;
using benchtest::Property;
using benchtest::Windows;

bool Run(const std::string& program, const fs::path& root, std::vector<std::string> args) {
    return benchtest::RunProgram(program, root, std::move(args), kClock);
}

class BenchDevice {
public:
    static BenchDevice& Get() {
        static BenchDevice device;
        return device;
    }
    const fs::path& Root() const { return root; }
    bool Ready() const { return ready; }

private:
    BenchDevice() : root(folder.Path() / "device") {
        ready = Run("palvero-device", root, {"init", "--demo"});
        benchtest::WriteSettings(root, "App.IndicatorColors=2\r\nApp.SplashDelay=0\r\nApp.ViewStartup=1\r\n");
        pal::testing::UseDevice(root);
    }

    pal::testing::TempFolder folder;
    fs::path root;
    bool ready = false;
};

// The view of the class is in front; with `selected`, its cells were
// painted with that day selected.
bool InFront(pid_t pid, const std::u16string& className, const std::string& selected = "") {
    for (const AutomationWindow& w : Windows(pid)) {
        if (w.className != className || !w.visible) continue;
        if (selected.empty()) return !Property(w, u"rows").empty();
        return ("\n" + Property(w, u"cells")).find("\n" + selected + "*") != std::string::npos;
    }
    return false;
}

bool WaitUntil(pid_t pid, std::chrono::seconds timeout, const std::u16string& className,
               const std::string& selected = "") {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (InFront(pid, className, selected)) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

void BM_AgendaToPaintedMonth(benchmark::State& state) {
    BenchDevice& device = BenchDevice::Get();
    if (!device.Ready()) {
        state.SkipWithError("the device could not be made");
        return;
    }
    const fs::path& root = device.Root();
    ChildProcess program(BinDir() / "palvero", {"--headless", "--device", root.string()}, kClock);
    const pid_t pid = program.Pid();
    std::string error;
    std::vector<double> seconds;
    // Everything loaded, and the Month made once.
    if (!WaitUntil(pid, 60s, u"PV:Agenda") || !Run("palvero", root, {"goto", "month"}) ||
        !WaitUntil(pid, 60s, u"PV:Month", "4") || !Run("palvero", root, {"goto", "agenda"}) ||
        !WaitUntil(pid, 60s, u"PV:Agenda"))
        error = "the Agenda and the Month did not show within 60 s";
    bool ahead = false;
    for (auto _ : state) {
        if (!error.empty()) break;
        // The Agenda pages by its days: 4 March or five days on.
        ahead = !ahead;
        if (!Run("palvero-device", root, {"key", ahead ? "right" : "left"}) ||
            !Run("palvero-device", root, {"wait-idle"})) {
            error = "the Agenda did not move";
            break;
        }
        const std::string day = ahead ? "9" : "4";
        const auto started = std::chrono::steady_clock::now();
        if (!Run("palvero", root, {"goto", "month"}) || !WaitUntil(pid, 30s, u"PV:Month", day)) {
            error = "no Month painted on day " + day + " within 30 s";
            break;
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        state.SetIterationTime(seconds.back());
        if (!Run("palvero", root, {"goto", "agenda"}) || !WaitUntil(pid, 30s, u"PV:Agenda")) {
            error = "the Agenda did not come back within 30 s";
            break;
        }
    }
    benchtest::Stop(program);
    benchtest::ReportRuns(state, error, std::move(seconds));
}

BENCHMARK(BM_AgendaToPaintedMonth)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
