#include "kernel/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <thread>

#include "device/BusFolder.h"
#include "kernel/ObjectNamespace.h"
#include "runtime/Utf.h"

namespace pal {

namespace {

constexpr char kOwnedMark = '1';
constexpr char kFreeMark = '0';

// Another process holds the guard only for a few file operations; one that
// is stopped must not hang us for good.
constexpr auto kGuardPatience = std::chrono::seconds(5);

UniqueFd OpenLockFile(const std::filesystem::path& path) {
    return UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

int Flock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

bool LockGuard(int fd) {
    const auto give_up = std::chrono::steady_clock::now() + kGuardPatience;
    while (Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void WriteMark(int fd, char mark) { (void)::pwrite(fd, &mark, 1, 0); }

char ReadMark(int fd) {
    char mark = kFreeMark;
    return ::pread(fd, &mark, 1, 0) == 1 ? mark : kFreeMark;
}

std::uint64_t Fnv1a64(const std::string& text, std::uint64_t basis) {
    std::uint64_t hash = basis;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

std::string NamedMutex::FileKey(const std::u16string& name) {
    const std::string utf8 = ToUtf8(name);
    std::string key;
    if (utf8.size() <= 100) {
        static constexpr char kHex[] = "0123456789abcdef";
        for (unsigned char c : utf8) {
            key += kHex[c >> 4];
            key += kHex[c & 15];
        }
        return key;
    }
    char hashed[48];
    std::snprintf(hashed, sizeof hashed, "h%016" PRIx64 "%016" PRIx64, Fnv1a64(utf8, 0xcbf29ce484222325ull),
                  Fnv1a64(utf8, 0x84222325cbf29ce4ull));
    return hashed;
}

Result<NamedMutex::Opened> NamedMutex::Open(const std::u16string& name) {
    const std::filesystem::path folder = DeviceBusFolder();
    if (folder.empty()) return Status::Error(ERROR_ACCESS_DENIED);
    const std::string base = "mutex-" + FileKey(name);
    UniqueFd guard = OpenLockFile(folder / (base + ".guard"));
    UniqueFd handles = OpenLockFile(folder / (base + ".handles"));
    UniqueFd owner = OpenLockFile(folder / (base + ".owner"));
    if (!guard || !handles || !owner) return Status::Error(ERROR_ACCESS_DENIED);
    if (!LockGuard(guard.Get())) return Status::Error(ERROR_TIMEOUT);
    // Under the guard nobody else takes or probes a handle lock, so the probe
    // and the shared lock that follows are one step.
    const bool existed = Flock(handles.Get(), LOCK_EX | LOCK_NB) != 0;
    if (!existed && Flock(owner.Get(), LOCK_EX | LOCK_NB) == 0) {
        // A fresh mutex: forget the mark an earlier, now closed one left.
        WriteMark(owner.Get(), kFreeMark);
        Flock(owner.Get(), LOCK_UN);
    }
    bool shared = Flock(handles.Get(), LOCK_SH) == 0;
    Flock(guard.Get(), LOCK_UN);
    if (!shared) return Status::Error(ERROR_ACCESS_DENIED);
    return Opened{std::make_shared<NamedMutex>(name, std::move(handles), std::move(owner)), existed};
}

NamedMutex::NamedMutex(std::u16string name, UniqueFd handles, UniqueFd owner)
    : name_(std::move(name)), handles_(std::move(handles)), owner_(std::move(owner)) {}

void NamedMutex::OnLastHandleClosed() {
    // Dropping the handle lock under the namespace lock: a CreateMutexW of
    // the same name in this process then either still finds this object or
    // finds the lock gone.
    ObjectNamespace::Forget(name_, this, [this] { handles_.Reset(); });
}

bool NamedMutex::ReserveHost() { return Flock(owner_.Get(), LOCK_EX | LOCK_NB) == 0; }

void NamedMutex::UnreserveHost() { Flock(owner_.Get(), LOCK_UN); }

bool NamedMutex::TakeHost() {
    bool abandoned = ReadMark(owner_.Get()) == kOwnedMark;
    WriteMark(owner_.Get(), kOwnedMark);
    return abandoned;
}

void NamedMutex::ReleaseHost(bool abandoned) {
    // An abandoning owner leaves the mark, as a dying process does.
    if (!abandoned) WriteMark(owner_.Get(), kFreeMark);
    Flock(owner_.Get(), LOCK_UN);
}

}  // namespace pal
