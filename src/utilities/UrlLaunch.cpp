#include "utilities/UrlLaunch.h"

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "utilities/ScopedHandle.h"

namespace {

constexpr int kMaxAddress = 1024;

bool HasScheme(LPCWSTR address, LPCWSTR scheme) { return _wcsnicmp(address, scheme, wcslen(scheme)) == 0; }

// A space, a quote or a control character would let an address split into
// several arguments, or smuggle more than one address.
bool IsOneArgument(LPCWSTR address) {
    for (LPCWSTR c = address; *c; ++c) {
        if (*c <= u' ' || *c == u'"' || *c == 0x7F) return false;
    }
    return true;
}

}  // namespace

BOOL IsWebAddress(LPCWSTR address) {
    if (!address || !IsOneArgument(address)) return FALSE;
    return HasScheme(address, u"http://") || HasScheme(address, u"https://");
}

BOOL IsLaunchableAddress(LPCWSTR address) {
    if (!address || !IsOneArgument(address)) return FALSE;
    return IsWebAddress(address) || HasScheme(address, u"mailto:") || HasScheme(address, u"tel:");
}

BOOL OpenUrlInBrowser(LPCWSTR address) {
    if (!IsWebAddress(address) || wcslen(address) > kMaxAddress) return FALSE;
    WCHAR commandLine[kMaxAddress + 1];
    wcsncpy(commandLine, address, kMaxAddress);
    commandLine[kMaxAddress] = 0;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(u"\\windows\\iexplore.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                        &process))
        return FALSE;
    // Nobody waits for the browser: its handles go at once.
    ScopedKernelHandle processHandle(process.hProcess);
    ScopedKernelHandle threadHandle(process.hThread);
    return TRUE;
}

BOOL OpenUrl(LPCWSTR text) {
    if (!text) return FALSE;
    WCHAR address[kMaxAddress + 1];
    if (_wcsnicmp(text, u"ht", 2) != 0) {
        _snwprintf(address, kMaxAddress + 1, u"http://%s", text);
    } else {
        wcsncpy(address, text, kMaxAddress);
    }
    address[kMaxAddress] = 0;
    return OpenUrlInBrowser(address);
}

BOOL ShellOpen(LPCWSTR address) {
    if (!IsLaunchableAddress(address)) return FALSE;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = u"Open";
    info.lpFile = address;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) return FALSE;
    // The shell hands the opened program's process back; nobody waits for
    // it, so it goes at once.
    ScopedKernelHandle process(info.hProcess);
    return TRUE;
}
