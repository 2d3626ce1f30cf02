// Windows of two processes of one device: finding, asking about, posting
// to and bringing forward another process's window over the device bus.
#include <memory>
#include <sstream>

#include "ChildProcess.h"
#include "UserTestSupport.h"
#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"
#include "device/DeviceBus.h"

namespace pal::testing {
namespace {

// Handles travel as plain integers, both in the helper's text lines and in bus payloads; this pair
// converts them at the edges.
HWND FromValue(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }
std::uint64_t Value(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// Runs a second process on the test's device and drives it by lines of text: a command goes to its
// input, and its answers and the messages its window gets come back as lines on its output.
class CrossProcessTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // The helper is handed this test device's root in its environment, which puts both
        // processes on the same device.
        helper_ = std::make_unique<ChildProcess>(HelperProgram("platform_user_helper"), std::vector<std::string>{},
                                                 std::vector<std::string>{DeviceEnvironment(device_.Root())});
        // No command is sent before the helper reports that it is up. If it does not, the
        // assertion keeps the test body from running.
        ASSERT_EQ(helper_->ReadLine().value_or(""), "ready");
    }
    void TearDown() override {
        // Null when a test has ended the helper itself and reset the pointer.
        if (helper_) {
            helper_->WriteLine("quit");
            helper_->CloseInput();
            helper_->Wait();
        }
    }
    std::string Ask(const std::string& line) {
        helper_->WriteLine(line);
        return helper_->ReadLine().value_or("<none>");
    }
    // Reads the helper's lines up to one that starts with `prefix`; the
    // lines read before it are kept in `before`.
    std::string Await(const std::string& prefix, std::vector<std::string>* before = nullptr) {
        for (;;) {
            auto line = helper_->ReadLine();
            // The end of the helper's output ends the loop; without this a dead helper would keep
            // it going forever.
            if (!line) return "<none>";
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // test for the prefix.
            if (line->rfind(prefix, 0) == 0) return *line;
            if (before) before->push_back(*line);
        }
    }
    // Has the helper make its window; fills in what it printed.
    HWND MakeRemote(std::uint64_t* child = nullptr, DWORD* thread = nullptr, bool* activated = nullptr) {
        helper_->WriteLine("window Test.Remote Remote");
        std::vector<std::string> before;
        std::istringstream made(Await("window", &before));
        std::string word;
        std::uint64_t remote = 0, childValue = 0;
        DWORD threadId = 0;
        made >> word >> remote >> childValue >> threadId;
        if (child) *child = childValue;
        if (thread) *thread = threadId;
        // Counts an "activated" printed before the "window" line; one that comes later is left for
        // the next read.
        if (activated) *activated = std::find(before.begin(), before.end(), "activated") != before.end();
        return FromValue(remote);
    }
    // Builds the line the helper prints for a message it got. wParam is unsigned and lParam
    // signed, so an lParam of -2 appears as "-2" and not as a huge number.
    std::string Got(UINT message, std::uint64_t wParam, std::int64_t lParam) {
        return "got " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam);
    }
    std::unique_ptr<ChildProcess> helper_;
};

TEST_F(CrossProcessTest, AnotherProcesssWindowIsFoundAndDescribed) {
    HWND ours = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    std::uint64_t childValue = 0;
    DWORD remoteThread = 0;
    const HWND remote = MakeRemote(&childValue, &remoteThread);
    ASSERT_NE(remote, nullptr);

    // The class was registered as "Test.Remote": class names are matched without regard to case,
    // across processes too.
    EXPECT_EQ(FindWindowW(u"test.remote", nullptr), remote);
    EXPECT_EQ(FindWindowW(nullptr, u"Remote"), remote);
    EXPECT_EQ(FindWindowW(kRecordingClass, nullptr), ours) << "this process's windows as well";
    EXPECT_TRUE(IsWindow(remote));
    DWORD pid = 0;
    EXPECT_EQ(GetWindowThreadProcessId(remote, &pid), remoteThread);
    EXPECT_EQ(pid, static_cast<DWORD>(helper_->Pid()));
    WCHAR name[32];
    // The length leaves out the terminating null: "Test.Remote" has 11 characters, "Helper.Child"
    // 12 and the title "Remote" 6.
    EXPECT_EQ(GetClassNameW(remote, name, 32), 11);
    EXPECT_EQ(std::u16string(name), u"Test.Remote");
    EXPECT_TRUE(IsWindowVisible(remote));
    EXPECT_TRUE(IsWindowEnabled(remote));
    EXPECT_EQ(GetWindowLongW(remote, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN, static_cast<LONG_PTR>(WS_EX_CAPTIONOKBTN));
    EXPECT_EQ(GetWindowLongW(remote, GWL_USERDATA), 0) << "nothing but its styles and id";
    EXPECT_EQ(GetWindow(remote, GW_CHILD), FromValue(childValue));
    EXPECT_EQ(GetClassNameW(GetWindow(remote, GW_CHILD), name, 32), 12);
    EXPECT_EQ(std::u16string(name), u"Helper.Child");
    WCHAR title[16];
    EXPECT_EQ(GetWindowTextW(remote, title, 16), 6);

    std::vector<HWND> listed;
    // The lambda captures nothing, so that it converts to a plain callback pointer; the vector
    // reaches it through the LPARAM.
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&listed));
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed.front(), ours) << "this process first";
    EXPECT_NE(std::find(listed.begin(), listed.end(), remote), listed.end());

    // The helper answers "quit" by ending, so the read meets the end of its output. Wait then
    // makes sure the process is gone before its window is asked about, and the reset keeps
    // TearDown from talking to it.
    EXPECT_EQ(Ask("quit"), "<none>");
    helper_->Wait();
    helper_.reset();
    EXPECT_FALSE(IsWindow(remote)) << "its process is gone";
    EXPECT_EQ(FindWindowW(u"Test.Remote", nullptr), nullptr);
}

TEST_F(CrossProcessTest, OnlyTheExpectedMessagesCrossAndOnlyAsIntegers) {
    HWND ours = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    const HWND remote = MakeRemote();
    ASSERT_NE(remote, nullptr);

    // A negative lParam shows that the sign survives the crossing.
    EXPECT_TRUE(PostMessageW(remote, WM_APP + 5, 1, -2));
    EXPECT_EQ(Await("got"), Got(WM_APP + 5, 1, -2));
    EXPECT_TRUE(PostMessageW(remote, WM_COMMAND, IDOK, 0));
    EXPECT_EQ(Await("got"), Got(WM_COMMAND, IDOK, 0));
    EXPECT_EQ(SendMessageW(remote, WM_HOTKEY, 0, 0x001B1000), 0) << "sent across processes: delivered, not waited for";
    EXPECT_EQ(Await("got"), Got(WM_HOTKEY, 0, 0x001B1000));

    // Cleared first, so that the error read below must come from the refused post.
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(remote, WM_USER + 1, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The other process refuses it as well when asked directly over the bus.
    auto reply = DeviceBus::Instance().Send(
        helper_->Pid(), "window.post", BusPayloadWriter().U64(Value(remote)).U32(WM_USER + 1).U64(0).I64(0).Take());
    // The status says just that the call was answered. The refusal itself is the error code at the
    // start of the reply's payload.
    ASSERT_EQ(reply.status, BusStatus::Ok);
    BusPayloadReader in(reply.payload);
    std::uint32_t error = 0;
    ASSERT_TRUE(in.U32(&error));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);

    // A setting change's lParam would be a pointer: only the number crosses.
    EXPECT_TRUE(PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0xF2, 0x12345678));
    std::vector<std::string> before;
    // The posted lParam was 0x12345678 and must arrive as 0, while wParam arrives unchanged.
    EXPECT_EQ(Await("got " + std::to_string(WM_SETTINGCHANGE), &before), Got(WM_SETTINGCHANGE, 0xF2, 0));
    // The refused message was tried before the setting change, so had it slipped through, its line
    // would be among those read on the way.
    for (const auto& line : before) EXPECT_EQ(line.find("got " + std::to_string(WM_USER + 1)), std::string::npos);

    // And the other way round.
    EXPECT_EQ(Ask("post " + std::to_string(Value(ours)) + " " + std::to_string(WM_COMMAND) + " 5 0"), "posted 1 0");
    EXPECT_EQ(Ask("post " + std::to_string(Value(ours)) + " " + std::to_string(WM_PAINT) + " 0 0"),
              "posted 0 " + std::to_string(ERROR_ACCESS_DENIED));
    // The post comes in from another process at its own time, so the test pumps until it shows up
    // instead of checking once.
    ASSERT_TRUE(Eventually([&] {
        Pump();
        return !Log().Of(ours, WM_COMMAND).empty();
    }));
    EXPECT_EQ(Log().Of(ours, WM_COMMAND)[0].wParam, 5u);
    EXPECT_EQ(Log().Of(ours, WM_COMMAND).size(), 1u);
}

TEST_F(CrossProcessTest, BringingAnotherProcesssWindowForwardMakesItTheDevicesForeground) {
    HWND ours = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    bool activated = false;
    const HWND remote = MakeRemote(nullptr, nullptr, &activated);
    EXPECT_TRUE(activated) << "a starting program's first window comes to the front";
    EXPECT_EQ(GetForegroundWindow(), remote);
    // This process learns of the loss through its message loop, so the active window is polled
    // while pumping. GetForegroundWindow above needs no such wait.
    ASSERT_TRUE(Eventually([&] {
        Pump();
        return GetActiveWindow() == nullptr;
    })) << "our window stopped being active";

    ASSERT_TRUE(SetForegroundWindow(ours));
    EXPECT_EQ(GetForegroundWindow(), ours);
    // Asked from the other side as well: both processes must name the same foreground window.
    EXPECT_EQ(Ask("foreground"), "foreground " + std::to_string(Value(ours)));
    // The handle with its lowest bit set, as a second instance passes it.
    ASSERT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(Value(remote) | 1)));
    EXPECT_EQ(Await("activated"), "activated");
    // The low bit is no part of the window's identity; the answer is the plain handle.
    EXPECT_EQ(GetForegroundWindow(), remote);
}

TEST_F(CrossProcessTest, AProcessOfAnotherUserCannotPostToOurWindows) {
    // Starting the intruder under another user id takes root, so without it the test is skipped
    // and not failed.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    HWND ours = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    const auto socket = DeviceBus::Instance().OwnSocket();
    ASSERT_FALSE(socket.empty()) << "making a window serves the bus";
    // The intruder is given the socket's path outright, so what is tested is the refusal and not
    // whether it can find the bus.
    ChildProcess intruder(HelperProgram("platform_device_bus_helper"),
                          {"as-user", "65534", socket.string(), "window.post"}, {DeviceEnvironment(device_.Root())});
    const std::string outcome = intruder.ReadLine().value_or("");
    intruder.Wait();
    // Either outcome is right: the socket's permissions may stop the connection, or the bus may
    // refuse the sender once connected. The first carries more text after its prefix.
    EXPECT_TRUE(outcome == "refused" || outcome.rfind("cannot-connect", 0) == 0) << outcome;
    Pump();
    // Making the window logs ordinary messages of its own, all below WM_APP, so the log is not
    // empty; a message from WM_APP up would be foreign.
    for (const Received& r : Log().All()) EXPECT_LT(r.message, WM_APP) << "nothing arrived from the intruder";
    (void)ours;
}

}  // namespace
}  // namespace pal::testing
