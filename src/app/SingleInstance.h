// Single instance: the named mutex "Corvanti Palvero" marks a running
// instance of the program on the device, and the main window of the class
// "Corv.Palvero" is where a second start hands its command. The mutex is only
// a marker: nobody owns it or waits on it; what counts is whether another
// process had made it already.
#pragma once

#include <functional>

#include "platform/types.h"
#include "utilities/ScopedHandle.h"

constexpr WCHAR kInstanceMutexName[] = u"Corvanti Palvero";
constexpr WCHAR kMainWindowClass[] = u"Corv.Palvero";

// The marker: made when the object is built (one global of the program, made
// as WinMain starts; also from a static initialiser it lands in the device
// the host options name), closed when it goes.
class CInstanceMutex {
public:
    CInstanceMutex();
    CInstanceMutex(const CInstanceMutex&) = delete;
    CInstanceMutex& operator=(const CInstanceMutex&) = delete;

    HANDLE GetHandle() const { return handle.Get(); }
    // The error its creation left: ERROR_ALREADY_EXISTS when another process
    // of the device had made it first.
    DWORD GetCreationError() const { return creationError; }
    BOOL AlreadyExisted() const { return creationError == ERROR_ALREADY_EXISTS; }

private:
    ScopedMutex handle;  // null when the mutex could not be made
    DWORD creationError;
};

// What a starting process does about another instance.
struct CInstanceDecision {
    // The running instance's main window to hand the command to; null when
    // this process goes on as the only instance.
    HWND target = nullptr;
    // The running instance was found at once: a contact summary card it
    // shows is closed before it comes to the front.
    BOOL closeContactCard = FALSE;
};

// The platform calls the decision makes (replaced in tests).
struct CInstanceProbe {
    std::function<HWND()> findMainWindow;
    std::function<void(DWORD milliseconds)> wait;
};

// Looks for the main window. When there is none but the marker existed
// before, another instance may be starting: it looks again after 400 ms and
// once more after 400 ms more. A window found late is handed the command all
// the same, so that a start during another's start-up is not lost.
CInstanceDecision DecideInstance(BOOL mutexExisted, const CInstanceProbe& probe);
