// Helpers shared by the modules tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>

#include "TempDevice.h"
#include "modules/ResourceModuleFormat.h"
#include "platform/types.h"

namespace pal::testing {

constexpr const char* kModuleHostPath = "Program Files/Palvero/Palvero.exe.0409.mui";

inline std::map<std::uint32_t, std::u16string> SampleTexts() {
    return {{1, u"One"}, {391, u"Palvero"}, {1002, u"Meeting"}, {5001, u"A longer text\nwith a line break"}};
}

// GetProcAddress's result as the function it is.
template <typename Function>
Function ProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// What a build tool said (its standard output and error) and its exit code
// (-1 when it did not exit normally).
struct ToolRun {
    std::string said;
    int exitCode = -1;
};

// Runs a shell command line, a build tool with its arguments.
inline ToolRun RunTool(const std::string& commandLine) {
    ToolRun run;
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.said.append(buffer, n);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// A well-formed language module of the sample texts in the device's program
// folder.
inline void InstallSampleModule(const TempDevice& device, const std::string& hostPath = kModuleHostPath) {
    device.WriteHostFile(hostPath, BuildResourceModule(0x0409, SampleTexts()));
}

}  // namespace pal::testing
