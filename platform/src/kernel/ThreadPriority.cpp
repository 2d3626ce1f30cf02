#include "kernel/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/kernel.h"

namespace pal {

namespace {

// The process's niceness before the layer changed any thread: that of the
// main thread, whose host id is the process id.
int BaseNiceness() {
    static const int base = [] {
        errno = 0;
        int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
        return errno != 0 ? 0 : nice;
    }();
    return base;
}

}  // namespace

bool IsValidThreadPriority(int priority) {
    return priority >= THREAD_PRIORITY_TIME_CRITICAL && priority <= THREAD_PRIORITY_IDLE;
}

int HostNicenessFor(int priority) {
    // Indexed by THREAD_PRIORITY_TIME_CRITICAL (0) .. THREAD_PRIORITY_IDLE (7).
    static constexpr int kOffsets[] = {-15, -10, -5, 0, 5, 10, 15, 19};
    int offset = IsValidThreadPriority(priority) ? kOffsets[priority] : 0;
    return std::clamp(BaseNiceness() + offset, -20, 19);
}

void ApplyHostPriority(pid_t hostThread, int priority) {
    if (hostThread <= 0) return;
    int nice = HostNicenessFor(priority);
    // On Linux, PRIO_PROCESS with a thread id sets that one thread. EACCES or
    // EPERM (raising without the right) leave it as it is.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(hostThread), nice);
}

}  // namespace pal
