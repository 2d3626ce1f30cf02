// A helper program run by a test as a separate process of the same device:
// its standard input and output are pipes, so the test can script it line by
// line; it is killed and reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pal::testing {

class ChildProcess {
public:
    // Starts `program` with `args` and this process's environment plus
    // `environment` ("NAME=value", replacing a variable of the same name).
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Sends one line (a newline is added).
    bool WriteLine(const std::string& line);
    // The next line of its output without the newline; nothing when it has
    // ended its output or `timeout` passed.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Its standard input then reads end-of-file.
    void CloseInput();
    void Signal(int signal);
    // Waits for it to end: its wait status, or nothing when `timeout` passed.
    std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    pid_t pid_ = -1;
    int input_ = -1;   // write end of its stdin
    int output_ = -1;  // read end of its stdout
    bool reaped_ = false;
    std::string buffered_;
};

// A helper program built next to the running test executable.
std::filesystem::path HelperProgram(const std::string& name);

// "PALVERO_DEVICE=<root>": makes a helper use the test's device.
std::string DeviceEnvironment(const std::filesystem::path& root);

}  // namespace pal::testing
