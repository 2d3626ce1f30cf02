#include "kernel/DevicePrograms.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "device/HostDisplay.h"
#include "device/PathMapper.h"
#include "kernel/LaunchLog.h"
#include "mail/Outbox.h"
#include "platform/crt.h"
#include "registry/RegistryName.h"
#include "runtime/Utf.h"

extern char** environ;

namespace pal {

namespace {

constexpr size_t kMaxHostAddressLength = 2048;
constexpr DWORD kPackageMissingExitCode = 1;

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && iswspace(text.front())) text.remove_prefix(1);
    while (!text.empty() && iswspace(text.back())) text.remove_suffix(1);
    return text;
}

// One argument, with the quotes around it taken off.
std::u16string_view Unquote(std::u16string_view text) {
    text = Trim(text);
    // The size check keeps a lone quote from counting as both ends. Only one pair is removed, and
    // blanks inside it stay.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
    return text;
}

// Only `text` is folded, so `prefix` must be passed in its folded form, in capitals.
bool StartsWithFolded(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && FoldRegistryName(text.substr(0, prefix.size())) == prefix;
}

// The host's browser opens the address; the child is reaped by a thread of
// its own, so that the caller never waits for it.
bool OpenOnHost(const std::string& address) {
    std::string program = "xdg-open";
    // The argument vector takes writable pointers, hence the local copies.
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The thread outlives this call, so it holds its own copy of `pid`.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

ProgramRun RunBrowser(std::u16string_view program, std::u16string_view arguments) {
    std::u16string_view address = Unquote(arguments);
    LaunchRecord record;
    record.program = ToUtf8(program);
    record.arguments = ToUtf8(address);
    record.action = kLaunchRecorded;
    // The checks run left to right, so nothing is started without a display or for a refused
    // address. If any step fails the record stays "recorded", and the exit code is 0 either way.
    if (HostUsesDisplay() && IsAddressForHost(address) && OpenOnHost(ToUtf8(address)))
        record.action = kLaunchOpenedOnHost;
    AppendLaunch(record);
    return ProgramRun{0};
}

ProgramRun RunCabInstaller(std::u16string_view program, std::u16string_view arguments) {
    // A view need not end in a null, which the path mapping's plain pointer needs, so the text is
    // copied.
    std::u16string package(Unquote(arguments));
    MappedPath mapped;
    struct stat st;
    // `mapped.host` is looked at only once the mapping has succeeded; a folder does not count as a
    // package.
    bool exists = !package.empty() && MapDevicePath(package.c_str(), mapped) == ERROR_SUCCESS && !mapped.isRoot &&
                  ::stat(mapped.host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    LaunchRecord record;
    record.program = ToUtf8(program);
    record.arguments = ToUtf8(exists ? mapped.device : package);
    record.action = exists ? kLaunchInstall : kLaunchPackageMissing;
    AppendLaunch(record);
    return ProgramRun{exists ? 0 : kPackageMissingExitCode};
}

// The mail program: a mailto address becomes a message in the outbox. An
// address it cannot turn into a safe message is refused and leaves nothing.
Result<ProgramRun> RunMailComposer(std::u16string_view program, std::u16string_view arguments) {
    std::u16string_view address = Unquote(arguments);
    if (!IsAddressForHost(address)) return Status::Error(ERROR_INVALID_PARAMETER);
    auto fields = mail::ParseMailtoUrl(address);
    if (!fields) return fields.status();
    // Queued before the record is written, so the log never names a message that failed to reach
    // the outbox.
    auto queued = mail::QueueInOutbox(*fields);
    if (!queued) return queued.status();
    LaunchRecord record;
    record.program = ToUtf8(program);
    record.arguments = ToUtf8(address);
    record.action = kLaunchQueuedInOutbox;
    AppendLaunch(record);
    return ProgramRun{0};
}

}  // namespace

bool IsAddressForHost(std::u16string_view address) {
    if (address.empty() || address.size() > kMaxHostAddressLength) return false;
    for (char16_t c : address)
        if (c < 0x20 || c == 0x7F) return false;
    return StartsWithFolded(address, u"HTTP://") || StartsWithFolded(address, u"HTTPS://") ||
           StartsWithFolded(address, u"MAILTO:");
}

Result<ProgramRun> RunDeviceProgram(std::u16string_view program, std::u16string_view arguments) {
    // For example, "/Windows/iexplore" becomes "Windows\iexplore.exe" and matches after folding,
    // and a bare "tmail" becomes "windows\tmail.exe". An empty program ends as "windows\.exe" and
    // is not found.
    std::u16string name(Trim(program));
    for (auto& c : name)
        if (c == u'/') c = u'\\';
    while (!name.empty() && name.front() == u'\\') name.erase(0, 1);
    if (name.find(u'\\') == std::u16string::npos) name = u"windows\\" + name;
    size_t slash = name.find_last_of(u'\\');
    // The search starts at the last backslash, which is present by now, so a dot in a folder name
    // does not pass for an extension.
    if (name.find(u'.', slash) == std::u16string::npos) name += u".exe";
    std::u16string folded = FoldRegistryName(name);
    // The log gets the caller's own letter case; the folded name serves only for comparing.
    std::u16string shown = u"\\" + name;
    if (folded == u"WINDOWS\\IEXPLORE.EXE") return RunBrowser(shown, arguments);
    if (folded == u"WINDOWS\\WCELOAD.EXE") return RunCabInstaller(shown, arguments);
    if (folded == u"WINDOWS\\TMAIL.EXE") return RunMailComposer(shown, arguments);
    return Status::Error(ERROR_FILE_NOT_FOUND);
}

}  // namespace pal
