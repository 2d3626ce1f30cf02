// The automation properties a program gives its windows: asked over the
// device bus as palvero-device asks, set from any thread, gone with the
// window, and refused where there is no window of this process.
#include <unistd.h>

#include <map>
#include <thread>

#include "UserTestSupport.h"
#include "device/BusPayloadReader.h"
#include "device/DeviceBus.h"
#include "host/AutomationTopics.h"
#include "platform/automation.h"
#include "user/WindowHandle.h"

namespace pal::testing {
namespace {

using Properties = std::map<std::u16string, std::u16string>;

// Every window's properties in the automation answer, by window.
std::map<HWND, Properties> AskProperties() {
    // The request goes to this process's own pid, so the test reads its properties through the bus
    // as an outside asker would, not through an inner call. The empty braces send no payload.
    const BusReply reply = DeviceBus::Instance().Send(getpid(), automation::kProperties, {}, std::chrono::seconds(5));
    EXPECT_EQ(reply.status, BusStatus::Ok);
    // The payload is read in the order it was written: the number of windows, then for a window
    // its 64-bit handle and its property count, then that many pairs of name and value. One window
    // with two properties reads as 1, handle, 2, name, value, name, value.
    BusPayloadReader in(reply.payload);
    std::map<HWND, Properties> all;
    std::uint32_t windows = 0;
    EXPECT_TRUE(in.U32(&windows));
    for (std::uint32_t i = 0; i < windows; ++i) {
        std::uint64_t handle = 0;
        std::uint32_t count = 0;
        EXPECT_TRUE(in.U64(&handle) && in.U32(&count));
        // Indexing makes the entry even when `count` is 0, so a window listed without properties
        // would still show up in the map and fail the count checks below.
        Properties& properties = all[HandleFromValue(handle)];
        for (std::uint32_t p = 0; p < count; ++p) {
            std::u16string name, value;
            EXPECT_TRUE(in.Wide(&name) && in.Wide(&value));
            properties[name] = value;
        }
    }
    // Bytes left over would mean that this reader and the answering side disagree about the
    // layout.
    EXPECT_TRUE(in.Finished());
    return all;
}

using AutomationPropertyTest = UserTest;

TEST_F(AutomationPropertyTest, PropertiesAreListedByWindowAndTheWindowKeepsItsText) {
    HWND view = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    ASSERT_NE(view, nullptr);
    SetWindowTextW(view, u"Agenda View");
    HWND other = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    EXPECT_TRUE(SetWindowAutomationProperty(view, u"rows", u"3/4/2026\nDentist\n"));
    EXPECT_TRUE(SetWindowAutomationProperty(view, u"state", u"ready"));
    auto all = AskProperties();
    EXPECT_EQ(all[view], (Properties{{u"rows", u"3/4/2026\nDentist\n"}, {u"state", u"ready"}}));
    // `count` and not `[]` here: indexing would insert the window and hide whether it was listed.
    EXPECT_EQ(all.count(other), 0u) << "a window without properties is not listed";
    WCHAR text[32] = {};
    GetWindowTextW(view, text, 32);
    EXPECT_EQ(std::u16string(text), u"Agenda View");

    // A new value replaces the old one; no value takes the property away.
    EXPECT_TRUE(SetWindowAutomationProperty(view, u"rows", u""));
    // Null and the empty string differ: "rows" stays with an empty value, while "state" is
    // removed.
    EXPECT_TRUE(SetWindowAutomationProperty(view, u"state", nullptr));
    EXPECT_EQ(AskProperties()[view], (Properties{{u"rows", u""}}));
    // Taking away the last property takes the window itself out of the answer.
    EXPECT_TRUE(SetWindowAutomationProperty(view, u"rows", nullptr));
    EXPECT_EQ(AskProperties().count(view), 0u);
}

TEST_F(AutomationPropertyTest, AWorkerSetsThemWithoutTheWindowsThread) {
    HWND view = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 100, 100});
    // The window's thread pumps no messages meanwhile: the call must not
    // wait for it.
    BOOL set = FALSE;
    std::thread worker([&] { set = SetWindowAutomationProperty(view, u"rows", u"from the loader"); });
    worker.join();
    // `set` needs no atomic, because the join puts the worker's write before this read.
    EXPECT_TRUE(set);
    EXPECT_EQ(AskProperties()[view][u"rows"], u"from the loader");
}

TEST_F(AutomationPropertyTest, TheyGoWithTheirWindow) {
    HWND parent = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 100, 100});
    HWND child = MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 10, 10}, parent);
    ASSERT_TRUE(SetWindowAutomationProperty(parent, u"rows", u"a"));
    ASSERT_TRUE(SetWindowAutomationProperty(child, u"rows", u"b"));
    // Destroying the parent destroys the child with it, so the properties of both must go although
    // one window is named here.
    DestroyWindow(parent);
    const auto all = AskProperties();
    EXPECT_EQ(all.count(parent), 0u);
    EXPECT_EQ(all.count(child), 0u);
    EXPECT_FALSE(SetWindowAutomationProperty(parent, u"rows", u"late")) << "a destroyed window";
    EXPECT_EQ(AskProperties().count(parent), 0u);
}

TEST_F(AutomationPropertyTest, ANameAndAWindowOfThisProcessAreNeeded) {
    HWND view = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 100, 100});
    EXPECT_FALSE(SetWindowAutomationProperty(view, nullptr, u"x"));
    EXPECT_FALSE(SetWindowAutomationProperty(view, u"", u"x"));
    EXPECT_FALSE(SetWindowAutomationProperty(nullptr, u"rows", u"x"));
    // The handle carries a process id. One more than ours makes it foreign, whether or not such a
    // process exists.
    EXPECT_FALSE(SetWindowAutomationProperty(MakeWindowHandle(ThisProcessId() + 1, 5), u"rows", u"x"))
        << "another process's window";
    // The refused calls must leave nothing behind, not even an empty entry for `view`.
    EXPECT_TRUE(AskProperties().empty());
}

}  // namespace
}  // namespace pal::testing
