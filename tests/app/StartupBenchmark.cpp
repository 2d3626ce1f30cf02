// Time from the program's start to its first painted Agenda: `palvero`
// started headless on a device, until the screen shows the Agenda painted
// with its first items (FirstItems: its window lists more rows than day
// headings), and until it shows all the rows of its days (AllRows: the
// appointments, tasks and contacts' events that a run before the timed ones
// found once everything had loaded). First
// on the demo device (palvero-device init --demo), then on the same device
// grown to ten times its size (its export imported nine times more), so
// every day holds ten times the items.
//
// Each start also reports the program's resident memory (VmRSS) at the
// moment its Agenda shows its first items, the median of the runs as
// "rss_MB", so the figure comes with `make bench` as the times do, and the
// processor time the program had used by then, all its threads, as
// "cpu_ms" (in the clock ticks /proc counts). It includes the program's
// answers to this benchmark's polls, one a millisecond, so it too grows
// when a busy machine makes the start slower, though less than the wall
// time.
//
// The splash is switched off ("App.SplashDelay" 0): its delay (1500 ms by
// default) would only add a constant. Each run ends with SIGTERM and waits
// for the process to end before the next one starts.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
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
using pal::testing::ChildProcess;

const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};
constexpr int kDaysShown = 5;                  // "Agenda.Days" by default
constexpr std::uint32_t kListBkgd = 0xFFFCEA;  // "List.Bkgd" by default

using benchtest::BinDir;
using benchtest::Stop;

bool RunTool(const fs::path& root, std::vector<std::string> args) {
    return benchtest::RunTool(root, std::move(args), kClock);
}

class BenchDevice {
public:
    static BenchDevice& Get() {
        static BenchDevice device;
        return device;
    }
    const fs::path& Root() const { return root; }
    bool Ready() const { return ready; }
    // Ten times the demo's items: its own export imported nine times more.
    bool GrowTenfold() {
        if (grown) return ready;
        grown = true;
        const fs::path exported = folder.Path() / "demo.json";
        ready = RunTool(root, {"export", "--output", exported.string()});
        for (int i = 0; ready && i < 9; ++i) ready = RunTool(root, {"import", exported.string()});
        return ready;
    }

private:
    BenchDevice() : root(folder.Path() / "device") {
        ready = RunTool(root, {"init", "--demo"});
        // The demo's settings, without the splash.
        benchtest::WriteSettings(root, "App.IndicatorColors=2\r\nApp.SplashDelay=0\r\nApp.ViewStartup=1\r\n");
        pal::testing::UseDevice(root);
    }

    pal::testing::TempFolder folder;
    fs::path root;
    bool ready = false;
    bool grown = false;
};

// The Agenda window's rows (its automation property) and place, when the
// process shows one.
struct AgendaWindow {
    std::string rows;
    std::int64_t top = 0;
    std::int64_t bottom = 0;
};

std::optional<AgendaWindow> FindAgenda(pid_t pid) {
    const auto windows = pal::testing::ProgramWindows(pid, 1000ms);
    if (!windows) return std::nullopt;
    for (const pal::testing::AutomationWindow& w : *windows)
        if (w.className == u"PV:Agenda" && w.visible) {
            const auto rows = w.properties.find(u"rows");
            return AgendaWindow{rows != w.properties.end() ? pal::testing::ToUtf8(rows->second) : std::string(), w.top,
                                w.bottom};
        }
    return std::nullopt;
}

// The pixel of the screen at (x, y), 0x00RRGGBB.
std::optional<std::uint32_t> ScreenPixel(pid_t pid, int x, int y) {
    const auto screen = pal::testing::ProgramScreen(pid, 1000ms);
    if (!screen || x < 0 || y < 0 || x >= screen->width || y >= screen->height) return std::nullopt;
    return screen->At(x, y);
}

int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

// The Agenda's rows once everything has loaded: its rows when they have not
// changed for three seconds; nothing when no Agenda came within 60 s.
std::optional<std::string> SettledRows(const fs::path& root) {
    ChildProcess program(BinDir() / "palvero", {"--headless", "--device", root.string()}, kClock);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::string last;
    auto since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        const auto agenda = FindAgenda(program.Pid());
        const auto now = std::chrono::steady_clock::now();
        if (agenda && agenda->rows != last) {
            last = agenda->rows;
            since = now;
        } else if (!last.empty() && Lines(last) > kDaysShown && now - since > 3s) {
            Stop(program);
            return last;
        }
        std::this_thread::sleep_for(10ms);
    }
    Stop(program);
    return std::nullopt;
}

// The resident memory of process `pid` in kilobytes (its VmRSS); nothing
// when it cannot be read.
std::optional<long> ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return std::nullopt;
}

// The processor time process `pid` has used, user and system, in
// milliseconds; nothing when it cannot be read.
std::optional<double> ProcessorMilliseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // The fields after the command name, which may hold blanks, in brackets.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stoul(field);  // utime, stime
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct StartFigures {
    double seconds = 0;
    long residentKb = 0;
    double processorMs = 0;
};

// One start: the seconds until the Agenda lists `rows` (any items when
// empty) and the screen shows it painted, and the program's resident memory
// then; nothing when that did not come within 60 s.
std::optional<StartFigures> StartOnce(const fs::path& root, const std::string& rows) {
    const auto started = std::chrono::steady_clock::now();
    ChildProcess program(BinDir() / "palvero", {"--headless", "--device", root.string()}, kClock);
    std::optional<StartFigures> figures;
    const auto deadline = started + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto agenda = FindAgenda(program.Pid());
        if (agenda && (rows.empty() ? Lines(agenda->rows) > kDaysShown : agenda->rows == rows)) {
            const auto pixel = ScreenPixel(program.Pid(), 0, static_cast<int>((agenda->top + agenda->bottom) / 2));
            if (pixel && *pixel == kListBkgd) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                figures = StartFigures{seconds, ResidentKilobytes(program.Pid()).value_or(0),
                                       ProcessorMilliseconds(program.Pid()).value_or(0)};
                break;
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    Stop(program);
    return figures;
}

enum class Until { firstItems, allRows };

void Measure(benchmark::State& state, BenchDevice& device, Until until) {
    if (!device.Ready()) {
        state.SkipWithError("the device could not be made");
        return;
    }
    const auto settled = SettledRows(device.Root());
    if (!settled) {
        state.SkipWithError("no Agenda with rows within 60 s");
        return;
    }
    const std::string rows = until == Until::allRows ? *settled : std::string();
    std::vector<long> residentKb;
    std::vector<double> processorMs;
    for (auto _ : state) {
        const auto figures = StartOnce(device.Root(), rows);
        if (!figures) {
            state.SkipWithError("no painted Agenda within 60 s");
            return;
        }
        state.SetIterationTime(figures->seconds);
        residentKb.push_back(figures->residentKb);
        processorMs.push_back(figures->processorMs);
    }
    state.counters["rows"] = Lines(*settled);
    std::sort(residentKb.begin(), residentKb.end());
    const size_t n = residentKb.size();
    if (n > 0)
        state.counters["rss_MB"] =
            (n % 2 ? residentKb[n / 2] : (residentKb[n / 2 - 1] + residentKb[n / 2]) / 2) / 1024.0;
    std::sort(processorMs.begin(), processorMs.end());
    if (n > 0)
        state.counters["cpu_ms"] = n % 2 ? processorMs[n / 2] : (processorMs[n / 2 - 1] + processorMs[n / 2]) / 2;
}

void BM_StartToAgenda_Demo_FirstItems(benchmark::State& state) {
    Measure(state, BenchDevice::Get(), Until::firstItems);
}
void BM_StartToAgenda_Demo_AllRows(benchmark::State& state) { Measure(state, BenchDevice::Get(), Until::allRows); }

void BM_StartToAgenda_TenTimesTheDemo_FirstItems(benchmark::State& state) {
    BenchDevice& device = BenchDevice::Get();
    device.GrowTenfold();
    Measure(state, device, Until::firstItems);
}
void BM_StartToAgenda_TenTimesTheDemo_AllRows(benchmark::State& state) {
    BenchDevice& device = BenchDevice::Get();
    device.GrowTenfold();
    Measure(state, device, Until::allRows);
}

// In this order: the third grows the device of the first two.
BENCHMARK(BM_StartToAgenda_Demo_FirstItems)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToAgenda_Demo_AllRows)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToAgenda_TenTimesTheDemo_FirstItems)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToAgenda_TenTimesTheDemo_AllRows)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
