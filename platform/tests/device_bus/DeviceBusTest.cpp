/*
 * Exercises the device bus from both ends: this process calls the shared DeviceBus instance while
 * helper programs, started on the same fresh device, answer its requests or send their own. A
 * helper is driven by lines on its input and output, and its first line gives the pid that
 * requests are addressed to. Handlers set here run on other threads than the test body, so the two
 * share state through atomics or through a mutex with a condition variable. The order of steps
 * matters where processes die or handlers block, because a send or a listing also removes what
 * dead processes left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempDevice.h"
#include "device/BusFolder.h"
#include "device/BusListener.h"
#include "device/DeviceBus.h"

namespace {

using pal::BusStatus;
using pal::DeviceBus;
using pal::testing::ChildProcess;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// This process and helper processes (BusHelper.cpp) on one fresh device.
class DeviceBusTest : public pal::testing::DeviceTest {
protected:
    // One instance serves the whole process, so a handler set through it is also what a Send to
    // this process's own pid reaches.
    DeviceBus& bus = DeviceBus::Instance();

    // A helper serving "test.echo" and "test.sender"; its pid.
    std::unique_ptr<ChildProcess> StartServer(pid_t* pid) {
        auto helper = std::make_unique<ChildProcess>(
            pal::testing::HelperProgram("platform_device_bus_helper"), std::vector<std::string>{"serve"},
            std::vector<std::string>{pal::testing::DeviceEnvironment(device_.Root())});
        // No line at all becomes "", which fails the check below and leaves the pid at 0.
        std::string ready = helper->ReadLine().value_or("");
        // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
        // that returns one. "ready " is six characters, so "ready 4321" gives 4321, and the length
        // test keeps std::stoi from being given an empty string.
        EXPECT_EQ(ready.rfind("ready ", 0), 0u) << ready;
        *pid = ready.size() > 6 ? std::stoi(ready.substr(6)) : 0;
        return helper;
    }
    // Sorted, so that a test can compare whole lists without relying on the order in which the bus
    // finds its peers.
    std::vector<pid_t> PeerPids() {
        std::vector<pid_t> pids;
        for (const auto& peer : bus.Peers()) pids.push_back(peer.pid);
        std::sort(pids.begin(), pids.end());
        return pids;
    }
};

TEST_F(DeviceBusTest, TwoProcessesExchangeRequestsAndReplies) {
    pid_t helperPid = 0;
    auto helper = StartServer(&helperPid);
    ASSERT_GT(helperPid, 0);

    auto reply = bus.Send(helperPid, "test.echo", Bytes("hello"));
    EXPECT_EQ(reply.status, BusStatus::Ok);
    // The helper puts its own pid before the text, so the reply also proves which process
    // answered: pid 4321 gives "4321:hello".
    EXPECT_EQ(Text(reply.payload), std::to_string(helperPid) + ":hello");
    reply = bus.Send(helperPid, "test.sender", {});
    EXPECT_EQ(Text(reply.payload), std::to_string(::getpid())) << "the sender is the kernel's word";
    EXPECT_EQ(bus.Send(helperPid, "test.unknown", {}).status, BusStatus::NoHandler);

    // And the other way round: the helper asks this process.
    std::atomic<pid_t> sender{0};
    // The test body waits in ReadLine while this handler runs on another thread, so the pid comes
    // back through an atomic.
    bus.SetHandler("test.reverse", [&](const DeviceBus::Request& request) {
        sender = request.sender;
        std::string text = Text(request.payload);
        return Bytes(std::string(text.rbegin(), text.rend()));
    });
    helper->WriteLine("send " + std::to_string(::getpid()) + " test.reverse abc 2000");
    // Reading the helper's line also waits for the handler here to finish, so the sender is stored
    // before it is compared.
    EXPECT_EQ(helper->ReadLine().value_or(""), "reply 0 cba");
    EXPECT_EQ(sender, helperPid);
}

TEST_F(DeviceBusTest, PeersAreTheLiveProcessesAndDeadOnesAreSweptAway) {
    pid_t first = 0;
    pid_t second = 0;
    auto a = StartServer(&first);
    auto b = StartServer(&second);
    // Listening makes this process a peer too, as the expected list counts on.
    ASSERT_TRUE(bus.Listen());
    std::vector<pid_t> expected{::getpid(), first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PeerPids(), expected);
    a->WriteLine("peers");
    EXPECT_NE(a->ReadLine().value_or("").find(std::to_string(::getpid())), std::string::npos);

    const auto folder = pal::DeviceBusFolder();
    const auto deadSocket = folder / (std::to_string(first) + ".sock");
    a->Signal(SIGKILL);
    // Waiting reaps the child. Until then a killed child is a zombie and its pid still exists.
    ASSERT_TRUE(a->Wait().has_value());
    EXPECT_TRUE(std::filesystem::exists(deadSocket)) << "a killed process cannot clean up";
    // The socket file has to be looked at before this call, since the failed send is itself what
    // removes it.
    EXPECT_EQ(bus.Send(first, "test.echo", {}).status, BusStatus::NoPeer);
    EXPECT_FALSE(std::filesystem::exists(deadSocket)) << "sending found it dead and removed it";

    b->Signal(SIGKILL);
    ASSERT_TRUE(b->Wait().has_value());
    // Nothing is sent to the second helper, so the listing alone must notice that it is dead and
    // remove its socket file.
    EXPECT_EQ(PeerPids(), std::vector<pid_t>{::getpid()});
    EXPECT_FALSE(std::filesystem::exists(folder / (std::to_string(second) + ".sock")));
}

TEST_F(DeviceBusTest, AHungPeerTimesOut) {
    pid_t helperPid = 0;
    auto helper = StartServer(&helperPid);
    // A stopped process keeps its pid and its listening socket but runs no code, so a request to
    // it can only end by timeout.
    helper->Signal(SIGSTOP);
    auto start = Clock::now();
    EXPECT_EQ(bus.Send(helperPid, "test.echo", Bytes("x"), milliseconds(150)).status, BusStatus::TimedOut);
    // By default a broadcast leaves out the sending process, so the stopped helper is the only one
    // to expect.
    auto replies = bus.Broadcast("test.echo", Bytes("x"), milliseconds(150));
    ASSERT_EQ(replies.size(), 1u) << "a stopped process is alive";
    EXPECT_EQ(replies[0].second.status, BusStatus::TimedOut);
    // The two waits of 150 ms add up to about 300 ms. The limit of 2 s leaves room for a busy
    // machine.
    EXPECT_LT(Clock::now() - start, milliseconds(2000));
    helper->Signal(SIGCONT);
    EXPECT_EQ(bus.Send(helperPid, "test.echo", Bytes("x")).status, BusStatus::Ok);
}

TEST_F(DeviceBusTest, AHandlerThatHangsTimesOutItsCallerAndCanBeRemoved) {
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    bool entered = false;
    bus.SetHandler("test.block", [&](const DeviceBus::Request&) {
        std::unique_lock<std::mutex> guard(lock);
        entered = true;
        changed.notify_all();
        changed.wait(guard, [&] { return release; });
        return DeviceBus::Payload{};
    });
    // The timeout ends only the caller's wait. The handler goes on blocking until release is set.
    EXPECT_EQ(bus.Send(::getpid(), "test.block", {}, milliseconds(100)).status, BusStatus::TimedOut);
    {
        // RemoveHandler has a running call to wait for only once the handler has been entered, so
        // that is made certain first.
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(5), [&] { return entered; }));
    }
    // RemoveHandler blocks this thread, so the handler has to be let go from another one.
    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(20));
        std::lock_guard<std::mutex> guard(lock);
        release = true;
        changed.notify_all();
    });
    bus.RemoveHandler("test.block");  // waits for the running call
    {
        // Had RemoveHandler returned at once, release would most likely still be false, as it is
        // set 20 ms later. The handler uses this function's locals by reference, so they must
        // outlive its last call.
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_TRUE(release);
    }
    releaser.join();
    EXPECT_EQ(bus.Send(::getpid(), "test.block", {}).status, BusStatus::NoHandler);
}

// A process that is sent more requests at once than it serves at once takes
// the rest in turn: a change notification closed unread would be lost.
TEST_F(DeviceBusTest, RequestsBeyondTheListenersAtOnceWaitTheirTurn) {
    // Taken from the listener itself, so the test follows the limit if it changes. Eight senders
    // more than that have to wait.
    constexpr int kServedAtOnce = pal::BusListener::kMaxConnections;
    constexpr int kSenders = kServedAtOnce + 8;
    std::mutex lock;
    std::condition_variable changed;
    int entered = 0;
    bool release = false;
    bus.SetHandler("test.hold", [&](const DeviceBus::Request&) {
        std::unique_lock<std::mutex> guard(lock);
        ++entered;
        changed.notify_all();
        changed.wait(guard, [&] { return release; });
        return Bytes("served");
    });
    // Sized in advance, so each thread writes a slot of its own without a lock and nothing is
    // moved. A slot left unwritten counts as a failure.
    std::vector<BusStatus> statuses(kSenders, BusStatus::Failed);
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&, i] {
            // The long timeout keeps the waiting senders from giving up while the first ones are
            // held.
            statuses[static_cast<std::size_t>(i)] = bus.Send(::getpid(), "test.hold", {}, milliseconds(20000)).status;
        });
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        // A failed ASSERT would return here and destroy threads that are still joinable, which
        // ends the program. An EXPECT lets the test go on to release and join them.
        EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(20), [&] { return entered == kServedAtOnce; }));
    }
    // Time for the listener to take, or wrongly turn away, the ones beyond.
    std::this_thread::sleep_for(milliseconds(200));
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(entered, kServedAtOnce) << "no more are served at once";
        // The flag stays true, so the eight late requests pass straight through the handler's wait
        // when their turn comes.
        release = true;
        changed.notify_all();
    }
    for (std::thread& sender : senders) sender.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), BusStatus::Ok), kSenders);
    bus.RemoveHandler("test.hold");
}

TEST_F(DeviceBusTest, BroadcastReachesEveryProcessAtOnce) {
    pid_t first = 0;
    pid_t second = 0;
    auto a = StartServer(&first);
    auto b = StartServer(&second);
    // Set before the first broadcast, so two replies there show that this process was left out by
    // scope and not for lack of a handler.
    bus.SetHandler("test.echo", [](const DeviceBus::Request&) { return Bytes("self"); });

    auto others = bus.Broadcast("test.echo", Bytes("all"));
    ASSERT_EQ(others.size(), 2u);
    // Replies may come in either order, so each is checked against the pid it is paired with.
    for (const auto& [pid, reply] : others) {
        EXPECT_TRUE(pid == first || pid == second);
        EXPECT_EQ(reply.status, BusStatus::Ok);
        EXPECT_EQ(Text(reply.payload), std::to_string(pid) + ":all");
    }
    auto everyone =
        bus.Broadcast("test.echo", Bytes("all"), DeviceBus::kDefaultTimeout, DeviceBus::Scope::IncludingSelf);
    ASSERT_EQ(everyone.size(), 3u);
    int fromSelf = 0;
    // Adds 1 for a reply that has both this pid and this process's own text, so the sum also
    // catches a duplicate.
    for (const auto& [pid, reply] : everyone) fromSelf += pid == ::getpid() && Text(reply.payload) == "self";
    EXPECT_EQ(fromSelf, 1);
}

TEST_F(DeviceBusTest, FailuresAreReportedNotThrown) {
    bus.SetHandler("test.throws",
                   [](const DeviceBus::Request&) -> DeviceBus::Payload { throw std::runtime_error("x"); });
    EXPECT_EQ(bus.Send(::getpid(), "test.throws", {}).status, BusStatus::Failed);
    EXPECT_EQ(bus.Send(::getpid(), "two words", {}).status, BusStatus::Failed) << "refused before sending";
    EXPECT_EQ(bus.Send(0, "test.echo", {}).status, BusStatus::Failed);
    // Linux pids end at 4194304, so no process can have this one. It is a valid number without a
    // peer, unlike 0, which is refused as an argument.
    EXPECT_EQ(bus.Send(999999999, "test.echo", {}).status, BusStatus::NoPeer);
}

TEST_F(DeviceBusTest, AProcessOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    std::atomic<int> calls{0};
    bus.SetHandler("test.secret", [&](const DeviceBus::Request&) {
        ++calls;
        return Bytes("secret");
    });
    const auto socket = bus.OwnSocket();
    ASSERT_FALSE(socket.empty());
    // The count belongs to the shared bus, so only its growth during this test is compared.
    const std::uint64_t refusedBefore = bus.RefusedPeers();
    ChildProcess intruder(pal::testing::HelperProgram("platform_device_bus_helper"),
                          {"as-user", "65534", socket.string(), "test.secret"},
                          {pal::testing::DeviceEnvironment(device_.Root())});
    const std::string outcome = intruder.ReadLine().value_or("");
    ASSERT_TRUE(intruder.Wait().has_value());
    if (outcome.rfind("cannot-connect", 0) == 0) {
        // Without the right to pass folder permissions the folder itself keeps it out.
        std::printf("note: %s\n", outcome.c_str());
    } else {
        EXPECT_EQ(outcome, "refused");
        EXPECT_EQ(bus.RefusedPeers(), refusedBefore + 1);
    }
    // Checked before this process sends its own request, which runs the handler and raises the
    // count to 1.
    EXPECT_EQ(calls, 0);
    // The same request from this process's own user is answered.
    EXPECT_EQ(Text(bus.Send(::getpid(), "test.secret", {}).payload), "secret");
}

}  // namespace
