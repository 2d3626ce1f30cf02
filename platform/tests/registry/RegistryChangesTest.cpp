// The registry's change notifications inside the layer.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "ChildProcess.h"
#include "RegistryTestSupport.h"
#include "TempDevice.h"
#include "platform/registry.h"
#include "registry/RegistryChanges.h"

namespace pal::testing {
namespace {

using Kind = RegistryChange::Kind;

// Records registry changes as plain values and compares them with what the calls should have
// announced. The fixture subscribes before each test and gathers changes in a list that Take
// empties, so a test can look at one group of calls at a time. Changes come from this process,
// from a simulated peer and from a real helper process. The callbacks refer to objects of the
// fixture or the test, so they have to be unsubscribed before those are gone.
struct Seen {
    Kind kind;
    std::u16string key;
    std::u16string value;
    bool operator==(const Seen&) const = default;
};

class RegistryChanges : public DeviceTest {
protected:
    void SetUp() override {
        subscription_ = SubscribeRegistryChanges([this](const RegistryChange& c) {
            // The lock allows a change to be delivered on a thread other than the test's.
            std::lock_guard<std::mutex> guard(lock_);
            seen_.push_back({c.kind, c.keyPath, c.valueName});
        });
    }
    void TearDown() override {
        UnsubscribeRegistryChanges(subscription_);
        // One test installs a forwarder that refers to a local vector, so it must not outlive that
        // test.
        SetRegistryChangeForwarder(nullptr);
    }
    // Returns what has arrived since the last call and leaves the list empty for the next group.
    std::vector<Seen> Take() {
        std::lock_guard<std::mutex> guard(lock_);
        return std::exchange(seen_, {});
    }

    RegistrySubscription subscription_ = 0;
    std::mutex lock_;
    std::vector<Seen> seen_;
};

TEST_F(RegistryChanges, EachChangeNamesItsKeyAndValue) {
    ScopedKey key;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"System\\State\\DateTime", key), ERROR_SUCCESS);
    EXPECT_TRUE(Take().empty()) << "making a key changes no value";
    ASSERT_EQ(SetDword(key.get(), u"Time", 1), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueW(key.get(), u"TIME"), ERROR_SUCCESS);
    // Deleting State takes its subkey DateTime along, yet only one change is announced, for State
    // itself. The key path has the spelling it was created with, while the deleted value above is
    // named as the caller wrote it, TIME.
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"system\\state"), ERROR_SUCCESS);
    EXPECT_EQ(Take(), (std::vector<Seen>{
                          {Kind::ValueSet, u"HKEY_LOCAL_MACHINE\\System\\State\\DateTime", u"Time"},
                          {Kind::ValueDeleted, u"HKEY_LOCAL_MACHINE\\System\\State\\DateTime", u"TIME"},
                          {Kind::KeyDeleted, u"HKEY_LOCAL_MACHINE\\System\\State", u""},
                      }));
    // Failed changes tell nothing.
    EXPECT_EQ(RegDeleteValueW(HKEY_LOCAL_MACHINE, u"Nothing"), ERROR_FILE_NOT_FOUND);
    // The handle is still open although its key is gone, so the write fails with ERROR_KEY_DELETED
    // and announces nothing.
    EXPECT_EQ(SetDword(key.get(), u"Time", 2), ERROR_KEY_DELETED);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RegistryChanges, LocalChangesGoToTheForwarderAndPeersChangesOnlyToSubscribers) {
    ScopedKey key;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Software\\Bus", key), ERROR_SUCCESS);
    // In place of the device bus, which the registry joined when it opened.
    std::vector<std::u16string> forwarded;
    SetRegistryChangeForwarder([&](const RegistryChange& c) { forwarded.push_back(c.valueName); });
    ASSERT_EQ(SetDword(key.get(), u"Local", 1), ERROR_SUCCESS);
    // A peer's change reaches the subscribers but not the forwarder; forwarding it would send it
    // back to where it came from.
    DeliverRegistryChangeFromPeer({Kind::ValueSet, u"HKEY_CURRENT_USER\\Software\\Bus", u"Remote"});
    EXPECT_EQ(forwarded, std::vector<std::u16string>{u"Local"});
    EXPECT_EQ(Take(), (std::vector<Seen>{{Kind::ValueSet, u"HKEY_CURRENT_USER\\Software\\Bus", u"Local"},
                                         {Kind::ValueSet, u"HKEY_CURRENT_USER\\Software\\Bus", u"Remote"}}));
}

TEST_F(RegistryChanges, ChangesMadeByAnotherProcessArrive) {
    // This process takes part once it has opened the registry.
    ScopedKey key;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"System\\State\\DateTime", key), ERROR_SUCCESS);
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Seen> seen;
    // A separate subscription, because the fixture's callback signals nothing a test could wait
    // on.
    RegistrySubscription watch = SubscribeRegistryChanges([&](const RegistryChange& c) {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back({c.kind, c.keyPath, c.valueName});
        arrived.notify_all();
    });
    ChildProcess helper(HelperProgram("platform_registry_helper"), {}, {DeviceEnvironment(device_.Root())});
    ASSERT_TRUE(helper.WriteLine("set HKLM\\system\\state\\datetime Time 5"));
    // The reply shows that the helper's call has returned with 0, not that the notification has
    // arrived here; that is waited for below.
    ASSERT_EQ(helper.ReadLine(), "set 0");
    ASSERT_TRUE(helper.WriteLine("delete HKLM\\System\\State"));
    ASSERT_EQ(helper.ReadLine(), "delete 0");
    {
        std::unique_lock<std::mutex> guard(lock);
        // The condition is tested before waiting, so changes that came in earlier are not missed.
        ASSERT_TRUE(arrived.wait_for(guard, std::chrono::seconds(10), [&] { return seen.size() >= 2; }));
        EXPECT_EQ(seen, (std::vector<Seen>{
                            {Kind::ValueSet, u"HKEY_LOCAL_MACHINE\\System\\State\\DateTime", u"Time"},
                            {Kind::KeyDeleted, u"HKEY_LOCAL_MACHINE\\System\\State", u""},
                        }));
    }
    // The guard's block has ended, so a callback still waiting for the lock can finish before its
    // subscription is removed.
    UnsubscribeRegistryChanges(watch);
    DWORD value = 0;
    // The other process deleted the key, and a handle opened here beforehand notices it.
    EXPECT_EQ(GetDword(key.get(), u"Time", value), ERROR_KEY_DELETED);
}

TEST_F(RegistryChanges, ACallbackMayUseTheRegistryAndUnsubscribeItself) {
    ScopedKey key;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Software\\Reentry", key), ERROR_SUCCESS);
    HKEY k = key.get();
    DWORD readInCallback = 0;
    // Declared before the subscription because the callback captures it by reference and reads it
    // only when a change arrives.
    RegistrySubscription self = 0;
    self = SubscribeRegistryChanges([&](const RegistryChange& c) {
        // Writing Echo below is itself a change that comes back to this callback; without the
        // filter it would write Echo again and again.
        if (c.valueName != u"Trigger") return;
        GetDword(k, u"Trigger", readInCallback);
        SetDword(k, u"Echo", readInCallback + 1);
        UnsubscribeRegistryChanges(self);
    });
    ASSERT_EQ(SetDword(k, u"Trigger", 41), ERROR_SUCCESS);
    EXPECT_EQ(readInCallback, 41u);
    DWORD echo = 0;
    ASSERT_EQ(GetDword(k, u"Echo", echo), ERROR_SUCCESS);
    // 41 was read inside the callback and written back plus one. The later write of 7 is not seen,
    // so the value read stays 41.
    EXPECT_EQ(echo, 42u);
    ASSERT_EQ(SetDword(k, u"Trigger", 7), ERROR_SUCCESS);
    EXPECT_EQ(readInCallback, 41u) << "unsubscribed";
}

TEST(RegistryKeyIsWithin, ComparesWholeNamesIgnoringCase) {
    struct Case {
        const char16_t* key;
        const char16_t* ancestor;
        bool within;
    };
    // A key counts as within itself. StateX is the case a plain prefix comparison would get wrong:
    // the text matches, but the name does not end where the ancestor does.
    const Case cases[] = {
        {u"HKEY_LOCAL_MACHINE\\System\\State", u"HKEY_LOCAL_MACHINE\\System\\State", true},
        {u"HKEY_LOCAL_MACHINE\\System\\State\\DateTime", u"hkey_local_machine\\SYSTEM", true},
        {u"HKEY_LOCAL_MACHINE\\System\\StateX", u"HKEY_LOCAL_MACHINE\\System\\State", false},
        {u"HKEY_LOCAL_MACHINE\\System", u"HKEY_LOCAL_MACHINE\\System\\State", false},
        {u"HKEY_CURRENT_USER\\System", u"HKEY_LOCAL_MACHINE\\System", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RegistryKeyIsWithin(c.key, c.ancestor), c.within);
}

}  // namespace
}  // namespace pal::testing
