// The Contacts view end to end: `palvero` on a device with known contacts,
// started in the Contacts view and driven with palvero-device. Typing
// narrows the list (letters on a Pocket PC, keypad digits on a Smartphone),
// and the Talk key dials the selected contact once, which the device's call
// log records. The view's automation property "rows" lists its rows, one a
// line, as name, label and value separated by tabs.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ProgramDriver.h"

namespace {

using namespace std::chrono_literals;
using namespace programtest;

const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

const char* const kContacts = R"({
  "contacts": [
    {"FileAs": "Young, Yves", "MobileTelephoneNumber": "0180 555"},
    {"FileAs": "Smith, Sam", "MobileTelephoneNumber": "0172 3333"},
    {"FileAs": "Abel, Ann", "MobileTelephoneNumber": "0170 1111"},
    {"FileAs": "Smithers, Wayne", "MobileTelephoneNumber": "0173 4444"},
    {"FileAs": "Baker, Bob", "MobileTelephoneNumber": "0171 2222"}
  ]
})";

const char* const kAllRows =
    "Abel, Ann\tMobile\t0170 1111\n"
    "Baker, Bob\tMobile\t0171 2222\n"
    "Smith, Sam\tMobile\t0172 3333\n"
    "Smithers, Wayne\tMobile\t0173 4444\n"
    "Young, Yves\tMobile\t0180 555";
const char* const kSmiRows =
    "Smith, Sam\tMobile\t0172 3333\n"
    "Smithers, Wayne\tMobile\t0173 4444";

class ContactsProgramTest : public ::testing::Test {
protected:
    void Prepare(const std::string& profile) {
        if (profile != "pocketpc") {
            const ToolRun init = Tool(device.Root(), {"init", "--profile", profile, "--force"});
            ASSERT_EQ(init.status, 0) << init.out;
        }
        device.WriteOptions("App.SplashDelay=0\r\n");
        const ToolRun imported = device.Import(kContacts);
        ASSERT_EQ(imported.status, 0) << imported.out;
    }
    std::optional<Window> WaitForRows(const std::string& expected) {
        return WaitForProperty(device.Root(), "PV:Contacts", "rows", expected, 60s);
    }
    void Type(const std::string& text) {
        const ToolRun typed = Tool(device.Root(), {"text", text});
        ASSERT_EQ(typed.status, 0) << typed.out;
    }

    ProgramDevice device;
};

TEST_F(ContactsProgramTest, TypingLettersNarrowsTheList) {
    Prepare("pocketpc");
    Program program(device.Root(), {"goto", "contacts"}, kClock);
    auto contacts = WaitForRows(kAllRows);
    ASSERT_TRUE(contacts) << "no Contacts view";
    ASSERT_EQ(RowsOf(*contacts), kAllRows);
    Type("smi");
    contacts = WaitForRows(kSmiRows);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(RowsOf(*contacts), kSmiRows);
    EXPECT_EQ(contacts->properties["search"], "SMI");
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(ContactsProgramTest, KeypadDigitsNarrowTheListOnASmartphone) {
    Prepare("smartphone");
    Program program(device.Root(), {"goto", "contacts"}, kClock);
    ASSERT_TRUE(WaitForRows(kAllRows)) << "no Contacts view";
    Type("764");
    const auto contacts = WaitForRows(kSmiRows);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(RowsOf(*contacts), kSmiRows);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(ContactsProgramTest, TalkDialsTheSelectedContactOnce) {
    Prepare("smartphone");
    Program program(device.Root(), {"goto", "contacts"}, kClock);
    ASSERT_TRUE(WaitForRows(kAllRows)) << "no Contacts view";
    Type("smithe");
    ASSERT_TRUE(WaitForRows("Smithers, Wayne\tMobile\t0173 4444"));
    const ToolRun talk = Tool(device.Root(), {"key", "talk"});
    ASSERT_EQ(talk.status, 0) << talk.out;
    // The call log gets the call, and only one: the press and the release
    // of the key both reach the view before the tool returns, so a second
    // call would be there with the first.
    auto calls = [&] {
        const nlohmann::json store = nlohmann::json::parse(Tool(device.Root(), {"export"}).out, nullptr, false);
        int count = 0;
        if (store.is_object() && store.contains("callLog"))
            for (const auto& call : store["callLog"])
                if (call.value("Number", "") == "0173 4444") ++count;
        return count;
    };
    int made = 0;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while ((made = calls()) == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(made, 1);
    // The program is still in the Contacts view, with the call behind it.
    EXPECT_TRUE(WaitForRows("Smithers, Wayne\tMobile\t0173 4444"));
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(program.Close(), 0);
}

}  // namespace
