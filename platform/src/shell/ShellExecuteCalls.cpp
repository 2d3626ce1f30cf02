// ShellExecuteEx: opening web and mail addresses with the device's programs.
// Only the three schemes the device has programs for are opened; nothing is
// ever handed to a host shell, and the stand-ins only see an argument.
#include <memory>
#include <string>

#include "kernel/DevicePrograms.h"
#include "kernel/HandleTable.h"
#include "kernel/ProcessObject.h"
#include "platform/shell.h"
#include "registry/RegistryName.h"
#include "runtime/Result.h"
#include "runtime/Utf.h"

namespace {

constexpr const char16_t* kBrowser = u"\\windows\\iexplore.exe";
constexpr const char16_t* kMailProgram = u"\\windows\\tmail.exe";
constexpr ULONG_PTR kOpened = 33;  // any value above 32 says success

bool HasScheme(std::u16string_view address, std::u16string_view scheme) {
    return address.size() >= scheme.size() && pal::FoldRegistryName(address.substr(0, scheme.size())) == scheme;
}

HINSTANCE Code(ULONG_PTR value) { return reinterpret_cast<HINSTANCE>(value); }

BOOL Refuse(LPSHELLEXECUTEINFOW info, DWORD error, int code) {
    if (info) {
        info->hInstApp = Code(static_cast<ULONG_PTR>(code));
        info->hProcess = nullptr;
    }
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
    using namespace pal;
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW)) return Refuse(info, ERROR_INVALID_PARAMETER, 0);
    info->hProcess = nullptr;
    if (info->lpVerb && info->lpVerb[0] && FoldRegistryName(View(info->lpVerb)) != u"OPEN")
        return Refuse(info, ERROR_NOT_SUPPORTED, SE_ERR_NOASSOC);
    const std::u16string_view address = View(info->lpFile);
    const char16_t* program = nullptr;
    if (HasScheme(address, u"HTTP://") || HasScheme(address, u"HTTPS://")) program = kBrowser;
    if (HasScheme(address, u"MAILTO:")) program = kMailProgram;
    if (!program || !IsAddressForHost(address)) return Refuse(info, ERROR_ACCESS_DENIED, SE_ERR_ACCESSDENIED);

    auto run = RunDeviceProgram(program, address);
    if (!run) return Refuse(info, run.status().error(), SE_ERR_ACCESSDENIED);
    info->hInstApp = Code(kOpened);
    // The stand-ins have finished by now, so the handle is of an ended
    // process; it exists only when the caller asked for it and will close it.
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = HandleTable::Insert(std::make_shared<ProcessObject>(NextStandInId(), run->exitCode));
    return TRUE;
}
