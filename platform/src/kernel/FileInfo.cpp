/*
 * Turns the host's statx results into the layer's file record and converts times and write
 * permission in both directions. Both query overloads ask for the same fields and pass the result
 * through one filler, so a path and a descriptor report alike. Attributes are then derived from
 * that record without another host call. The permission setters read the current mode first and
 * change it only where it differs.
 */
#include "kernel/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <ctime>

#include "device/DeviceClock.h"
#include "kernel/StorageCards.h"
#include "platform/kernel.h"

namespace pal {

namespace {

constexpr std::int64_t k100nsPerSecond = 10000000LL;

void FillFrom(const struct statx& st, HostFileInfo& out) {
    out.id = FileId{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    out.isDirectory = S_ISDIR(st.stx_mode);
    out.readOnly = (st.stx_mode & S_IWUSR) == 0;
    out.size = out.isDirectory ? 0 : st.stx_size;
    out.lastAccess = ToFileTime(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
    out.lastWrite = ToFileTime(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    // The kernel sets STATX_BTIME in the returned mask only if the file system supplied a birth
    // time, even though kWanted asks for it.
    out.creation = (st.stx_mask & STATX_BTIME) ? ToFileTime(st.stx_btime.tv_sec, st.stx_btime.tv_nsec) : out.lastWrite;
}

constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;

// Clearing takes write permission from everyone, setting gives it back to the owner alone: 0664
// becomes 0444, then 0644. The result says whether the mode changed.
bool ChangeWritePermission(mode_t mode, bool readOnly, mode_t& out) {
    out = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return out != mode;
}

}  // namespace

bool QueryFileInfo(const std::filesystem::path& host, HostFileInfo& out) {
    struct statx st;
    if (::statx(AT_FDCWD, host.c_str(), 0, kWanted, &st) != 0) return false;
    FillFrom(st, out);
    return true;
}

bool QueryFileInfo(int fd, HostFileInfo& out) {
    struct statx st;
    // With AT_EMPTY_PATH the empty name makes statx examine the descriptor itself.
    if (::statx(fd, "", AT_EMPTY_PATH, kWanted, &st) != 0) return false;
    FillFrom(st, out);
    return true;
}

DWORD AttributesOf(const HostFileInfo& info, const std::u16string& devicePath) {
    if (info.isDirectory)
        return StorageCards::IsCardFolder(devicePath) ? (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY)
                                                      : FILE_ATTRIBUTE_DIRECTORY;
    return info.readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

FILETIME ToFileTime(std::int64_t seconds, std::uint32_t nanoseconds) {
    std::int64_t value = kFileTimeUnixEpoch + seconds * k100nsPerSecond + nanoseconds / 100;
    if (value < 0) value = 0;  // before 1601: the earliest time the platform can say
    FILETIME out;
    out.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(value));
    out.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(value) >> 32);
    return out;
}

bool ToTimespec(const FILETIME& time, timespec& out) {
    std::uint64_t value = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // Values with the top bit set would turn negative in the signed arithmetic below.
    if (value >= 0x8000000000000000ull) return false;
    std::int64_t since1970 = static_cast<std::int64_t>(value) - kFileTimeUnixEpoch;
    std::int64_t seconds = since1970 / k100nsPerSecond;
    std::int64_t rest = since1970 % k100nsPerSecond;
    // Division rounds toward zero, but tv_nsec must not be negative. One tick before 1970 gives
    // seconds 0 and rest -1, which becomes second -1 with 999999900 ns.
    if (rest < 0) {
        rest += k100nsPerSecond;
        --seconds;
    }
    out.tv_sec = static_cast<time_t>(seconds);
    out.tv_nsec = static_cast<long>(rest * 100);
    return true;
}

bool SetReadOnly(const std::filesystem::path& host, bool readOnly) {
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) return false;
    mode_t mode;
    // The mask drops the file type bits, which chmod does not take. A mode that already fits
    // succeeds without a chmod call.
    if (!ChangeWritePermission(st.st_mode & 07777, readOnly, mode)) return true;
    return ::chmod(host.c_str(), mode) == 0;
}

bool SetReadOnly(int fd, bool readOnly) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    mode_t mode;
    if (!ChangeWritePermission(st.st_mode & 07777, readOnly, mode)) return true;
    return ::fchmod(fd, mode) == 0;
}

}  // namespace pal
