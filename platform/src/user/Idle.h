// Whether this process has nothing left to do, for automation's wait-idle:
// no message sent, posted or input waiting in any thread's queue, no window
// with an invalid region, no timer due, and none of the registered busy
// checks (the program's background loads hook in here) says it is busy.
#pragma once

#include <functional>

namespace pal {

bool IsProcessIdle();
// `busy` is called from the thread asking, with no lock of the window
// manager held; it must answer quickly. Returns an id for RemoveBusyCheck.
int AddBusyCheck(std::function<bool()> busy);
void RemoveBusyCheck(int id);

}  // namespace pal
