// Thread priorities on the host: the device's eight levels become niceness
// steps around the process's own niceness. Raising a thread above the
// process usually needs rights the user lacks; then the thread simply keeps
// its niceness, as the platform call must not fail for that.
#pragma once

#include <sys/types.h>

namespace pal {

bool IsValidThreadPriority(int priority);
// Niceness for a THREAD_PRIORITY_* value relative to the process's niceness
// when the layer first looked (-20 to 19).
int HostNicenessFor(int priority);
// Sets the host thread's niceness when allowed; failures are ignored.
void ApplyHostPriority(pid_t hostThread, int priority);

}  // namespace pal
