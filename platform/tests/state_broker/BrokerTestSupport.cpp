/*
 * Records the messages a registry watch posts to a window and reads or writes the registry values
 * behind them. SetUp creates the window that Watch names as receiver, and WatcherProc adds each
 * kStateChanged message to one process-wide list. Take and TakeAtLeast pump first, because a
 * posted message reaches that list only when it is dispatched, and then empty it.
 */
#include "BrokerTestSupport.h"

#include "MessagePump.h"
#include "SharedList.h"
#include "TestWindows.h"
#include "device/DeviceClock.h"

namespace pal::testing {

namespace {

SharedList<Posted>& PostedSoFar() {
    // Allocated once and never deleted, so no destructor runs on the list at process exit.
    static SharedList<Posted>* posted = new SharedList<Posted>;
    return *posted;
}

// Notes the broker's messages.
LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kStateChanged) {
        PostedSoFar().Add({wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void BrokerTest::SetUp() {
    RegisterTestClass(u"Test.BrokerWindow", WatcherProc);
    window_ = MakeWindow(u"Test.BrokerWindow", WS_POPUP, {0, 0, 10, 10});
    ASSERT_NE(window_, nullptr);
    PostedSoFar().Clear();
}

void BrokerTest::TearDown() {
    // A test may have destroyed the window itself.
    if (IsWindow(window_)) DestroyWindow(window_);
}

HREGNOTIFY BrokerTest::Watch(LPCWSTR subKey, LPCWSTR value, DWORD userData, HKEY root) {
    HREGNOTIFY handle = nullptr;
    EXPECT_EQ(RegistryNotifyWindow(root, subKey, value, window_, kStateChanged, userData, nullptr, &handle), S_OK);
    EXPECT_NE(handle, nullptr);
    return handle;
}

std::vector<Posted> BrokerTest::Take() {
    Pump();
    return PostedSoFar().Take();
}

std::vector<Posted> BrokerTest::TakeAtLeast(size_t count) {
    std::vector<Posted> out;
    PumpUntil([&] {
        // Each Take empties the shared list, so the rounds are gathered here. The result can hold
        // more than count messages, or fewer after a timeout.
        for (const Posted& p : Take()) out.push_back(p);
        return out.size() >= count;
    });
    return out;
}

void SetDword(LPCWSTR subKey, LPCWSTR value, DWORD data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void SetText(LPCWSTR subKey, LPCWSTR value, LPCWSTR text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    // REG_SZ data includes its terminator: "on" is (2 + 1) * 2 = 6 bytes.
    const DWORD bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR));
    EXPECT_EQ(RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes), ERROR_SUCCESS);
    RegCloseKey(key);
}

std::optional<std::uint64_t> StoredTime() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\DateTime", 0, 0, &key) != ERROR_SUCCESS) return std::nullopt;
    std::uint64_t value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG rc = RegQueryValueExW(key, u"Time", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A missing value and one of another type both read as no stored time.
    if (rc != ERROR_SUCCESS || type != REG_BINARY) return std::nullopt;
    return value;
}

std::uint64_t LocalFileTime(const std::string& iso) {
    auto utc = DeviceClock::ParseLocalIso(iso);
    EXPECT_TRUE(utc.has_value()) << iso;
    // EXPECT_TRUE does not stop the function, so an unparsable time yields 0 instead of
    // dereferencing an empty optional.
    return utc ? DeviceClock::UtcToLocal(*utc) : 0;
}

}  // namespace pal::testing
