// RegistryNotifyWindow: a window hears of every change of the value it
// watches, once per change, until the watch is closed or the window goes.
#include <atomic>
#include <thread>

#include "BrokerTestSupport.h"

namespace pal::testing {
namespace {

using WatchTest = BrokerTest;
constexpr LPCWSTR kKey = u"Software\\Palvero\\Test";

// Deletes one value and leaves its key in place. The key must exist, or the ASSERT ends this
// helper before the deletion.
void Delete(LPCWSTR subKey, LPCWSTR value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, value), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(WatchTest, EachChangeOfTheValuePostsItsNewNumberAndTheUserData) {
    HREGNOTIFY watch = Watch(kKey, u"Flag", 77);  // neither key nor value exists yet
    EXPECT_TRUE(Take().empty()) << "watching tells nothing";

    struct Step {
        const char* what;
        std::function<void()> change;
        // An empty optional expects silence, whereas 0 expects a message whose wParam is 0, as for
        // text or a deleted value.
        std::optional<WPARAM> posted;  // nothing: no message
    };
    // The order matters, as each step starts from the state the one before left. Writing 5 again
    // is silent only because 5 is already stored, and "off" after "on" posts although both give
    // wParam 0, so it is the stored data that counts and not the number posted. The last step
    // deletes the parent key, which takes the watched value with it.
    const Step steps[] = {
        {"created", [] { SetDword(kKey, u"Flag", 5); }, 5},
        {"written with the same number", [] { SetDword(kKey, u"Flag", 5); }, std::nullopt},
        {"another number", [] { SetDword(kKey, u"Flag", 0xFFFFFFFFu); }, 0xFFFFFFFFu},
        {"another value of the key", [] { SetDword(kKey, u"Other", 9); }, std::nullopt},
        {"the same name in another key", [] { SetDword(u"Software\\Palvero\\Elsewhere", u"Flag", 3); }, std::nullopt},
        {"turned into text", [] { SetText(kKey, u"Flag", u"on"); }, 0},
        {"other text", [] { SetText(kKey, u"Flag", u"off"); }, 0},
        {"deleted", [] { Delete(kKey, u"Flag"); }, 0},
        {"the key deleted without the value", [] { RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey); }, std::nullopt},
        {"made again", [] { SetDword(kKey, u"Flag", 7); }, 7},
        {"the key deleted with it", [] { RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Palvero"); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Taken after every step, so that a message is counted against the change that caused it.
        const std::vector<Posted> got = Take();
        if (!step.posted) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].wParam, *step.posted);
        EXPECT_EQ(got[0].lParam, 77);
    }
    EXPECT_EQ(RegistryCloseNotification(watch), S_OK);
}

TEST_F(WatchTest, NamesAreMatchedWithoutRegardToCase) {
    // Besides the case, the leading and trailing backslashes differ from the path written below,
    // and the watch must still match.
    Watch(u"\\system\\STATE\\activesync\\", u"SYNCHRONIZING", kSyncData);
    SetDword(u"System\\State\\ActiveSync", u"Synchronizing", 1);
    const std::vector<Posted> got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 1u);
    EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(kSyncData));
}

TEST_F(WatchTest, AClosedWatchPostsNothingMore) {
    HREGNOTIFY watch = Watch(kKey, u"Flag", 1);
    // Both watches share the window and the value; only the user data, 1 or 2, shows which one
    // posted.
    HREGNOTIFY other = Watch(kKey, u"Flag", 2);
    EXPECT_EQ(RegistryCloseNotification(watch), S_OK);
    SetDword(kKey, u"Flag", 1);
    const std::vector<Posted> got = Take();
    ASSERT_EQ(got.size(), 1u) << "the other watch goes on";
    EXPECT_EQ(got[0].lParam, 2);
    EXPECT_EQ(RegistryCloseNotification(watch), E_INVALIDARG) << "closed already";
    EXPECT_EQ(RegistryCloseNotification(nullptr), E_INVALIDARG);
    EXPECT_EQ(RegistryCloseNotification(other), S_OK);
}

TEST_F(WatchTest, BadArgumentsAreRefused) {
    // Starts as a non-null dummy, so that the null check below shows the refused call cleared it.
    HREGNOTIFY handle = reinterpret_cast<HREGNOTIFY>(1);
    EXPECT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, kKey, u"Flag", window_, kStateChanged, 0, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, kKey, u"Flag", nullptr, kStateChanged, 0, nullptr, &handle),
              E_INVALIDARG);
    EXPECT_EQ(handle, nullptr);
    HKEY open = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &open, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegistryNotifyWindow(open, nullptr, u"Flag", window_, kStateChanged, 0, nullptr, &handle), E_INVALIDARG)
        << "only root keys";
    RegCloseKey(open);
    // Only a non-null pointer is needed here. It points at an unrelated local, not at a real
    // condition, so the call has to refuse it without relying on its contents.
    auto* condition = reinterpret_cast<NOTIFICATIONCONDITION*>(&open);
    EXPECT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, kKey, u"Flag", window_, kStateChanged, 0, condition, &handle),
              E_NOTIMPL);
    // The literal spells two backslashes in a row, which leaves an empty name between a and b.
    EXPECT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"a\\\\b", u"Flag", window_, kStateChanged, 0, nullptr, &handle),
              E_INVALIDARG)
        << "an empty key name";
}

TEST_F(WatchTest, AWindowThatIsGoneEndsThePostingHarmlessly) {
    HREGNOTIFY watch = Watch(kKey, u"Flag", 1);
    // Only the window goes; the watch stays registered, and closing it at the end must still
    // succeed.
    DestroyWindow(window_);
    SetDword(kKey, u"Flag", 1);
    SetDword(kKey, u"Flag", 2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(RegistryCloseNotification(watch), S_OK);
}

TEST_F(WatchTest, ChangesFromManyThreadsEndWithTheLastValueAndNeverRepeatOne) {
    Watch(kKey, u"Counter", 1);
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    // Shared by the writers, so fetch_add hands out each number from 1 to 200 once and no two
    // writes carry the same value.
    std::atomic<int> next{1};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) SetDword(kKey, u"Counter", static_cast<DWORD>(next.fetch_add(1)));
        });
    }
    for (auto& w : writers) w.join();
    // Written after every writer has joined, so it is the last change, and 1000 lies outside the 1
    // to 200 used before.
    SetDword(kKey, u"Counter", 1000);
    const std::vector<Posted> got = Take();
    ASSERT_FALSE(got.empty());
    // At most one message per write: 4 * 50 + 1 = 201. Fewer are accepted, since a later write may
    // replace a value before it is told.
    EXPECT_LE(got.size(), static_cast<size_t>(kThreads * kEach + 1));
    EXPECT_EQ(got.back().wParam, 1000u) << "the last message tells the value as it is";
    // As all the written numbers differ, two equal neighbours would mean that one value was told
    // twice.
    for (size_t i = 1; i < got.size(); ++i) EXPECT_NE(got[i].wParam, got[i - 1].wParam) << "at " << i;
}

}  // namespace
}  // namespace pal::testing
