/*
 * Makes the mutex that marks a running instance, and turns its outcome plus a search for the main
 * window into a hand-over target or none.
 */
#include "app/SingleInstance.h"

#include "platform/kernel.h"

namespace {

constexpr DWORD kStartupWait = 400;  // milliseconds, twice

}  // namespace

// The handle is declared before creationError, so GetLastError runs after CreateMutexW; swapping
// the two members would read an unrelated error.
CInstanceMutex::CInstanceMutex()
    : handle(CreateMutexW(nullptr, FALSE, kInstanceMutexName)), creationError(GetLastError()) {
    if (handle && creationError != ERROR_ALREADY_EXISTS) creationError = ERROR_SUCCESS;
}

CInstanceDecision DecideInstance(BOOL mutexExisted, const CInstanceProbe& probe) {
    CInstanceDecision decision;
    if (HWND window = probe.findMainWindow()) {
        decision.target = window;
        decision.closeContactCard = TRUE;
        return decision;
    }
    if (!mutexExisted) return decision;
    for (int attempt = 0; attempt < 2; ++attempt) {
        probe.wait(kStartupWait);
        if (HWND window = probe.findMainWindow()) {
            decision.target = window;
            return decision;
        }
    }
    return decision;
}
