// ShellExecuteEx "open": web addresses go to the browser stand-in, mailto
// addresses become messages in the outbox, anything else is refused; every
// opening is in the launch log and a process handle is handed out only to a
// caller that asked for it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempDevice.h"
#include "device/HostDisplay.h"
#include "kernel/LaunchLog.h"
#include "mail/Outbox.h"
#include "platform/kernel.h"
#include "platform/shell.h"

namespace pal::testing {
namespace {

namespace fs = std::filesystem;

// Calls ShellExecuteEx through one helper and compares its three results: the returned struct, the
// launch log and the outbox. Open fills in the struct and returns it with the error code, and a
// test that asked for a process handle closes it itself. The fixture reads the log and the message
// files from the device's root. Accepted addresses must leave a log record, and mail a message
// too, while refused ones must leave neither.
struct Opened {
    BOOL ok;
    DWORD error;
    SHELLEXECUTEINFO info;
};

// The defaults ask for a process handle, so a caller that passes no mask has one to close after a
// success. cbSize must be set first, as a wrong size is refused.
Opened Open(const char16_t* address, ULONG mask = SEE_MASK_NOCLOSEPROCESS, const char16_t* verb = u"Open") {
    Opened o{};
    o.info.cbSize = sizeof(o.info);
    o.info.fMask = mask;
    o.info.lpVerb = verb;
    o.info.lpFile = address;
    o.ok = ShellExecuteEx(&o.info);
    o.error = o.ok ? 0 : GetLastError();
    return o;
}

class ShellExecute : public DeviceTest {
protected:
    // Without a display a web address is only recorded, so no browser opens on the machine running
    // the tests.
    void SetUp() override { SetHostUsesDisplay(false); }
    std::vector<LaunchRecord> Launches() const { return ReadLaunchLog(device_.Root()); }
    // Reads in binary mode because the tests compare the CR LF line ends exactly.
    std::string Message(const std::string& file) const {
        std::ifstream in(mail::OutboxFolder(device_.Root()) / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ShellExecute, WebAddressesGoToTheBrowserAndTheHandleIsTheCallersToClose) {
    for (const char16_t* address : {u"http://example.com/a", u"HTTPS://example.com/b?c=d"}) {
        Opened o = Open(address);
        ASSERT_TRUE(o.ok) << o.error;
        // By the ShellExecute convention a value above 32 in hInstApp means success and one up to
        // 32 is an error.
        EXPECT_GT(reinterpret_cast<ULONG_PTR>(o.info.hInstApp), 32u);
        ASSERT_NE(o.info.hProcess, nullptr);
        EXPECT_EQ(WaitForSingleObject(o.info.hProcess, 0), WAIT_OBJECT_0);
        DWORD code = 1;
        EXPECT_TRUE(GetExitCodeProcess(o.info.hProcess, &code));
        EXPECT_EQ(code, 0u);
        EXPECT_TRUE(CloseHandle(o.info.hProcess));
        // The second close must fail, which shows that the first one released the only handle.
        EXPECT_FALSE(CloseHandle(o.info.hProcess)) << "closed once and gone";
    }
    Opened noHandle = Open(u"http://example.com/c", 0);
    ASSERT_TRUE(noHandle.ok);
    EXPECT_EQ(noHandle.info.hProcess, nullptr) << "no handle is made that nobody would close";

    auto launches = Launches();
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].program, "\\windows\\iexplore.exe");
    EXPECT_EQ(launches[0].arguments, "http://example.com/a");
    // The scheme is recognised in capitals, but the address is logged as it was given.
    EXPECT_EQ(launches[1].arguments, "HTTPS://example.com/b?c=d");
    EXPECT_EQ(launches[0].action, kLaunchRecorded);
    EXPECT_TRUE(mail::ReadOutbox(device_.Root()).empty());
}

TEST_F(ShellExecute, AMailtoAddressBecomesAMessageInTheOutbox) {
    // The recipient comes from the query, as nothing stands before the question mark. Percent
    // codes are decoded as UTF-8 bytes: %C3%A9 becomes the two bytes expected in the subject, %20
    // a blank and %0A a line feed.
    Opened o = Open(u"mailto:?to=ana@example.com&cc=bo@example.com&subject=Caf%C3%A9%20at%201&body=Hi%0Athere");
    ASSERT_TRUE(o.ok) << o.error;
    ASSERT_NE(o.info.hProcess, nullptr);
    EXPECT_TRUE(CloseHandle(o.info.hProcess));

    auto outbox = mail::ReadOutbox(device_.Root());
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].to, "ana@example.com");
    EXPECT_EQ(outbox[0].cc, "bo@example.com");
    EXPECT_EQ(outbox[0].subject, "Caf\xC3\xA9 at 1");
    const std::string text = Message(outbox[0].file);
    for (const char* header : {"Date: ", "From: ", "To: ana@example.com\r\n", "Cc: bo@example.com\r\n", "Message-ID: <",
                               "MIME-Version: 1.0\r\n"})
        EXPECT_NE(text.find(header), std::string::npos) << header;
    // The empty line ends the headers. The single line feed in the body has become CR LF, and the
    // body is closed with one too.
    EXPECT_NE(text.find("\r\n\r\nHi\r\nthere\r\n"), std::string::npos);

    auto launches = Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, "\\windows\\tmail.exe");
    EXPECT_EQ(launches[0].action, kLaunchQueuedInOutbox);
}

TEST_F(ShellExecute, WhatIsNotAWebOrMailAddressOrAnOpenIsRefusedWithoutATrace) {
    struct Case {
        const char* name;
        const char16_t* address;
        const char16_t* verb;
        DWORD error;
    };
    // The error tells the reasons apart: an address of the wrong kind is denied access, a verb
    // other than open is not supported even for a good address, and a mail that cannot be made is
    // an invalid parameter. In the smuggling case %0D%0A would decode to a line break, and the
    // text after it would become a Bcc header of its own.
    const std::vector<Case> cases = {
        {"a device program", u"\\windows\\iexplore.exe", u"open", ERROR_ACCESS_DENIED},
        {"a file address", u"file:///etc/passwd", u"open", ERROR_ACCESS_DENIED},
        {"a shell command", u"sh -c 'touch pwned'", u"open", ERROR_ACCESS_DENIED},
        {"an option", u"--help", nullptr, ERROR_ACCESS_DENIED},
        {"a telephone address", u"tel:5550100", u"open", ERROR_ACCESS_DENIED},
        {"no address", nullptr, u"open", ERROR_ACCESS_DENIED},
        {"a line break", u"http://example.com/\r\nx", u"open", ERROR_ACCESS_DENIED},
        {"another verb", u"http://example.com/", u"print", ERROR_NOT_SUPPORTED},
        {"a header smuggled into a mail", u"mailto:a@x.org?subject=a%0D%0ABcc:%20b@y.org", u"open",
         ERROR_INVALID_PARAMETER},
        {"a mail without recipient", u"mailto:?subject=hi", u"open", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // A handle is asked for in each case, so the null handle below comes from the refusal and
        // not from the mask.
        Opened o = Open(c.address, SEE_MASK_NOCLOSEPROCESS, c.verb);
        EXPECT_FALSE(o.ok) << c.name;
        EXPECT_EQ(o.error, c.error) << c.name;
        EXPECT_EQ(o.info.hProcess, nullptr) << c.name;
        EXPECT_LE(reinterpret_cast<ULONG_PTR>(o.info.hInstApp), 32u) << c.name;
    }
    SHELLEXECUTEINFO wrongSize{};
    // The address is a good one, so only the size can be the reason for the refusal.
    wrongSize.cbSize = sizeof(wrongSize) - 8;
    wrongSize.lpFile = u"http://example.com/";
    EXPECT_FALSE(ShellExecuteEx(&wrongSize));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(ShellExecuteEx(nullptr));

    // Checked once after all cases: a single record or message from one of them would show here.
    EXPECT_TRUE(Launches().empty());
    EXPECT_TRUE(mail::ReadOutbox(device_.Root()).empty());
    EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace pal::testing
