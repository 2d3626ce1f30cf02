// Web addresses reach the browser as one argument; nothing else does.
#include "utilities/UrlLaunch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "KernelHandles.h"
#include "TempDevice.h"
#include "Utf8.h"

namespace {

using UrlLaunchTest = pal::testing::DeviceTest;

// The launch log's lines that name the browser.
std::string BrowserLaunches(const pal::testing::TempDevice& device) {
    // The absence of a log counts as no launches, so tests that expect none can compare with an
    // empty string.
    if (!std::filesystem::exists(device.HostPath("launches.log"))) return {};
    std::string lines;
    const std::string log = device.ReadHostFile("launches.log");
    size_t start = 0;
    while (start < log.size()) {
        const size_t end = log.find('\n', start);
        // On a last line without a newline, end is npos and the length becomes far too large;
        // substr then stops at the end of the log.
        const std::string line = log.substr(start, end - start);
        if (line.find("iexplore") != std::string::npos) lines += line + "\n";
        // This has to come before the step below: npos + 1 wraps around to 0, and the loop would
        // start over from the first line for ever.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The two answers differ for mailto and tel addresses: they may be launched, but they are no web
// addresses.
struct AddressRow {
    const char* name;
    const char16_t* address;
    BOOL launchable;
    BOOL web;
};

// GoogleTest finds this overload through the row's type and prints the row's name in its messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const AddressRow& row, std::ostream* out) { *out << row.name; }

class LaunchableAddressTest : public ::testing::TestWithParam<AddressRow> {};

// Both functions judge the text alone, so the fixture sets up no device.
TEST_P(LaunchableAddressTest, OnlyFourSchemesAsOneArgument) {
    EXPECT_EQ(IsLaunchableAddress(GetParam().address), GetParam().launchable);
    EXPECT_EQ(IsWebAddress(GetParam().address), GetParam().web);
}

// The rows with a space, quote, newline or tab begin with an accepted scheme, so it is that one
// character that gets them refused. Row names become part of the test names, so they must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LaunchableAddressTest,
    ::testing::Values(AddressRow{"Http", u"http://example.com/a?b=c", TRUE, TRUE},
                      AddressRow{"HttpsCapitals", u"HTTPS://example.com/", TRUE, TRUE},
                      AddressRow{"Mailto", u"mailto:someone@example.com", TRUE, FALSE},
                      AddressRow{"Tel", u"tel:+15551234567", TRUE, FALSE},
                      AddressRow{"File", u"file:///etc/passwd", FALSE, FALSE},
                      AddressRow{"Javascript", u"javascript:alert(1)", FALSE, FALSE},
                      AddressRow{"NoScheme", u"example.com", FALSE, FALSE},
                      AddressRow{"SecondArgument", u"http://example.com --new-window", FALSE, FALSE},
                      AddressRow{"Quote", u"http://example.com\"x", FALSE, FALSE},
                      AddressRow{"Newline", u"http://example.com\n/etc", FALSE, FALSE},
                      AddressRow{"Tab", u"tel:1\t2", FALSE, FALSE}, AddressRow{"Empty", u"", FALSE, FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchableAddressNullTest, NullIsNoAddress) {
    EXPECT_FALSE(IsLaunchableAddress(nullptr));
    EXPECT_FALSE(IsWebAddress(nullptr));
}

TEST_F(UrlLaunchTest, BrowserGetsTheAddress) {
    ASSERT_TRUE(OpenUrlInBrowser(u"http://example.com/page"));
    // The search text includes the quotes around the address, so an address that was cut short or
    // had something added would not be found.
    EXPECT_NE(BrowserLaunches(device_).find("\"http://example.com/page\""), std::string::npos)
        << BrowserLaunches(device_);
}

TEST_F(UrlLaunchTest, BrowserRefusesWhatIsNoWebAddress) {
    EXPECT_FALSE(OpenUrlInBrowser(nullptr));
    EXPECT_FALSE(OpenUrlInBrowser(u"file:///etc/passwd"));
    EXPECT_FALSE(OpenUrlInBrowser(u"http://a.example b.example"));
    // The return value alone would not show a browser that was started before the refusal, so the
    // log is checked as well.
    EXPECT_EQ(BrowserLaunches(device_), "");
}

TEST_F(UrlLaunchTest, AddressInCapitalsIsLeftAsItIs) {
    ASSERT_TRUE(OpenUrl(u"HTTP://EXAMPLE.COM/"));
    // The scheme has to be recognised whatever its case. If it were not, the web scheme would be
    // put in front, and the quote directly before HTTP would no longer match.
    EXPECT_NE(BrowserLaunches(device_).find("\"HTTP://EXAMPLE.COM/\""), std::string::npos) << BrowserLaunches(device_);
}

TEST_F(UrlLaunchTest, HostNameGetsTheWebScheme) {
    ASSERT_TRUE(OpenUrl(u"www.example.com/x"));
    EXPECT_NE(BrowserLaunches(device_).find("\"http://www.example.com/x\""), std::string::npos)
        << BrowserLaunches(device_);
}

TEST_F(UrlLaunchTest, NullTextOpensNothing) { EXPECT_FALSE(OpenUrl(nullptr)); }

// A null program also sets the expected result: ShellOpen must then return FALSE and the log must
// stay empty.
struct ShellOpenRow {
    const char* name;
    const char16_t* address;
    // The program the launch log names, or null: nothing is launched.
    const char* program;
};

void PrintTo(const ShellOpenRow& row, std::ostream* out) { *out << row.name; }

class ShellOpenTest : public ::testing::TestWithParam<ShellOpenRow> {
protected:
    // GoogleTest builds a new fixture for each row, so each one gets its own device and no launch
    // of an earlier row is in its log.
    pal::testing::TempDevice device_;
};

// Returns the whole log and not just the browser's lines, so a launch of some other program shows
// up too.
std::string LaunchLog(const pal::testing::TempDevice& device) {
    if (!std::filesystem::exists(device.HostPath("launches.log"))) return {};
    return device.ReadHostFile("launches.log");
}

TEST_P(ShellOpenTest, OpensOnlyLaunchableAddressesTheDeviceHasAProgramFor) {
    const ShellOpenRow& row = GetParam();
    EXPECT_EQ(ShellOpen(row.address), row.program ? TRUE : FALSE);
    const std::string log = LaunchLog(device_);
    if (row.program) {
        EXPECT_NE(log.find(row.program), std::string::npos) << log;
        // The address must be the complete arguments value, compared as UTF-8. The conversion is
        // reached just for rows that name a program, so the row with a null address does not get
        // here.
        EXPECT_NE(log.find("\"arguments\":\"" + pal::testing::ToUtf8(row.address) + "\""), std::string::npos) << log;
    } else {
        EXPECT_EQ(log, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, ShellOpenTest,
                         ::testing::Values(ShellOpenRow{"Http", u"http://example.com/a?b=c", "iexplore"},
                                           ShellOpenRow{"HttpsCapitals", u"HTTPS://example.com/", "iexplore"},
                                           ShellOpenRow{"Mailto", u"mailto:?to=someone@example.com", "tmail"},
                                           // Launchable, but the device has no program the shell
                                           // opens phone numbers with.
                                           ShellOpenRow{"Tel", u"tel:+15551234567", nullptr},
                                           ShellOpenRow{"File", u"file:///etc/passwd", nullptr},
                                           ShellOpenRow{"Javascript", u"javascript:alert(1)", nullptr},
                                           ShellOpenRow{"SecondArgument", u"http://example.com --new-window", nullptr},
                                           ShellOpenRow{"Quote", u"mailto:a@example.com\"b", nullptr},
                                           ShellOpenRow{"Empty", u"", nullptr}, ShellOpenRow{"Null", nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UrlLaunchTest, ShellOpenLeavesNoHandleOpen) {
    ASSERT_TRUE(ShellOpen(u"https://example.com/"));  // the first launch may set up for good
    // Counted after one launch, so what the first call sets up for good is in both numbers. The
    // calls that follow take in the browser and the mail program, and both must leave the count as
    // it was.
    const size_t before = pal::testing::OpenKernelHandles();
    ASSERT_TRUE(ShellOpen(u"https://example.com/again"));
    ASSERT_TRUE(ShellOpen(u"mailto:?to=someone@example.com"));
    EXPECT_EQ(pal::testing::OpenKernelHandles(), before);
}

TEST_F(UrlLaunchTest, LaunchLeavesNoHandleOpen) {
    ASSERT_TRUE(OpenUrlInBrowser(u"https://example.com/"));  // the first launch may set up for good
    // The same count for the direct way to the browser, which is a separate function from
    // ShellOpen.
    const size_t before = pal::testing::OpenKernelHandles();
    ASSERT_TRUE(OpenUrlInBrowser(u"https://example.com/again"));
    EXPECT_EQ(pal::testing::OpenKernelHandles(), before);
}

}  // namespace
