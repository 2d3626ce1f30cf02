// Automation's answers over the device bus, as palvero-device asks them of
// a process: its screen, its windows, input reaching its windows, soft keys,
// idleness, and requests it must refuse.
#include <unistd.h>

#include "ShellTestSupport.h"
#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"
#include "device/DeviceBus.h"
#include "host/AutomationTopics.h"
#include "user/Idle.h"
#include "user/WindowHandle.h"

namespace pal::testing {
namespace {

using AutomationTest = ShellTest;
using namespace automation;

// Sends automation requests over the device bus to this very process and checks the bytes that
// come back. Ask carries a topic and payload and requires that the bus delivered them, and
// StatusOf decodes replies that are a single status word. Longer replies are read field by field
// in the order they were written, then Finished must confirm that nothing is left over. Input
// requests are followed by Pump before the shared log is read, because the windows see the input
// only once this thread handles its messages.
DeviceBus::Payload Ask(const char* topic, const DeviceBus::Payload& payload = {}) {
    BusReply reply = DeviceBus::Instance().Send(getpid(), topic, payload, std::chrono::seconds(5));
    EXPECT_EQ(reply.status, BusStatus::Ok) << topic;
    return reply.payload;
}

std::uint32_t StatusOf(const DeviceBus::Payload& payload) {
    BusPayloadReader in(payload);
    std::uint32_t status = 999;
    // Finished makes a reply longer than one word fail too. EXPECT is needed here because the
    // ASSERT macros return without a value and so cannot be used in a function that returns one.
    EXPECT_TRUE(in.U32(&status) && in.Finished());
    return status;
}

TEST_F(AutomationTest, TheScreenComesBackAsAPersonSeesIt) {
    HWND main = MakeMainWindow();
    SetWindowLongW(main, GWL_USERDATA, 0);
    Pump();
    // Taken after Pump has let the painting finish and just before the request, so both copies
    // show the same picture; painting in between would make the comparison fail.
    const Screen::Snapshot local = Screen::Instance().Copy();
    const DeviceBus::Payload payload = Ask(kScreen);
    BusPayloadReader in(payload);
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE(in.U32(&width) && in.U32(&height));
    EXPECT_EQ(width, 240u);
    EXPECT_EQ(height, 320u);
    std::vector<std::uint32_t> pixels(width * height);
    // ASSERT ends the test at the first missing pixel instead of reporting each of the 76,800
    // words of a 240 by 320 screen.
    for (auto& p : pixels) ASSERT_TRUE(in.U32(&p));
    EXPECT_TRUE(in.Finished());
    EXPECT_EQ(pixels, local.pixels);
}

TEST_F(AutomationTest, TheWindowListHasEveryWindowWithItsFacts) {
    HWND main = MakeMainWindow();
    SetWindowTextW(main, u"Palvero");
    // The rectangle is in the parent's client area, which starts at screen y 26, so the list must
    // report 10 + 26 = 36 as the top and 30 + 26 = 56 as the bottom.
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE | WS_DISABLED, {10, 10, 50, 30}, main);
    SetFocus(main);
    Pump();
    const DeviceBus::Payload payload = Ask(kWindows);
    BusPayloadReader in(payload);
    std::uint32_t count = 0;
    ASSERT_TRUE(in.U32(&count));
    // The list may hold other windows and its order is not fixed, so both windows are searched for
    // by handle and noted when met.
    bool sawMain = false, sawChild = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t handle = 0, parent = 0, owner = 0;
        std::uint32_t process = 0, thread = 0, style = 0, exStyle = 0, flags = 0;
        std::int64_t id = 0, l = 0, t = 0, r = 0, b = 0;
        std::u16string cls, text;
        // The order of the reads is the record's layout. The records follow each other without a
        // gap, so one misread field would shift all later ones; the test stops there.
        ASSERT_TRUE(in.U64(&handle) && in.U32(&process) && in.U32(&thread) && in.Wide(&cls) && in.Wide(&text) &&
                    in.U32(&style) && in.U32(&exStyle) && in.I64(&id) && in.U32(&flags) && in.U64(&parent) &&
                    in.U64(&owner) && in.I64(&l) && in.I64(&t) && in.I64(&r) && in.I64(&b));
        EXPECT_EQ(process, static_cast<std::uint32_t>(getpid()));
        if (HandleFromValue(handle) == main) {
            sawMain = true;
            EXPECT_EQ(text, u"Palvero");
            // Compared as a whole, not masked, so an extra flag fails as well as a missing one.
            EXPECT_EQ(flags, kWindowVisible | kWindowEnabled | kWindowFocused);
            EXPECT_EQ((std::vector<std::int64_t>{l, t, r, b}), (std::vector<std::int64_t>{0, 26, 240, 320}));
        }
        if (HandleFromValue(handle) == child) {
            sawChild = true;
            EXPECT_EQ(HandleFromValue(parent), main);
            EXPECT_EQ(flags, kWindowVisible) << "disabled, no focus";
            EXPECT_EQ((std::vector<std::int64_t>{l, t, r, b}), (std::vector<std::int64_t>{10, 36, 50, 56}));
        }
    }
    EXPECT_TRUE(in.Finished());
    EXPECT_TRUE(sawMain);
    EXPECT_TRUE(sawChild);
}

TEST_F(AutomationTest, InputReachesTheWindowsAndBadRequestsAreRefused) {
    HWND main = MakeMainWindow();
    Pump();
    Log().Clear();
    EXPECT_EQ(StatusOf(Ask(kStylus, BusPayloadWriter().U32(kStylusDown).I64(30).I64(40).Take())), kOk);
    EXPECT_EQ(StatusOf(Ask(kStylus, BusPayloadWriter().U32(kStylusUp).I64(30).I64(40).Take())), kOk);
    EXPECT_EQ(StatusOf(Ask(kKey, BusPayloadWriter().U32(VK_DOWN).U32(1).U32(0).Take())), kOk);
    EXPECT_EQ(StatusOf(Ask(kKey, BusPayloadWriter().U32(VK_DOWN).U32(0).U32(0).Take())), kOk);
    EXPECT_EQ(StatusOf(Ask(kText, BusPayloadWriter().Wide(u"a#").Take())), kOk);
    Pump();
    auto down = Log().Of(main, WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    // The stylus was at screen (30, 40); the client area begins at y 26, which leaves 40 - 26 =
    // 14.
    EXPECT_EQ(down[0].lParam, MAKELPARAM(30, 14));
    // One comes from VK_DOWN, the other two from the typed text, one for each character.
    EXPECT_EQ(Log().Of(main, WM_KEYDOWN).size(), 3u);
    std::u16string typed;
    for (const Received& r : Log().Of(main, WM_CHAR)) typed.push_back(static_cast<char16_t>(r.wParam));
    EXPECT_EQ(typed, u"a#");

    // Columns run from 0 to 239, so x 240 is the first one off the screen.
    EXPECT_EQ(StatusOf(Ask(kStylus, BusPayloadWriter().U32(kStylusDown).I64(240).I64(40).Take())), kOutsideScreen);
    EXPECT_EQ(StatusOf(Ask(kStylus, BusPayloadWriter().U32(7).I64(1).I64(1).Take())), kBadRequest);
    EXPECT_EQ(StatusOf(Ask(kKey, BusPayloadWriter().U32(0x100).U32(1).U32(0).Take())), kBadRequest);
    EXPECT_EQ(StatusOf(Ask(kKey, BusPayloadWriter().U32(VK_DOWN).U32(1).Take())), kBadRequest) << "short";
    EXPECT_EQ(StatusOf(Ask(kSoftKey, BusPayloadWriter().U32(0).Take())), kNoSoftKey) << "no menu bar";
    EXPECT_EQ(StatusOf(Ask(kAnswerMessageBox, BusPayloadWriter().U64(0x1234).U32(IDOK).Take())), kNoSuchBox);
    // Sent without Ask, which would report any status but Ok as a failure.
    EXPECT_EQ(DeviceBus::Instance().Send(getpid(), "auto.unknown", {}).status, BusStatus::NoHandler);
}

TEST_F(AutomationTest, SoftKeysArePressedOnlyWhereTheBarHasThem) {
    HWND main = MakeMainWindow();
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 100, u"Done");
    ASSERT_NE(MakeMenuBar(main, menu), nullptr);
    Pump();
    Log().Clear();
    EXPECT_EQ(StatusOf(Ask(kSoftKey, BusPayloadWriter().U32(0).Take())), kOk);
    // Refusal must also leave no trace: the log below holds one WM_COMMAND, from the request
    // before.
    EXPECT_EQ(StatusOf(Ask(kSoftKey, BusPayloadWriter().U32(1).Take())), kNoSoftKey) << "one soft key only";
    Pump();
    auto commands = Log().Of(main, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 100u);
}

TEST_F(AutomationTest, IdleMeansNothingLeftToDoIncludingRegisteredLoads) {
    HWND main = MakeMainWindow();
    Pump();
    auto idle = [] {
        const DeviceBus::Payload payload = Ask(kIdle);
        BusPayloadReader in(payload);
        // Neither of the two valid answers, so it cannot pass for one.
        std::uint32_t answer = 2;
        EXPECT_TRUE(in.U32(&answer) && in.Finished());
        return answer;
    };
    EXPECT_EQ(idle(), 1u);
    PostMessageW(main, WM_APP, 0, 0);
    EXPECT_EQ(idle(), 0u) << "a message waits";
    // Takes the posted message away, so that the next busy answer can come only from the paint.
    Pump();
    InvalidateRect(main, nullptr, FALSE);
    EXPECT_EQ(idle(), 0u) << "a paint waits";
    Pump();
    EXPECT_EQ(idle(), 1u);
    std::atomic<bool> loading{true};
    // The check holds a reference to the local flag, so it has to be removed before this test
    // returns.
    const int check = AddBusyCheck([&loading] { return loading.load(); });
    EXPECT_EQ(idle(), 0u) << "a load the program registered runs";
    loading = false;
    EXPECT_EQ(idle(), 1u);
    RemoveBusyCheck(check);
}

}  // namespace
}  // namespace pal::testing
