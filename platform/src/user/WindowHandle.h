// Window handles: which process of the device a window lives in, and which
// window of that process it is.
//
// Layout of the 64-bit value:
//   bits 63..42  the host process id (the host allows at most 2^22)
//   bits 41..1   the window's serial number in that process
//   bit 0        always 0 (callers set it to ask SetForegroundWindow for the
//                window's last active popup)
// Serial numbers count up from the milliseconds the host has been running
// when the process makes its first window. A process that later gets the
// same process id therefore starts above every number the earlier one can
// have handed out, so a handle is never reused while the device runs.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace pal {

struct WindowHandleParts {
    std::uint32_t pid = 0;
    std::uint64_t serial = 0;
};

HWND MakeWindowHandle(std::uint32_t pid, std::uint64_t serial);
// Nothing for values that cannot name a window: null, the special values of
// SetWindowPos and HWND_BROADCAST, and any value with its lowest bit set.
std::optional<WindowHandleParts> SplitWindowHandle(HWND window);
// The next serial number of this process.
std::uint64_t NextWindowSerial();
std::uint32_t ThisProcessId();
// True when the handle belongs to this process (says nothing about whether
// the window still exists).
bool IsLocalHandle(HWND window);

// The value as an unsigned number (for the bus and for messages).
inline std::uint64_t HandleValue(HWND window) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
}
inline HWND HandleFromValue(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

}  // namespace pal
