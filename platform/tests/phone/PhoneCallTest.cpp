// PhoneMakeCall: the prompt before dialling, the traces a call leaves in the
// call log and the launch log, and a device without a phone.
#include "../shell/ShellTestSupport.h"
#include "device/Profile.h"
#include "kernel/LaunchLog.h"
#include "modules/BuiltinModules.h"
#include "pim/store/CallLogStore.h"
#include "platform/phone.h"
#include "user/OpenMessageBoxes.h"

namespace pal::testing {
namespace {

using PhoneCallTest = ShellTest;

// The record is zeroed first, so fields that a test does not pass stay null or 0. It holds the
// caller's pointers and not copies, so the strings must outlive the call made with it.
PHONEMAKECALLINFO CallTo(const char16_t* number, DWORD flags, const char16_t* party = nullptr) {
    PHONEMAKECALLINFO info{};
    info.cbSize = sizeof(info);
    info.dwFlags = flags;
    info.pszDestAddress = number;
    info.pszCalledParty = party;
    return info;
}

// A failed read counts as a test failure and gives an empty list, so the callers can go on to
// check sizes without touching an error result.
std::vector<pim::CallLogRecord> Calls() {
    auto calls = pim::CallLogStore::ReadAll();
    EXPECT_TRUE(calls.ok());
    return calls.ok() ? *calls : std::vector<pim::CallLogRecord>{};
}

// PhoneMakeCall does not return until the prompt is answered, so a second thread waits for the box
// and presses the key while the test thread sits in the call.
TEST_F(PhoneCallTest, ThePromptDecidesWhetherTheCallIsPlaced) {
    struct Case {
        const char* name;
        UINT key;
        LONG result;
        size_t calls;
    };
    const std::vector<Case> cases = {
        {"Yes is the default button", VK_RETURN, 0, 1},
        {"Back declines", VK_ESCAPE, static_cast<LONG>(ERROR_CANCELLED), 0},
    };
    HWND main = MakeMainWindow();
    Pump();
    for (const Case& c : cases) {
        // Both logs are emptied before each case because the counts below are per case. Without it
        // the call placed by the Yes case would still be there when Back expects none.
        ASSERT_TRUE(pim::CallLogStore::Clear().ok());
        std::filesystem::remove(LaunchLogFile(device_.Root()));
        OpenMessageBox shown;
        // -1 is neither of the expected results, 0 and ERROR_CANCELLED, so a result that was not
        // assigned cannot pass.
        LONG result = -1;
        {
            // The inner block ends the lifetime of this object before shown is compared, since the
            // lambda writes to shown by reference.
            UserThread user([&] {
                // The key may go out only once the box is listed, and the box is copied before the
                // key closes it.
                if (!Eventually([] { return !OpenMessageBoxes::List().empty(); }))
                    return ADD_FAILURE() << c.name << ": no prompt";
                shown = OpenMessageBoxes::List().back();
                PressKey(c.key);
            });
            PHONEMAKECALLINFO info = CallTo(u"+1 425 555 0100", PMCF_PROMPTBEFORECALLING, u"Ana Lima");
            result = PhoneMakeCall(&info);
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(shown.text, u"Call Ana Lima (+1 425 555 0100)?") << c.name;
        EXPECT_EQ(shown.buttons, (std::vector<int>{IDYES, IDNO})) << c.name;
        EXPECT_TRUE(IsWindowEnabled(main)) << c.name;
        auto calls = Calls();
        ASSERT_EQ(calls.size(), c.calls) << c.name;
        // One placed call means one call log record and one launch, so the same expected count
        // serves both logs.
        EXPECT_EQ(ReadLaunchLog(device_.Root()).size(), c.calls) << c.name;
        if (c.calls) {
            EXPECT_EQ(calls[0].number, u"+1 425 555 0100");
            EXPECT_EQ(calls[0].name, u"Ana Lima");
            EXPECT_EQ(calls[0].direction, pim::CallDirection::Outgoing);
        }
    }
}

TEST_F(PhoneCallTest, ACallWithoutPromptIsRecordedInBothLogsThroughTheLibrary) {
    HMODULE phone = LoadLibraryW(u"phone.dll");
    ASSERT_NE(phone, nullptr);
    using MakeCall = LONG (*)(PHONEMAKECALLINFO*);
    auto makeCall = reinterpret_cast<MakeCall>(reinterpret_cast<void (*)()>(GetProcAddressW(phone, u"PhoneMakeCall")));
    ASSERT_NE(makeCall, nullptr);
    PHONEMAKECALLINFO info = CallTo(u"5550199", PMCF_DEFAULT);
    EXPECT_EQ(makeCall(&info), 0);
    EXPECT_TRUE(FreeLibrary(phone));
    EXPECT_TRUE(OpenMessageBoxes::List().empty());

    auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number, u"5550199");
    // With no called party given, the name stays empty and the number is not put in its place.
    EXPECT_TRUE(calls[0].name.empty());
    auto launches = ReadLaunchLog(device_.Root());
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, "\\windows\\cprog.exe");
    EXPECT_EQ(launches[0].arguments, "5550199");
    EXPECT_EQ(launches[0].action, kLaunchDialled);
}

TEST_F(PhoneCallTest, ABadRecordIsRefusedWithoutATrace) {
    struct Case {
        const char* name;
        PHONEMAKECALLINFO info;
        bool nullRecord;
    };
    PHONEMAKECALLINFO wrongSize = CallTo(u"5550100", 0);
    wrongSize.cbSize = sizeof(wrongSize) - 4;
    const std::u16string tooLong(1024, u'1');
    const std::vector<Case> cases = {
        {"no record", {}, true},
        {"a wrong size", wrongSize, false},
        {"no number", CallTo(nullptr, 0), false},
        {"an empty number", CallTo(u"", 0), false},
        {"a number longer than the call log keeps", CallTo(tooLong.c_str(), 0), false},
    };
    // The loop variable is a copy because PhoneMakeCall takes a pointer to a record that is not
    // const, while the table is const.
    for (Case c : cases) {
        EXPECT_EQ(PhoneMakeCall(c.nullRecord ? nullptr : &c.info), static_cast<LONG>(ERROR_INVALID_PARAMETER))
            << c.name;
    }
    // The logs are not cleared between the cases, so this one check at the end covers the five
    // refusals together.
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(ReadLaunchLog(device_.Root()).empty());
}

TEST(PhoneWithoutPhone, ACallFailsAsTheLibraryIsMissing) {
    TempDevice device("pocketpc", [](Profile& p) { p.phone = false; });
    EXPECT_EQ(LoadLibraryW(u"phone.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    PHONEMAKECALLINFO info = CallTo(u"5550100", 0);
    // The directly linked function can still be called here, and it reports the absent phone
    // through its result, not through a launch.
    EXPECT_EQ(PhoneMakeCall(&info), static_cast<LONG>(ERROR_NOT_SUPPORTED));
    EXPECT_TRUE(ReadLaunchLog(device.Root()).empty());
}

}  // namespace
}  // namespace pal::testing
