/*
 * Appends to and reads whole log files, with each operation opening the file, holding an flock for
 * its duration and closing it again through LockedFile. The lock is advisory, so it works only
 * between processes that use these functions or flock themselves. DeviceLocalTimeText formats the
 * device clock, not the host's.
 */
#include "device/DeviceLogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "device/DeviceClock.h"

namespace pal {

namespace {

class LockedFile {
public:
    LockedFile(const std::filesystem::path& file, int flags, int lockKind) {
        fd_ = ::open(file.c_str(), flags | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        // Waits until the lock is free, and again after a signal. Other failures leave fd_ at -1,
        // which callers must test before use.
        while (::flock(fd_, lockKind) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~LockedFile() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    // A copy would unlock and close the same descriptor twice.
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace

bool AppendToDeviceLog(const std::filesystem::path& file, const std::string& text) {
    LockedFile locked(file, O_WRONLY | O_APPEND | O_CREAT, LOCK_EX);
    if (locked.fd() < 0) return false;
    size_t done = 0;
    // write may take only part of the text; the rest follows under the same lock. A failure midway
    // leaves the part already written.
    while (done < text.size()) {
        ssize_t n = ::write(locked.fd(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string ReadDeviceLog(const std::filesystem::path& file) {
    std::string content;
    LockedFile locked(file, O_RDONLY, LOCK_SH);
    if (locked.fd() < 0) return content;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(locked.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both stop here, returning what was read so far.
        if (n <= 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    return content;
}

std::string DeviceLocalTimeText() {
    FileTime100ns local = DeviceClock::UtcToLocal(DeviceClock::NowUtc());
    std::int64_t seconds = (static_cast<std::int64_t>(local) - kFileTimeUnixEpoch) / 10000000LL;
    time_t t = static_cast<time_t>(seconds);
    tm fields;
    // The value is already shifted to local time, so localtime_r would apply the zone twice.
    if (!::gmtime_r(&t, &fields)) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields);
    return text;
}

}  // namespace pal
