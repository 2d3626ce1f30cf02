// The device's stand-in programs started with CreateProcessW.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempDevice.h"
#include "device/HostDisplay.h"
#include "kernel/LaunchLog.h"
#include "platform/kernel.h"

namespace pal::testing {
namespace {

namespace fs = std::filesystem;

struct Started {
    BOOL ok;
    DWORD error;
    PROCESS_INFORMATION info;
};

// Takes the arguments by value because CreateProcessW wants a writable command line; data() hands
// it this copy. The error is read straight after the call, before another call can replace it, and
// is 0 on success.
Started Start(const char16_t* program, std::u16string arguments) {
    Started s{};
    s.ok = CreateProcessW(program, arguments.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &s.info);
    s.error = s.ok ? 0 : GetLastError();
    return s;
}

DWORD ExitCodeOf(const PROCESS_INFORMATION& info) {
    // Starts with a value no test expects, so a call that left it untouched could not pass for
    // exit code 0.
    DWORD code = 12345;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    return code;
}

// A launch yields two handles and the caller owns both. The struct is not changed, so the old
// handle values remain readable after closing.
void Close(const PROCESS_INFORMATION& info) {
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_TRUE(CloseHandle(info.hThread));
}

class DevicePrograms : public DeviceTest {
protected:
    void TearDown() override { SetHostUsesDisplay(false); }

    std::vector<LaunchRecord> Launches() const { return ReadLaunchLog(device_.Root()); }

    // A stand-in for the host's xdg-open that writes its arguments, one per
    // line after their count, to a file.
    void FakeHostOpener(const std::string& output = "opened.txt") {
        // The name matters: this folder is put first in PATH, so a lookup of xdg-open finds the
        // script before a real one.
        fs::path script = bin_.Path() / "xdg-open";
        // The script collects its output under a .tmp name and renames it last, so Opened, which
        // waits for the final name, never reads a half-written file.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" > \"$OPENED.tmp\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$OPENED.tmp\"; done\n"
                                 "mv \"$OPENED.tmp\" \"$OPENED\"\n";
        fs::permissions(script, fs::perms::owner_all);
        opened_ = bin_.Path() / output;
        ::setenv("OPENED", opened_.c_str(), 1);
        ::setenv("PATH", (bin_.Path().string() + ":/usr/bin:/bin").c_str(), 1);
    }
    // What the fake opener was given, once it has run.
    std::string Opened() const {
        // Waits at most 1000 times 10 ms, about ten seconds. If the opener never ran, the file
        // cannot be opened and the result is an empty string.
        for (int i = 0; i < 1000 && !fs::exists(opened_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(opened_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempFolder bin_;
    fs::path opened_;
};

TEST_F(DevicePrograms, TheBrowserOnlyRecordsWithoutADisplay) {
    // Installed although it should not run, since only then does the missing file at the end prove
    // anything.
    FakeHostOpener();
    Started s = Start(u"\\windows\\iexplore.exe", u"http://example.com/palvero/mobile/themes.htm");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_NE(s.info.hProcess, nullptr);
    EXPECT_NE(s.info.hThread, nullptr);
    EXPECT_NE(s.info.dwProcessId, 0u);
    EXPECT_EQ(ExitCodeOf(s.info), 0u);
    Close(s.info);
    auto launches = Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, "\\windows\\iexplore.exe");
    EXPECT_EQ(launches[0].arguments, "http://example.com/palvero/mobile/themes.htm");
    EXPECT_EQ(launches[0].action, kLaunchRecorded);
    EXPECT_EQ(launches[0].time.size(), 19u);
    // Gives an opener started by mistake time to write its file before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(opened_)) << "nothing reaches the host without a display";
}

TEST_F(DevicePrograms, WithADisplayWebAddressesGoToTheHostAsOneArgument) {
    FakeHostOpener();
    SetHostUsesDisplay(true);
    // Shell syntax in an address stays text: no shell ever sees it.
    const std::string address = "https://example.com/a b?q='x'&r=$(touch pwned);echo \"hi\"";
    // Widening character by character is correct here because the address is plain ASCII.
    std::u16string wide(address.begin(), address.end());
    Started s = Start(u"\\Windows\\IEXPLORE.EXE", wide);
    ASSERT_TRUE(s.ok);
    Close(s.info);
    // The leading 1 is the argument count: the blank and the quotes did not split the address.
    EXPECT_EQ(Opened(), "1\n" + address + "\n");
    // Had a shell run the $(touch pwned) part, the file would appear in its working directory, so
    // the test's current folder is checked too.
    EXPECT_FALSE(fs::exists(bin_.Path() / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    auto launches = Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].action, kLaunchOpenedOnHost);
}

TEST_F(DevicePrograms, OnlyHttpHttpsAndMailtoReachTheHost) {
    SetHostUsesDisplay(true);
    struct Case {
        const char16_t* address;
        bool host;
    };
    // The scheme is matched without regard to case, and a line break rules an address out even
    // when its scheme is allowed.
    const Case cases[] = {
        {u"HTTP://EXAMPLE.COM", true},
        {u"mailto:someone@example.com", true},
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"--help", false},
        {u"http://example.com/\nsecond line", false},
        {u"", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own output file; one left by an earlier accepted case would otherwise
        // satisfy the checks of the next.
        FakeHostOpener("opened-" + std::to_string(++n) + ".txt");
        Started s = Start(u"iexplore", c.address);
        ASSERT_TRUE(s.ok);
        Close(s.info);
        if (c.host) {
            EXPECT_NE(Opened(), "") << "case " << n;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(fs::exists(opened_)) << "case " << n;
        }
        // A refused address still starts the program and is logged; only the action tells the two
        // outcomes apart.
        EXPECT_EQ(Launches().back().action, c.host ? kLaunchOpenedOnHost : kLaunchRecorded);
    }
}

TEST_F(DevicePrograms, TheCabInstallerChecksItsPackage) {
    device_.WriteHostFile("Program Files/Palvero/Updates/PalveroUpdate.cab", "MSCF");
    Started found = Start(u"\\windows\\wceload.exe", u"\"\\program files\\palvero\\updates\\palveroupdate.cab\"");
    ASSERT_TRUE(found.ok);
    EXPECT_EQ(ExitCodeOf(found.info), 0u);
    Close(found.info);
    // A missing package does not make CreateProcessW fail; the program starts and reports the
    // problem through its exit code.
    Started missing = Start(u"\\windows\\wceload.exe", u"\"\\My Documents\\none.cab\"");
    ASSERT_TRUE(missing.ok);
    EXPECT_NE(ExitCodeOf(missing.info), 0u);
    Close(missing.info);
    // A path that climbs out of the device with ".." is treated like a missing package.
    Started outside = Start(u"\\windows\\wceload.exe", u"\"\\..\\..\\etc\\passwd\"");
    ASSERT_TRUE(outside.ok);
    EXPECT_NE(ExitCodeOf(outside.info), 0u);
    Close(outside.info);

    auto launches = Launches();
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].program, "\\windows\\wceload.exe");
    // The log has the path without its quotes and in the spelling of the file on disk, though the
    // request was all lower case.
    EXPECT_EQ(launches[0].arguments, "\\Program Files\\Palvero\\Updates\\PalveroUpdate.cab");
    EXPECT_EQ(launches[0].action, kLaunchInstall);
    EXPECT_EQ(launches[1].arguments, "\\My Documents\\none.cab");
    EXPECT_EQ(launches[1].action, kLaunchPackageMissing);
    EXPECT_EQ(launches[2].action, kLaunchPackageMissing);
}

TEST_F(DevicePrograms, OtherProgramsAreNotOnTheDevice) {
    Started s = Start(u"\\windows\\calc.exe", u"");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, ERROR_FILE_NOT_FOUND);
    PROCESS_INFORMATION info{};
    // With neither a program name nor a command line there is nothing to start, which is a
    // different error from an unknown program.
    EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(Launches().empty());
}

TEST_F(DevicePrograms, AStartedProgramHasAlreadyEnded) {
    Started s = Start(u"\\windows\\wceload.exe", u"\"\\missing.cab\"");
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(WaitForSingleObject(s.info.hProcess, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s.info.hProcess, INFINITE), WAIT_OBJECT_0) << "a wait takes nothing from it";
    HANDLE both[] = {s.info.hProcess, s.info.hThread};
    // TRUE asks for all handles, so the thread handle must be signalled as well as the process
    // handle.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 1000), WAIT_OBJECT_0);
    EXPECT_NE(ExitCodeOf(s.info), 0u);
    Close(s.info);
}

TEST_F(DevicePrograms, ProcessHandlesAreCheckedByKind) {
    Started s = Start(u"iexplore.exe", u"http://example.com");
    ASSERT_TRUE(s.ok);
    DWORD code = 0;
    // The thread handle is open and valid, but it is of the wrong kind for this call.
    EXPECT_FALSE(GetExitCodeProcess(s.info.hThread, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_NE(s.info.dwProcessId, s.info.dwThreadId);
    Close(s.info);
    // Close left the old value in the struct, so this asks about a handle that is no longer open.
    EXPECT_FALSE(GetExitCodeProcess(s.info.hProcess, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // No information wanted: the program still runs.
    std::u16string arguments = u"http://example.com/2";
    EXPECT_TRUE(
        CreateProcessW(u"iexplore", arguments.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(Launches().size(), 2u);
}

}  // namespace
}  // namespace pal::testing
