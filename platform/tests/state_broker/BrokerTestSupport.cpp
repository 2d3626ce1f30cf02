#include "BrokerTestSupport.h"

#include <thread>

#include "device/DeviceClock.h"

namespace pal::testing {

namespace {

std::mutex g_lock;
std::vector<Posted> g_posted;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kStateChanged) {
        std::lock_guard<std::mutex> guard(g_lock);
        g_posted.push_back({wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

void BrokerTest::SetUp() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = u"Test.BrokerWindow";
    RegisterClassW(&cls);
    window_ = CreateWindowExW(0, u"Test.BrokerWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    std::lock_guard<std::mutex> guard(g_lock);
    g_posted.clear();
}

void BrokerTest::TearDown() {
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
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<Posted> out;
    out.swap(g_posted);
    return out;
}

std::vector<Posted> BrokerTest::TakeAtLeast(size_t count) {
    std::vector<Posted> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
        for (const Posted& p : Take()) out.push_back(p);
        if (out.size() < count) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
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
    const DWORD bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR));
    EXPECT_EQ(RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes), ERROR_SUCCESS);
    RegCloseKey(key);
}

std::optional<std::uint64_t> StoredTime() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\DateTime", 0, 0, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::uint64_t value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG rc = RegQueryValueExW(key, u"Time", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_BINARY) return std::nullopt;
    return value;
}

std::uint64_t LocalFileTime(const std::string& iso) {
    auto utc = DeviceClock::ParseLocalIso(iso);
    EXPECT_TRUE(utc.has_value()) << iso;
    return utc ? DeviceClock::UtcToLocal(*utc) : 0;
}

}  // namespace pal::testing
