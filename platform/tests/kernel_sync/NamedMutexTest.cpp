/*
 * Checks that a named mutex acts as one object for all processes of a device. The name exists
 * while some process has a handle, ownership moves between processes, and an owner that ends
 * without releasing leaves the mutex abandoned. Create opens the mutex here and tells whether it
 * was there before; StartHelper and Ask drive a second process that runs one command per line. As
 * Ask waits for the reply before the test goes on, the two processes take turns, except where a
 * test leaves a wait pending on purpose.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <memory>

#include "ChildProcess.h"
#include "SyncTestSupport.h"
#include "TempDevice.h"
#include "device/BusFolder.h"
#include "device/Device.h"
#include "kernel/NamedMutex.h"

namespace {

using pal::testing::ChildProcess;
using pal::testing::Handle;
using pal::testing::StartThread;

// Both constants must spell the same name: this process passes the UTF-16 form, and the helper
// converts the UTF-8 form it reads. If they differed, the two processes would open unrelated
// mutexes.
constexpr const char16_t* kName = u"Corvanti Palvero";
constexpr const char* kNameUtf8 = "Corvanti Palvero";

// The test process and scripted helper processes (SyncHelper.cpp) on one device.
class NamedMutexTest : public pal::testing::DeviceTest {
protected:
    // The device root goes to the helper through its environment, which puts both processes on the
    // same device. A failed start is recorded but doesn't end the test.
    std::unique_ptr<ChildProcess> StartHelper() {
        auto helper = std::make_unique<ChildProcess>(
            pal::testing::HelperProgram("platform_kernel_sync_helper"), std::vector<std::string>{},
            std::vector<std::string>{pal::testing::DeviceEnvironment(device_.Root())});
        EXPECT_TRUE(helper->Started());
        return helper;
    }
    // A missing reply turns into a text that matches no expected answer, so the comparison fails
    // readably.
    static std::string Ask(ChildProcess& helper, const std::string& command) {
        helper.WriteLine(command);
        return helper.ReadLine().value_or("<no answer>");
    }
    // CreateMutexW and whether it reported that the mutex already existed.
    static Handle Create(bool* existed, BOOL initialOwner = FALSE) {
        // Success alone doesn't tell a new mutex from an existing one; only the last error does.
        // The preset value matches neither accepted code, so a creation that leaves the last error
        // untouched fails the check below.
        SetLastError(0xdead);
        Handle mutex(CreateMutexW(nullptr, initialOwner, kName));
        EXPECT_TRUE(mutex);
        *existed = GetLastError() == ERROR_ALREADY_EXISTS;
        EXPECT_TRUE(*existed || GetLastError() == ERROR_SUCCESS);
        return mutex;
    }
};

TEST_F(NamedMutexTest, ExistsWhileThisProcessHasAHandle) {
    bool existed = true;
    Handle first = Create(&existed);
    EXPECT_FALSE(existed);
    Handle second = Create(&existed);
    EXPECT_TRUE(existed);
    EXPECT_NE(first.get(), second.get());
    // Two handles were open, and dropping the first leaves one, which must keep the name alive.
    first = Handle();
    Handle third = Create(&existed);
    EXPECT_TRUE(existed) << "one handle was still open";
    second = Handle();
    third = Handle();
    Handle fresh = Create(&existed);
    EXPECT_FALSE(existed);

    // Its lock files live in the device bus folder.
    const auto folder = pal::DeviceBusFolder();
    // With an empty folder the path below would be relative to the current directory, so the test
    // stops here.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / ("mutex-" + pal::NamedMutex::FileKey(kName) + ".handles")));
}

TEST_F(NamedMutexTest, ExistsExactlyWhileAnotherProcessHasAHandle) {
    auto helper = StartHelper();
    EXPECT_EQ(Ask(*helper, std::string("create ") + kNameUtf8), "created 0");
    bool existed = false;
    Handle mine = Create(&existed);
    EXPECT_TRUE(existed);
    // This handle goes first, so that the helper's is the last one and its close ends the mutex.
    mine = Handle();
    EXPECT_EQ(Ask(*helper, "close"), "close 1");
    mine = Create(&existed);
    EXPECT_FALSE(existed) << "the other process closed its handle";
    // Now the roles are swapped: the handle made here keeps the mutex in existence for the helper.
    EXPECT_EQ(Ask(*helper, std::string("create ") + kNameUtf8), "created 1");
}

TEST_F(NamedMutexTest, AKilledOwnerAbandonsItAndGivesUpItsHandle) {
    bool existed = true;
    Handle mine = Create(&existed);
    ASSERT_FALSE(existed);
    {
        auto helper = StartHelper();
        EXPECT_EQ(Ask(*helper, std::string("create ") + kNameUtf8), "created 1");
        EXPECT_EQ(Ask(*helper, "wait 0"), "wait 0");
        EXPECT_EQ(WaitForSingleObject(mine.get(), 0), WAIT_TIMEOUT) << "owned by the other process";
        // SIGKILL can't be caught, so the helper runs no cleanup; its ownership and its handle
        // have to be recovered without its help.
        helper->Signal(SIGKILL);
        ASSERT_TRUE(helper->Wait().has_value());
    }
    // WAIT_ABANDONED still grants ownership, which is why the release after it must succeed.
    EXPECT_EQ(WaitForSingleObject(mine.get(), 5000), WAIT_ABANDONED);
    ASSERT_TRUE(ReleaseMutex(mine.get()));
    mine = Handle();
    Handle again = Create(&existed);
    EXPECT_FALSE(existed) << "the killed process holds no handle any more";
    EXPECT_EQ(WaitForSingleObject(again.get(), 0), WAIT_OBJECT_0);
}

TEST_F(NamedMutexTest, AfterItsOnlyHolderWasKilledTheNameMakesAFreshMutex) {
    {
        auto helper = StartHelper();
        EXPECT_EQ(Ask(*helper, std::string("create ") + kNameUtf8), "created 0");
        EXPECT_EQ(Ask(*helper, "wait 0"), "wait 0");
        helper->Signal(SIGKILL);
        ASSERT_TRUE(helper->Wait().has_value());
    }
    bool existed = true;
    Handle mine = Create(&existed);
    EXPECT_FALSE(existed);
    // With its last handle the old mutex ceased to exist; this one is new.
    EXPECT_EQ(WaitForSingleObject(mine.get(), 0), WAIT_OBJECT_0);
}

TEST_F(NamedMutexTest, OwnershipPassesBetweenProcesses) {
    bool existed = true;
    Handle mine = Create(&existed, TRUE);
    ASSERT_FALSE(existed);
    auto helper = StartHelper();
    EXPECT_EQ(Ask(*helper, std::string("create ") + kNameUtf8), "created 1");
    // 258 is WAIT_TIMEOUT in decimal, as the helper prints the raw result.
    EXPECT_EQ(Ask(*helper, "wait 0"), "wait 258");

    // The helper waits while this process owns it, and gets it on release.
    ASSERT_TRUE(helper->WriteLine("wait 10000"));
    // No line within 30 ms shows that the wait is still pending. Its answer is read only after the
    // release.
    EXPECT_FALSE(helper->ReadLine(std::chrono::milliseconds(30)).has_value());
    ASSERT_TRUE(ReleaseMutex(mine.get()));
    EXPECT_EQ(helper->ReadLine().value_or(""), "wait 0");
    EXPECT_EQ(WaitForSingleObject(mine.get(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(Ask(*helper, "release"), "release 1");
    EXPECT_EQ(WaitForSingleObject(mine.get(), 5000), WAIT_OBJECT_0) << "a regular release";
    EXPECT_EQ(Ask(*helper, "release"), "release 0") << "not the owner";
    ASSERT_TRUE(ReleaseMutex(mine.get()));

    // A process that ends normally while owning it abandons it too.
    EXPECT_EQ(Ask(*helper, "wait 5000"), "wait 0");
    // End of input ends the helper's command loop, and it returns from main still owning the
    // mutex.
    helper->CloseInput();
    ASSERT_TRUE(helper->Wait().has_value());
    EXPECT_EQ(WaitForSingleObject(mine.get(), 5000), WAIT_ABANDONED);
    ASSERT_TRUE(ReleaseMutex(mine.get()));
}

TEST_F(NamedMutexTest, InitialOwnerIsIgnoredForAnExistingMutex) {
    auto helper = StartHelper();
    EXPECT_EQ(Ask(*helper, std::string("create ") + kNameUtf8), "created 0");
    bool existed = false;
    Handle mine = Create(&existed, TRUE);
    EXPECT_TRUE(existed);
    // Had the TRUE above taken effect, this release would succeed and the helper's wait with limit
    // 0 would time out.
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(mine.get()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_EQ(Ask(*helper, "wait 0"), "wait 0") << "nobody took it";
}

TEST_F(NamedMutexTest, AThreadEndingWhileOwningItAbandonsIt) {
    bool existed = true;
    Handle mine = Create(&existed);
    Handle thread(StartThread([] {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
        DWORD result = WaitForSingleObject(mutex, 0);
        // Closing a handle doesn't release ownership. The thread ends as owner, and `mine` keeps
        // the mutex in existence.
        CloseHandle(mutex);
        return result;
    }));
    ASSERT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeThread(thread.get(), &code);
    EXPECT_EQ(code, WAIT_OBJECT_0);
    // With a limit of 0 there is no grace time: the abandonment must be in place once the thread's
    // handle is signalled.
    EXPECT_EQ(WaitForSingleObject(mine.get(), 0), WAIT_ABANDONED);
    ASSERT_TRUE(ReleaseMutex(mine.get()));

    // Other processes learn of it as well.
    auto helper = StartHelper();
    EXPECT_EQ(Ask(*helper, std::string("create ") + kNameUtf8), "created 1");
    Handle owner(StartThread([&] { return WaitForSingleObject(mine.get(), 0); }));
    ASSERT_EQ(WaitForSingleObject(owner.get(), 10000), WAIT_OBJECT_0);
    // 128 is WAIT_ABANDONED in decimal; the owner thread took the mutex and ended without a
    // release.
    EXPECT_EQ(Ask(*helper, "wait 5000"), "wait 128");
}

TEST_F(NamedMutexTest, AnUnsafeBusFolderIsRefused) {
    const auto folder = pal::BusFolderPathFor(pal::Device::Current().CanonicalRoot());
    // The folder is first prepared with success, so its mode, changed next, is the only reason
    // left for the refusal.
    ASSERT_EQ(pal::PrepareBusFolder(folder), "");
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    SetLastError(0);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, kName), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(NamedMutexKeyTest, NamesBecomeSafeDistinctFileNames) {
    // Each character gives its code in hexadecimal: 'A' is 41 and 'b' is 62.
    EXPECT_EQ(pal::NamedMutex::FileKey(u"Ab"), "4162");
    EXPECT_NE(pal::NamedMutex::FileKey(u"ab"), pal::NamedMutex::FileKey(u"Ab")) << "names keep their case";
    // At two digits a character, 300 characters would need 600, so a long name must be shortened.
    // A change in the last character alone must still give another key.
    std::u16string longName(300, u'x');
    std::string key = pal::NamedMutex::FileKey(longName);
    EXPECT_LE(key.size(), 64u);
    longName.back() = u'y';
    EXPECT_NE(pal::NamedMutex::FileKey(longName), key);
    EXPECT_EQ(pal::NamedMutex::FileKey(u"..\\/"), "2e2e5c2f");
}

}  // namespace
