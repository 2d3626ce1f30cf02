// Time from a tap-equivalent (Enter on the selected row) in the Agenda to the
// preview's painted page: `palvero` started once, headless, on a VGA device
// (480x640) that holds one appointment today with 20 attendees and 4 KB of
// notes with web, e-mail and phone links. Each iteration selects the row
// before the timer starts, then times from sending Enter until the preview's
// HTML control publishes a text that holds the notes' last words and the
// screen shows its area painted (the page's background with ink on it, not
// the dialog's blank background or the Agenda still beneath). Back closes
// the preview and the Agenda is waited for before the next iteration.
//
// The key goes through palvero-device, as a script would send it: the
// timing holds that tool's start too.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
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

// Wednesday 4 March 2026, 08:00, on the device's clock.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};
const std::string kLastWords = "and that is where these notes end";
constexpr std::uint32_t kPageBkgd = 0xFFFFFF;

using benchtest::BinDir;
using benchtest::Property;
using benchtest::Windows;

bool RunTool(const fs::path& root, std::vector<std::string> args) {
    return benchtest::RunTool(root, std::move(args), kClock);
}

// About 4 KB of notes: paragraphs with a web address, an e-mail address and
// a phone number each, and the last words after them.
std::string Notes() {
    std::string notes;
    for (int i = 0; notes.size() < 4000; ++i) {
        notes += "Paragraph " + std::to_string(i + 1) + ": the agenda for this part is on www.example.com/part" +
                 std::to_string(i + 1) + ", questions go to office" + std::to_string(i + 1) +
                 "@example.com and the line is 555 01" + std::to_string(10 + i) +
                 "; bring the printed plans, the budget sheet and the list of open points.\\n";
    }
    return notes + kLastWords;
}

std::string AppointmentJson() {
    std::string recipients;
    for (int i = 1; i <= 20; ++i) {
        if (i > 1) recipients += ", ";
        recipients += R"({"Name": "Attendee )" + std::to_string(i) + R"(", "Address": "attendee)" + std::to_string(i) +
                      R"(@example.com"})";
    }
    return R"({"appointments": [{"Subject": "Planning", "Location": "Room 4", "Start": "2026-03-04T10:00",)"
           R"( "End": "2026-03-04T11:00", "Recipients": [)" +
           recipients + R"(], "Body": ")" + Notes() + "\"}]}";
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
        ready = RunTool(root, {"init", "--profile", "pocketpc-vga"});
        const fs::path items = folder.Path() / "items.json";
        std::ofstream(items) << AppointmentJson();
        ready = ready && RunTool(root, {"import", items.string()});
        benchtest::WriteSettings(root, "App.SplashDelay=0\r\nApp.ViewStartup=1\r\n");
        pal::testing::UseDevice(root);
    }

    pal::testing::TempFolder folder;
    fs::path root;
    bool ready = false;
};

bool IsAgenda(const AutomationWindow& w) { return w.className == u"PV:Agenda" && w.visible; }
bool IsPreview(const AutomationWindow& w) { return w.className == u"Dialog" && w.visible && w.parent == 0; }
bool IsPage(const AutomationWindow& w) { return w.className == u"DISPLAYCLASS" && w.visible; }

// The Agenda shows, listing the appointment, and no preview is open.
bool AgendaInFront(pid_t pid) {
    bool agenda = false;
    for (const AutomationWindow& w : Windows(pid)) {
        if (IsPreview(w)) return false;
        agenda = agenda || (IsAgenda(w) && Property(w, u"rows").find("Planning") != std::string::npos);
    }
    return agenda;
}

// The page's area on the screen is painted: mostly the page's background,
// with ink on it. Only the area's left three quarters count: the scroll bar
// at its right edge is ink on a page not painted yet.
bool Painted(pid_t pid, const AutomationWindow& page) {
    const auto screen = pal::testing::ProgramScreen(pid, 1000ms);
    if (!screen) return false;
    const int left = static_cast<int>(std::max<std::int64_t>(page.left, 0));
    const int top = static_cast<int>(std::max<std::int64_t>(page.top, 0));
    const int right =
        static_cast<int>(std::min<std::int64_t>(page.left + (page.right - page.left) * 3 / 4, screen->width));
    const int bottom = static_cast<int>(std::min<std::int64_t>(page.bottom, screen->height));
    long background = 0, ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) (screen->At(x, y) == kPageBkgd ? background : ink) += 1;
    return ink > 0 && background > ink;
}

bool PageShown(pid_t pid) {
    for (const AutomationWindow& w : Windows(pid))
        if (IsPage(w) && Property(w, u"text").find(kLastWords) != std::string::npos) return Painted(pid, w);
    return false;
}

bool WaitUntil(bool (*done)(pid_t), pid_t pid, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done(pid)) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

void BM_TapToPaintedPreview(benchmark::State& state) {
    BenchDevice& device = BenchDevice::Get();
    if (!device.Ready()) {
        state.SkipWithError("the device could not be made");
        return;
    }
    ChildProcess program(BinDir() / "palvero", {"--headless", "--device", device.Root().string()}, kClock);
    const pid_t pid = program.Pid();
    const fs::path& root = device.Root();
    std::string error;
    std::vector<double> seconds;
    if (!WaitUntil(AgendaInFront, pid, 60s)) error = "no Agenda with the appointment within 60 s";
    for (auto _ : state) {
        if (!error.empty()) break;
        // Up past the day's heading, then down onto the appointment,
        // wherever the selection was left.
        bool selected = true;
        for (const char* key : {"up", "up", "up", "down"}) selected = selected && RunTool(root, {"key", key});
        if (!selected || !RunTool(root, {"wait-idle"})) {
            error = "the appointment's row could not be selected";
            break;
        }
        const auto started = std::chrono::steady_clock::now();
        if (!RunTool(root, {"key", "action"}) || !WaitUntil(PageShown, pid, 30s)) {
            error = "no painted preview within 30 s";
            break;
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        state.SetIterationTime(seconds.back());
        if (!RunTool(root, {"key", "back"}) || !WaitUntil(AgendaInFront, pid, 30s)) {
            error = "Back did not bring the Agenda back within 30 s";
            break;
        }
    }
    benchtest::Stop(program);
    benchtest::ReportRuns(state, error, std::move(seconds));
}

BENCHMARK(BM_TapToPaintedPreview)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
