// The view's worker threads: requests, the one-more-rebuild rule, the lock
// the painter only tries, and stopping (joined, for good).
#include "views/ViewWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A client whose rebuild can be held open by the test.
class TestClient : public CViewWorkerClient {
public:
    CViewWorker* worker = nullptr;

    void RunLoad() override {
        std::unique_lock<std::mutex> guard(mutex);
        ++loadsStarted;
        changed.notify_all();
        changed.wait(guard, [&] { return !holdLoads; });
        ++loadsDone;
        changed.notify_all();
    }
    void RunPaint() override {
        // The painter never waits for the view lock: it tries it.
        const bool got = worker->TryLock() != FALSE;
        if (got) worker->Unlock();
        std::lock_guard<std::mutex> guard(mutex);
        ++paints;
        if (got) ++paintsWithLock;
        changed.notify_all();
    }

    void Hold(bool on) {
        std::lock_guard<std::mutex> guard(mutex);
        holdLoads = on;
        changed.notify_all();
    }
    template <class Predicate>
    bool WaitFor(Predicate predicate) {
        std::unique_lock<std::mutex> guard(mutex);
        return changed.wait_for(guard, 10s, [&] { return predicate(); });
    }
    int LoadsDone() {
        std::lock_guard<std::mutex> guard(mutex);
        return loadsDone;
    }
    int Paints() {
        std::lock_guard<std::mutex> guard(mutex);
        return paints;
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool holdLoads = false;
    int loadsStarted = 0;
    int loadsDone = 0;
    int paints = 0;
    int paintsWithLock = 0;
};

class ViewWorkerTest : public ::testing::Test {
protected:
    ViewWorkerTest() : worker(client) { client.worker = &worker; }
    TestClient client;
    CViewWorker worker;
};

TEST_F(ViewWorkerTest, RequestsBeforeStartDoNothing) {
    worker.RequestReload();
    worker.RequestRepaint();
    EXPECT_EQ(worker.GetState(), CViewWorker::State::unstarted);
    EXPECT_FALSE(worker.IsBusy());
    ASSERT_TRUE(worker.Start());
    // The earlier requests were not kept: nothing runs until asked again.
    worker.RequestReload();
    ASSERT_TRUE(client.WaitFor([&] { return client.loadsDone == 1; }));
    worker.Stop();
    EXPECT_EQ(client.LoadsDone(), 1);
    EXPECT_EQ(client.Paints(), 0);
}

TEST_F(ViewWorkerTest, ReloadDuringRebuildGivesExactlyOneMore) {
    ASSERT_TRUE(worker.Start());
    client.Hold(true);
    worker.RequestReload();
    ASSERT_TRUE(client.WaitFor([&] { return client.loadsStarted == 1; }));
    EXPECT_TRUE(worker.IsLoading());
    EXPECT_TRUE(worker.IsLoadTaken());
    // Three requests while the first rebuild runs.
    worker.RequestReload();
    EXPECT_FALSE(worker.IsLoadTaken());
    worker.RequestReload();
    worker.RequestReload();
    client.Hold(false);
    ASSERT_TRUE(client.WaitFor([&] { return client.loadsDone == 2; }));
    // Let a third rebuild show itself if one were coming.
    for (int i = 0; i < 50 && worker.IsBusy(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(worker.IsBusy());
    worker.Stop();
    EXPECT_EQ(client.LoadsDone(), 2);
}

TEST_F(ViewWorkerTest, PainterGivesUpWhileTheLoaderHoldsTheLock) {
    ASSERT_TRUE(worker.Start());
    {
        // The loader's side: the lock held across the paint request.
        std::atomic<bool> locked{false};
        std::atomic<bool> release{false};
        std::thread holder([&] {
            worker.Lock();
            locked = true;
            while (!release) std::this_thread::sleep_for(1ms);
            worker.Unlock();
        });
        while (!locked) std::this_thread::sleep_for(1ms);
        worker.RequestRepaint();
        ASSERT_TRUE(client.WaitFor([&] { return client.paints == 1; }));
        release = true;
        holder.join();
    }
    EXPECT_EQ(client.paintsWithLock, 0);
    worker.RequestRepaint();
    ASSERT_TRUE(client.WaitFor([&] { return client.paints == 2; }));
    EXPECT_EQ(client.paintsWithLock, 1);
    worker.Stop();
}

TEST_F(ViewWorkerTest, ReactivationKeepsTheThreadsAndResetsTheFlags) {
    ASSERT_TRUE(worker.Start());
    const DWORD loader = worker.GetLoaderThreadId();
    const DWORD painter = worker.GetPainterThreadId();
    EXPECT_NE(loader, 0u);
    EXPECT_NE(painter, 0u);
    worker.RequestRepaint();
    ASSERT_TRUE(client.WaitFor([&] { return client.paints == 1; }));
    EXPECT_TRUE(worker.IsPaintTaken());
    ASSERT_TRUE(worker.Start());
    EXPECT_FALSE(worker.IsPaintTaken());
    EXPECT_EQ(worker.GetLoaderThreadId(), loader);
    EXPECT_EQ(worker.GetPainterThreadId(), painter);
    // The threads still answer after the reset (the quit event was reset,
    // not set).
    worker.RequestReload();
    ASSERT_TRUE(client.WaitFor([&] { return client.loadsDone == 1; }));
    worker.Stop();
}

TEST_F(ViewWorkerTest, StopWaitsForTheRunningRebuildAndIsFinal) {
    ASSERT_TRUE(worker.Start());
    client.Hold(true);
    worker.RequestReload();
    ASSERT_TRUE(client.WaitFor([&] { return client.loadsStarted == 1; }));
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        worker.Stop();
        stopped = true;
    });
    std::this_thread::sleep_for(50ms);
    // The rebuild still runs, so Stop still waits for it.
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(worker.IsLoadTaken());  // a polling rebuild would stop here
    client.Hold(false);
    stopper.join();
    EXPECT_EQ(client.LoadsDone(), 1);
    EXPECT_EQ(worker.GetState(), CViewWorker::State::stopped);
    // Nothing runs any more, whatever is asked.
    worker.RequestReload();
    worker.RequestRepaint();
    EXPECT_FALSE(worker.Start());
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(client.LoadsDone(), 1);
    EXPECT_EQ(client.Paints(), 0);
    EXPECT_FALSE(worker.IsBusy());
}

TEST_F(ViewWorkerTest, StopOfAnUnstartedWorkerMakesItFinal) {
    worker.Stop();
    EXPECT_EQ(worker.GetState(), CViewWorker::State::stopped);
    EXPECT_FALSE(worker.Start());
}

TEST(ViewWorkerLifetime, DestructionJoinsBothThreads) {
    // The client outlives the worker; the destructor must not return while
    // a worker still runs the client.
    TestClient client;
    {
        CViewWorker worker(client);
        client.worker = &worker;
        ASSERT_TRUE(worker.Start());
        worker.RequestReload();
        worker.RequestRepaint();
        ASSERT_TRUE(client.WaitFor([&] { return client.loadsStarted == 1; }));
    }
    std::lock_guard<std::mutex> guard(client.mutex);
    EXPECT_EQ(client.loadsDone, client.loadsStarted);
}

// A client whose rebuild stops its own worker: the loader would wait for
// itself for ever.
class SelfStoppingClient : public CViewWorkerClient {
public:
    CViewWorker* worker = nullptr;
    void RunLoad() override { worker->Stop(); }
    void RunPaint() override {}
};

TEST(ViewWorkerDeathTest, AWorkerIsNeverStoppedFromOneOfItsOwnThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SelfStoppingClient client;
            CViewWorker worker(client);
            client.worker = &worker;
            worker.Start();
            worker.RequestReload();
            std::this_thread::sleep_for(20s);
        },
        "from outside its threads");
}

}  // namespace
