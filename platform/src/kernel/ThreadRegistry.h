// The host threads the layer started, so that every one is joined.
//
// A thread is Running from its start until its last step hands it to
// Finished(); finished threads are joined by the next ReapFinished (called
// when a thread starts, when a thread's last handle closes, and at process
// exit). At process exit the threads still running are reported on stderr
// and left alone: joining them could wait forever.
#pragma once

#include <pthread.h>

#include <functional>
#include <memory>

namespace pal {

class Thread;

class ThreadRegistry {
public:
    static ThreadRegistry& Instance();

    // Runs `create` (which starts the host thread and fills in its id) under
    // the registry's lock and records the thread when it returns 0.
    int Start(const std::shared_ptr<Thread>& thread, const std::function<int(pthread_t*)>& create);
    // The thread's last step: it may now be joined.
    void Finished(const Thread* thread);
    void ReapFinished();
    // Joins what has finished and reports what still runs (process exit).
    void ReportStragglers();

    ThreadRegistry(const ThreadRegistry&) = delete;
    ThreadRegistry& operator=(const ThreadRegistry&) = delete;

private:
    ThreadRegistry();
    struct State;
    State* state_;  // never freed: used until the very end of the process
};

}  // namespace pal
