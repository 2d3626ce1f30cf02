// What the program's benchmarks share: the built programs beside the
// benchmark's own folder, run to their end on a device with the clock the
// benchmark gives them.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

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

}  // namespace benchtest
