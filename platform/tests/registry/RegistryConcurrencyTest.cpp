// The registry shared by threads and by processes of one device.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "RegistryTestSupport.h"
#include "TempDevice.h"
#include "platform/registry.h"

namespace pal::testing {
namespace {

using RegistryConcurrency = DeviceTest;

std::u16string Name(const char16_t* prefix, int n) {
    std::u16string name(prefix);
    for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
    return name;
}

TEST_F(RegistryConcurrency, ThreadsWriteAndCreateTogether) {
    constexpr int kThreads = 6, kValues = 40;
    std::atomic<int> createdNew{0}, failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ScopedKey key;
            DWORD disposition = 0;
            if (CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Shared", key, &disposition) != ERROR_SUCCESS) {
                ++failures;
                return;
            }
            if (disposition == REG_CREATED_NEW_KEY) ++createdNew;
            for (int i = 0; i < kValues; ++i) {
                if (SetDword(key.get(), Name(u"t", t * 1000 + i).c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS)
                    ++failures;
                DWORD read = 0;
                if (GetDword(key.get(), Name(u"t", t * 1000 + i).c_str(), read) != ERROR_SUCCESS || read != DWORD(i))
                    ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(createdNew.load(), 1);
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Shared", 0, 0, key.Out()), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, static_cast<DWORD>(kThreads * kValues));
}

TEST_F(RegistryConcurrency, AnotherProcessSeesWhatOneWrote) {
    // The child writes; the parent, which has not used the registry yet,
    // reads it afterwards from the file.
    int code = RunInChild([] {
        ScopedKey key;
        if (CreateKey(HKEY_CURRENT_USER, u"Software\\Microsoft\\Shell", key) != ERROR_SUCCESS) return 1;
        if (SetDword(key.get(), u"HasKeyboard", 1) != ERROR_SUCCESS) return 2;
        if (SetString(key.get(), u"Owner", u"child") != ERROR_SUCCESS) return 3;
        return 0;
    });
    ASSERT_EQ(code, 0);
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\microsoft\\shell", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    DWORD value = 0;
    ASSERT_EQ(GetDword(key.get(), u"HasKeyboard", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
}

TEST_F(RegistryConcurrency, AProcessMadeByForkUsesTheRegistryOfItsOwn) {
    // The parent's connection is open when it forks: the child must open its
    // own and may still use the handles it inherited.
    ScopedKey key;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Fork", key), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key.get(), u"parent", 1), ERROR_SUCCESS);
    HKEY inherited = key.get();
    int code = RunInChild([inherited] {
        DWORD value = 0;
        if (GetDword(inherited, u"parent", value) != ERROR_SUCCESS || value != 1) return 1;
        return SetDword(inherited, u"child", 2) == ERROR_SUCCESS ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    DWORD value = 0;
    ASSERT_EQ(GetDword(key.get(), u"child", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    ASSERT_EQ(SetDword(key.get(), u"after", 3), ERROR_SUCCESS);
}

TEST_F(RegistryConcurrency, ProcessesRacingToCreateAKeyMakeItOnce) {
    constexpr int kChildren = 5;
    std::vector<pid_t> children;
    int pipes[2];
    ASSERT_EQ(::pipe(pipes), 0);
    for (int c = 0; c < kChildren; ++c) {
        pid_t pid = ::fork();
        if (pid == 0) {
            // Start together when the parent closes the pipe.
            char byte;
            ::close(pipes[1]);
            while (::read(pipes[0], &byte, 1) > 0) {
            }
            ScopedKey key;
            DWORD disposition = 0;
            if (CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Race\\Key", key, &disposition) != ERROR_SUCCESS) ::_exit(3);
            for (int i = 0; i < 20; ++i)
                if (SetDword(key.get(), Name(u"c", c * 100 + i).c_str(), DWORD(i)) != ERROR_SUCCESS) ::_exit(4);
            ::_exit(disposition == REG_CREATED_NEW_KEY ? 1 : 2);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    ::close(pipes[0]);
    ::close(pipes[1]);
    int created = 0, opened = 0;
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 1) ++created;
        else if (WEXITSTATUS(status) == 2) ++opened;
        else ADD_FAILURE() << "child failed with " << WEXITSTATUS(status);
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(opened, kChildren - 1);
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Race\\Key", 0, 0, key.Out()), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, static_cast<DWORD>(kChildren * 20));
}

}  // namespace
}  // namespace pal::testing
