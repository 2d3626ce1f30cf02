// What happens to a thread's windows when the thread ends.
#pragma once

#include "platform/types.h"

namespace pal {

// Destroys the windows the ending thread still owns, on that thread, as
// DestroyWindow would. Called by the thread's queue as the thread ends.
void DestroyThreadWindows(DWORD threadId);

}  // namespace pal
