// A window that records the broker's messages, and the device's state
// values as the tests read and write them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SystemTimes.h"
#include "TempDevice.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/user.h"

namespace pal::testing {

constexpr UINT kStateChanged = WM_APP + 0x14;
constexpr DWORD kTimeData = 1;
constexpr DWORD kSyncData = 2;

struct Posted {
    WPARAM wParam;
    LPARAM lParam;
};

class BrokerTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Watches a value with the window (messages kStateChanged).
    HREGNOTIFY Watch(LPCWSTR subKey, LPCWSTR value, DWORD userData, HKEY root = HKEY_LOCAL_MACHINE);
    // Takes the window's messages so far.
    std::vector<Posted> Take();
    // Takes messages until `count` have come (or 10 s passed).
    std::vector<Posted> TakeAtLeast(size_t count);

    HWND window_ = nullptr;
};

void SetDword(LPCWSTR subKey, LPCWSTR value, DWORD data);
void SetText(LPCWSTR subKey, LPCWSTR value, LPCWSTR text);
std::optional<std::uint64_t> StoredTime();
// The FILETIME value of a local time "YYYY-MM-DDTHH:MM".
std::uint64_t LocalFileTime(const std::string& iso);

}  // namespace pal::testing
