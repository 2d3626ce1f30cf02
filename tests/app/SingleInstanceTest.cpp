/*
 * Checks when a start hands its command to a running instance and when it counts as the only one,
 * and how far the marker behind that choice reaches. The decision runs against a scripted probe,
 * so no window is made and no time is spent waiting. The marker is tested for real, in this
 * process and in helper processes on temporary devices, where each helper has to stay alive while
 * others look for its marker.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDevice.h"
#include "app/SingleInstance.h"
#include "platform/kernel.h"

namespace {

using pal::testing::ChildProcess;
using pal::testing::TempDevice;

// The main window of the running instance as the probe sees it: absent, or
// there from the n-th look on (0: at once).
struct ScriptedProbe {
    int appearsAtLook = -1;
    int looks = 0;
    std::vector<DWORD> waits;
    // Both callbacks keep a pointer to this object, so it must outlive the probe and stay where it
    // is. With appearsAtLook 1, look 0 gives null and look 1 the handle, a made-up value that is
    // only good for a null test.
    CInstanceProbe Probe() {
        return CInstanceProbe{[this]() -> HWND {
                                  const int look = looks++;
                                  return appearsAtLook >= 0 && look >= appearsAtLook ? reinterpret_cast<HWND>(0x1234)
                                                                                     : nullptr;
                              },
                              [this](DWORD ms) { waits.push_back(ms); }};
    }
};

TEST(SingleInstance, Decisions) {
    struct Case {
        const char* edge;
        bool mutexExisted;
        int windowAppearsAtLook;  // -1: never
        bool handsOver;
        bool closesCard;
        // The waits expected, in order: a window there from look 2 on is missed by looks 0 and 1,
        // each costing 400 ms.
        std::vector<DWORD> waits;
    } cases[] = {
        {"window present", true, 0, true, true, {}},
        {"window present though the marker is new", false, 0, true, true, {}},
        {"no window, marker new: the only instance", false, -1, false, false, {}},
        {"marker existed, window after 400 ms", true, 1, true, false, {400}},
        {"marker existed, window after 800 ms still gets the command", true, 2, true, false, {400, 400}},
        {"marker existed, no window ever: the only instance", true, -1, false, false, {400, 400}},
    };
    for (const Case& c : cases) {
        ScriptedProbe script;
        script.appearsAtLook = c.windowAppearsAtLook;
        const CInstanceDecision decision = DecideInstance(c.mutexExisted ? TRUE : FALSE, script.Probe());
        EXPECT_EQ(decision.target != nullptr, c.handsOver) << c.edge;
        EXPECT_EQ(decision.closeContactCard != FALSE, c.closesCard) << c.edge;
        EXPECT_EQ(script.waits, c.waits) << c.edge;
    }
}

TEST(SingleInstance, TheMarkerIsDeviceWide) {
    TempDevice device;
    CInstanceMutex first;
    EXPECT_NE(first.GetHandle(), nullptr);
    EXPECT_FALSE(first.AlreadyExisted());
    EXPECT_EQ(first.GetCreationError(), static_cast<DWORD>(ERROR_SUCCESS));
    {
        CInstanceMutex second;
        EXPECT_TRUE(second.AlreadyExisted());
    }
}

// The helper makes the marker in a static initialiser, as the program does,
// before its main runs; its device comes from its host options.
class MarkerHelper {
public:
    MarkerHelper(const std::vector<std::string>& args, const std::vector<std::string>& env)
        : child(pal::testing::HelperProgram("app_instance_helper"), args, env) {}
    // Blocks until the helper has reported, so its marker is already made when the caller goes on.
    std::string Existed() { return child.ReadLine().value_or("no answer"); }
    void End() {
        child.CloseInput();
        child.Wait();
    }
    ChildProcess child;
};

TEST(SingleInstance, AStaticMarkerLandsInTheDeviceOfTheHostOptions) {
    TempDevice other;
    TempDevice device;  // the test's own device
    const std::string root = device.Root().string();
    // $PALVERO_DEVICE names another device: --device comes first.
    MarkerHelper first({"--device", root, "goto", "month"}, {pal::testing::DeviceEnvironment(other.Root())});
    EXPECT_EQ(first.Existed(), "existed=0");
    {
        CInstanceMutex here;
        EXPECT_TRUE(here.AlreadyExisted()) << "the helper's marker is in this device";
    }
    MarkerHelper second({"--device", root}, {});
    EXPECT_EQ(second.Existed(), "existed=1");
    MarkerHelper elsewhere({"--device", other.Root().string()}, {});
    // Also proves that the first helper, still running, ignored the device its environment named.
    EXPECT_EQ(elsewhere.Existed(), "existed=0");
    first.End();
    second.End();
    elsewhere.End();
    // The block above has closed this process's own marker, which would otherwise still count
    // here.
    CInstanceMutex after;
    EXPECT_FALSE(after.AlreadyExisted()) << "the marker goes with the processes that held it";
}

}  // namespace
