// What the program's benchmarks share: the built programs beside the
// benchmark's own folder, run to their end on a device with the clock the
// benchmark gives them.
#pragma once

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "ProgramAutomation.h"
#include "Utf8.h"

namespace benchtest {

// The folder of the built programs: bench/ and bin/ sit side by side.
inline std::filesystem::path BinDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "bin";
}

// `program` on the device at `root`, its output read to the end; true when it
// exits with 0. Making a big device takes minutes on a slow machine.
inline bool RunProgram(const std::string& program, const std::filesystem::path& root, std::vector<std::string> args,
                       const std::vector<std::string>& environment) {
    using namespace std::chrono_literals;
    args.insert(args.begin(), {"--device", root.string()});
    pal::testing::ChildProcess child(BinDir() / program, args, environment);
    while (child.ReadLine(300s)) {
    }
    const auto status = child.Wait(300s);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// palvero-device on the device at `root`.
inline bool RunTool(const std::filesystem::path& root, std::vector<std::string> args,
                    const std::vector<std::string>& environment) {
    return RunProgram("palvero-device", root, std::move(args), environment);
}

// The runs' median, in milliseconds, as the counter "median_ms": the mean the
// library reports follows a slow outlier; the median not.
inline void ReportMedian(benchmark::State& state, std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    if (n > 0)
        state.counters["median_ms"] = 1000 * (n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2);
}

// The program's settings file on the device at `root`: `lines` of
// "Key=Value", each ended by CR LF, in ASCII, written as UTF-16LE with the
// byte-order mark.
inline void WriteSettings(const std::filesystem::path& root, const std::string& lines) {
    std::ofstream out(root / "Program Files" / "Palvero" / "palvero.dat", std::ios::binary);
    out.put('\xFF').put('\xFE');
    for (char c : lines) out.put(c).put('\0');
}

// Ends the running program and waits up to 30 s for it.
inline void Stop(pal::testing::ChildProcess& program) {
    using namespace std::chrono_literals;
    program.Signal(SIGTERM);
    program.Wait(30s);
}

// How a timed benchmark ends: skipped with `error` when one stopped its runs,
// else the runs' median.
inline void ReportRuns(benchmark::State& state, const std::string& error, std::vector<double> seconds) {
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    ReportMedian(state, std::move(seconds));
}

// The process's windows; none when it did not answer within a second.
inline std::vector<pal::testing::AutomationWindow> Windows(pid_t pid) {
    using namespace std::chrono_literals;
    auto windows = pal::testing::ProgramWindows(pid, 1000ms);
    return windows ? std::move(*windows) : std::vector<pal::testing::AutomationWindow>();
}

// The window's automation property `name` in UTF-8; "" without it.
inline std::string Property(const pal::testing::AutomationWindow& window, const std::u16string& name) {
    const auto found = window.properties.find(name);
    return found != window.properties.end() ? pal::testing::ToUtf8(found->second) : std::string();
}

}  // namespace benchtest
