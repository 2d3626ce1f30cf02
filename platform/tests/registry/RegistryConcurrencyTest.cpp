// The registry shared by threads and by processes of one device.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "RegistryTestSupport.h"
#include "TempDevice.h"
#include "platform/registry.h"

namespace pal::testing {
namespace {

using RegistryConcurrency = DeviceTest;

// The digits from std::to_string are plain ASCII, so widening each char with a cast gives the
// right UTF-16 unit: Name(u"t", 2007) returns u"t2007".
std::u16string Name(const char16_t* prefix, int n) {
    std::u16string name(prefix);
    for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
    return name;
}

TEST_F(RegistryConcurrency, ThreadsWriteAndCreateTogether) {
    // Threads get separate name ranges through t * 1000 + i, which stay disjoint while kValues is
    // at most 1000: thread 2 writes t2000 to t2039. All six threads together leave 6 * 40 = 240
    // distinct values in one key.
    constexpr int kThreads = 6, kValues = 40;
    std::atomic<int> createdNew{0}, failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes t while threads run. The
        // counters are captured by reference and must outlive the threads, which the join below
        // ensures.
        threads.emplace_back([&, t] {
            ScopedKey key;
            DWORD disposition = 0;
            // Failures are counted in an atomic and judged on the main thread after the join,
            // since a fatal assertion in here would only leave the lambda and not the test.
            if (CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Shared", key, &disposition) != ERROR_SUCCESS) {
                ++failures;
                return;
            }
            if (disposition == REG_CREATED_NEW_KEY) ++createdNew;
            for (int i = 0; i < kValues; ++i) {
                if (SetDword(key.get(), Name(u"t", t * 1000 + i).c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS)
                    ++failures;
                DWORD read = 0;
                // No other thread writes this name, so reading back anything but i means that a
                // concurrent write disturbed this one.
                if (GetDword(key.get(), Name(u"t", t * 1000 + i).c_str(), read) != ERROR_SUCCESS || read != DWORD(i))
                    ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // All six threads ask to create the same key, but just one may be told that it is new. The
    // others must get REG_OPENED_EXISTING_KEY.
    EXPECT_EQ(createdNew.load(), 1);
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Shared", 0, 0, key.Out()), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, static_cast<DWORD>(kThreads * kValues));
}

// A second process of this device running the registry helper.
class Helper {
public:
    // The child is given this device's root through its environment, which is how both processes
    // come to work on the same registry.
    explicit Helper(const TempDevice& device)
        : process_(HelperProgram("platform_registry_helper"), {}, {DeviceEnvironment(device.Root())}) {}
    // Sends one command and waits for its one line of reply. Replies come back in the order of the
    // commands, so after a Tell the matching Answer must be read before the next Ask. The
    // bracketed texts equal no real reply, so a dead helper shows up as a failed comparison.
    std::string Ask(const std::string& command) {
        if (!process_.WriteLine(command)) return "<not running>";
        return Answer();
    }
    bool Tell(const std::string& command) { return process_.WriteLine(command); }
    std::string Answer() { return process_.ReadLine().value_or("<no answer>"); }

private:
    ChildProcess process_;
};

TEST_F(RegistryConcurrency, AnotherProcessSeesWhatOneWrote) {
    Helper helper(device_);
    ASSERT_EQ(helper.Ask("set HKCU\\Software\\Microsoft\\Shell HasKeyboard 1"), "set 0");
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\microsoft\\shell", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    DWORD value = 0;
    ASSERT_EQ(GetDword(key.get(), u"HasKeyboard", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    // And back, while both have the registry open.
    ASSERT_EQ(SetDword(key.get(), u"HasKeyboard", 0), ERROR_SUCCESS);
    // The first number is the result and the second the value, so this is a successful read of the
    // 0 just written here.
    EXPECT_EQ(helper.Ask("get HKCU\\Software\\Microsoft\\Shell haskeyboard"), "get 0 0");
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Microsoft"), ERROR_SUCCESS);
    // Deleting Software\Microsoft took Shell with it. The helper's open now fails with 2,
    // ERROR_FILE_NOT_FOUND, and its value stays at the initial 0.
    EXPECT_EQ(helper.Ask("get HKCU\\Software\\Microsoft\\Shell HasKeyboard"), "get 2 0");
}

TEST_F(RegistryConcurrency, ProcessesRacingToCreateAKeyMakeItOnce) {
    constexpr int kHelpers = 5;
    std::vector<std::unique_ptr<Helper>> helpers;
    for (int i = 0; i < kHelpers; ++i) helpers.push_back(std::make_unique<Helper>(device_));
    // Everyone is asked before anyone's answer is read.
    for (auto& helper : helpers) ASSERT_TRUE(helper->Tell("create HKLM\\Software\\Race\\Key"));
    int created = 0, opened = 0;
    for (auto& helper : helpers) {
        std::string answer = helper->Answer();
        // The second number is the disposition: 1 is REG_CREATED_NEW_KEY and 2 is
        // REG_OPENED_EXISTING_KEY.
        if (answer == "create 0 1")
            ++created;
        else if (answer == "create 0 2")
            ++opened;
        else
            ADD_FAILURE() << answer;
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(opened, kHelpers - 1);
    // Helper i writes c(i * 100) to c(i * 100 + 9), for example c300 to c309 for i = 3, so the
    // names never collide and 50 values must remain.
    for (int i = 0; i < kHelpers; ++i)
        for (int v = 0; v < 10; ++v)
            ASSERT_TRUE(helpers[i]->Tell("set HKLM\\Software\\Race\\Key c" + std::to_string(i * 100 + v) + " 1"));
    // Reading ten answers from each helper also waits until every write is done; counting the
    // values earlier could miss some.
    for (auto& helper : helpers)
        for (int v = 0; v < 10; ++v) ASSERT_EQ(helper->Answer(), "set 0");
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Race\\Key", 0, 0, key.Out()), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, static_cast<DWORD>(kHelpers * 10));
}

TEST_F(RegistryConcurrency, AProcessMadeByForkUsesTheRegistryOfItsOwn) {
#ifdef PALVERO_TSAN
    // GTEST_SKIP returns from the test, so nothing below runs in such a build.
    GTEST_SKIP() << "ThreadSanitizer does not follow a child of a threaded process that starts threads";
#endif
    // The parent's connection is open when it forks: the child must open its
    // own and may still use the handles it inherited.
    ScopedKey key;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Fork", key), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key.get(), u"parent", 1), ERROR_SUCCESS);
    HKEY inherited = key.get();
    // The exit code is the child's only report: 1 means that the inherited handle could not read
    // the parent's value, 2 that it could not write. The raw HKEY is captured, and the child
    // leaves through _exit, so the ScopedKey is not closed there.
    int code = RunInChild([inherited] {
        DWORD value = 0;
        if (GetDword(inherited, u"parent", value) != ERROR_SUCCESS || value != 1) return 1;
        return SetDword(inherited, u"child", 2) == ERROR_SUCCESS ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    DWORD value = 0;
    ASSERT_EQ(GetDword(key.get(), u"child", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    // The parent's own connection must still accept writes after the child has used the registry
    // and gone.
    ASSERT_EQ(SetDword(key.get(), u"after", 3), ERROR_SUCCESS);
}

}  // namespace
}  // namespace pal::testing
