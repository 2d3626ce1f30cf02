// Asking a program that runs on the test's device, over the device's bus,
// for what automation offers everyone (palvero-device asks the same): its
// windows and its screen. The test process must use that device first
// (TempDevice, or UseDevice for a folder palvero-device made).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Picture.h"

namespace pal::testing {

struct AutomationWindow {
    std::uint64_t handle = 0;
    std::uint32_t process = 0;
    std::uint32_t thread = 0;
    std::u16string className;
    std::u16string text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int64_t id = 0;
    bool visible = false;
    bool focused = false;
    bool enabled = false;
    std::uint64_t parent = 0;  // 0 for a top-level window
    std::uint64_t owner = 0;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;  // screen coordinates
    // What the program gave the window through SetWindowAutomationProperty,
    // by name.
    std::map<std::u16string, std::u16string> properties;
};

// The process's windows, parents before their children, topmost first, with
// their automation properties; nothing when it did not answer within
// `timeout`.
std::optional<std::vector<AutomationWindow>> ProgramWindows(
    pid_t process, std::chrono::milliseconds timeout = std::chrono::seconds(1));

// The process's screen as a person sees it; nothing when it did not answer
// within `timeout`.
std::optional<Picture> ProgramScreen(pid_t process, std::chrono::milliseconds timeout = std::chrono::seconds(1));

}  // namespace pal::testing
