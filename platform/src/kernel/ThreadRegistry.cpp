#include "kernel/ThreadRegistry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "kernel/Thread.h"

namespace pal {

struct ThreadRegistry::State {
    std::mutex lock;
    struct Entry {
        pthread_t host;
        std::shared_ptr<Thread> thread;
    };
    std::map<const Thread*, Entry> running;
    std::vector<pthread_t> finished;
};

ThreadRegistry& ThreadRegistry::Instance() {
    static ThreadRegistry* registry = [] {
        auto* r = new ThreadRegistry;
        std::atexit([] { Instance().ReportStragglers(); });
        return r;
    }();
    return *registry;
}

ThreadRegistry::ThreadRegistry() : state_(new State) {}

int ThreadRegistry::Start(const std::shared_ptr<Thread>& thread, const std::function<int(pthread_t*)>& create) {
    ReapFinished();
    std::lock_guard<std::mutex> guard(state_->lock);
    pthread_t host{};
    int result = create(&host);
    // The new thread cannot reach Finished() before this entry exists: it
    // needs the lock held here.
    if (result == 0) state_->running.emplace(thread.get(), State::Entry{host, thread});
    return result;
}

void ThreadRegistry::Finished(const Thread* thread) {
    std::lock_guard<std::mutex> guard(state_->lock);
    auto it = state_->running.find(thread);
    if (it == state_->running.end()) return;
    state_->finished.push_back(it->second.host);
    // The entry's reference may be the last one; the caller still holds its own.
    state_->running.erase(it);
}

void ThreadRegistry::ReapFinished() {
    std::vector<pthread_t> toJoin;
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        toJoin.swap(state_->finished);
    }
    // A finished thread has left its start routine: joining it waits only for
    // its thread-local cleanup.
    const pthread_t self = ::pthread_self();
    std::vector<pthread_t> later;
    for (pthread_t host : toJoin) {
        if (::pthread_equal(host, self)) {
            later.push_back(host);
            continue;
        }
        ::pthread_join(host, nullptr);
    }
    if (!later.empty()) {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->finished.insert(state_->finished.end(), later.begin(), later.end());
    }
}

void ThreadRegistry::ReportStragglers() {
    // Threads that are just finishing (their work done, their bookkeeping
    // not yet) get a short grace period to end and be joined.
    for (int i = 0; i < 50; ++i) {
        bool allEnded = true;
        {
            std::lock_guard<std::mutex> guard(state_->lock);
            for (const auto& [key, entry] : state_->running)
                if (!entry.thread->HasEnded()) allEnded = false;
        }
        if (allEnded) break;
        ::usleep(10000);
    }
    // A thread whose start routine has returned is only a step away from
    // Finished(): it is moved to the finished list rather than reported, and
    // one reaping then joins it with every thread already there.
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        for (auto it = state_->running.begin(); it != state_->running.end();) {
            const Thread& thread = *it->second.thread;
            if (thread.HasEnded()) {
                state_->finished.push_back(it->second.host);
                it = state_->running.erase(it);
                continue;
            }
            std::fprintf(stderr, "palvero: thread %u (host thread %d) is still running at process exit\n",
                         static_cast<unsigned>(thread.Id()), static_cast<int>(thread.HostId()));
            ++it;
        }
    }
    ReapFinished();
}

}  // namespace pal
