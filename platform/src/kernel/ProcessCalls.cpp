// CreateProcessW and GetExitCodeProcess for the device's stand-in programs
// (DevicePrograms.h).
#include <atomic>
#include <memory>

#include "kernel/DevicePrograms.h"
#include "kernel/HandleTable.h"
#include "kernel/ProcessObject.h"
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "runtime/Utf.h"

// Returns the value from before the addition, so the first call yields 0x2000 and the next 0x2004;
// the atomic step keeps concurrent callers from drawing the same id.
DWORD pal::NextStandInId() {
    static std::atomic<DWORD> next{0x2000};
    return next.fetch_add(4);
}

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                    LPSECURITY_ATTRIBUTES threadSecurity, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCWSTR currentDirectory, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION info) {
    // As on the device, the program is named by `application` and the
    // command line holds only its arguments.
    if (!application || !*application) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The program has already run when this returns, which is why its exit code can go straight
    // into both objects below.
    auto run = pal::RunDeviceProgram(pal::View(application), pal::View(commandLine));
    if (!run) return pal::FailWith(run.status(), FALSE);
    // A caller that passes no `info` still gets the program run and TRUE, but no handles are made
    // and no ids are drawn.
    if (info) {
        DWORD processId = pal::NextStandInId();
        DWORD threadId = pal::NextStandInId();
        info->hProcess = pal::HandleTable::Insert(std::make_shared<pal::ProcessObject>(processId, run->exitCode));
        info->hThread = pal::HandleTable::Insert(std::make_shared<pal::ProcessThreadObject>(threadId, run->exitCode));
        info->dwProcessId = processId;
        info->dwThreadId = threadId;
    }
    return TRUE;
}

// Looks the handle up as a ProcessObject, so the sibling ProcessThreadObject in hThread doesn't
// match, although it holds the same exit code.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    auto object = pal::HandleTable::Get<pal::ProcessObject>(process);
    if (!object) return FALSE;
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = object->ExitCode();
    return TRUE;
}
