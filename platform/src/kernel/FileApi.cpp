// CreateFileW and the calls on an open file handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "device/PathMapper.h"
#include "kernel/FileInfo.h"
#include "kernel/FileObject.h"
#include "kernel/FilePaths.h"
#include "kernel/HostError.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

namespace {

using pal::FileObject;

HANDLE FailHandle(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

std::shared_ptr<FileObject> GetFile(HANDLE file) { return pal::HandleTable::Get<FileObject>(file); }

bool NeedsTruncation(DWORD creation, bool existed) {
    return existed && (creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING);
}

// The host open flags. A file that is cut to length needs a writable
// descriptor even when the handle only reads, as the platform truncates on
// CREATE_ALWAYS whatever the access.
int OpenFlags(DWORD access, bool truncate) {
    bool read = (access & GENERIC_READ) != 0;
    bool write = (access & GENERIC_WRITE) != 0 || truncate;
    int flags = O_CLOEXEC | O_NOCTTY;
    if (write) return flags | (read || truncate ? O_RDWR : O_WRONLY);
    return flags | O_RDONLY;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD creation,
                   DWORD flagsAndAttributes, HANDLE) {
    if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) return FailHandle(ERROR_INVALID_PARAMETER);
    if (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) return FailHandle(ERROR_INVALID_PARAMETER);
    pal::MappedPath mapped;
    if (DWORD error = pal::MapDevicePath(path, mapped); error != ERROR_SUCCESS) return FailHandle(error);
    if (mapped.isRoot) return FailHandle(ERROR_ACCESS_DENIED);

    // The file may appear or vanish between the look and the open (another
    // process of the device); each such race goes round once more.
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct stat st;
        bool existed = ::stat(mapped.host.c_str(), &st) == 0;
        if (!existed) {
            if (errno != ENOENT)
                return FailHandle(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : pal::ErrorFromErrno(errno));
            if (pal::MissingEntryError(mapped) == ERROR_PATH_NOT_FOUND) return FailHandle(ERROR_PATH_NOT_FOUND);
            if (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING) return FailHandle(ERROR_FILE_NOT_FOUND);
        } else {
            if (S_ISDIR(st.st_mode)) return FailHandle(ERROR_ACCESS_DENIED);
            if (creation == CREATE_NEW) return FailHandle(ERROR_FILE_EXISTS);
            // Read-only is the owner-write permission, enforced here so that it
            // holds for a host user the permissions would not stop.
            bool readOnly = (st.st_mode & S_IWUSR) == 0;
            if (readOnly && ((access & GENERIC_WRITE) || NeedsTruncation(creation, true)))
                return FailHandle(ERROR_ACCESS_DENIED);
        }

        bool truncate = NeedsTruncation(creation, existed);
        int flags = OpenFlags(access, truncate);
        if (!existed) flags |= O_CREAT | O_EXCL;
        if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;
        pal::UniqueFd fd(::open(mapped.host.c_str(), flags, 0666));
        if (!fd) {
            if ((existed && errno == ENOENT) || (!existed && errno == EEXIST)) continue;
            if (errno == ENOENT || errno == ENOTDIR) return FailHandle(ERROR_PATH_NOT_FOUND);
            return FailHandle(pal::ErrorFromErrno(errno));
        }
        bool created = !existed;
        auto undoCreate = [&] {
            if (created) ::unlink(mapped.host.c_str());
        };
        // A link swapped in after the mapping looked must not lead outside.
        if (!pal::DescriptorStaysInRoot(fd.Get())) {
            undoCreate();
            return FailHandle(ERROR_ACCESS_DENIED);
        }
        pal::HostFileInfo info;
        if (!pal::QueryFileInfo(fd.Get(), info)) {
            undoCreate();
            return FailHandle(pal::ErrorFromErrno(errno));
        }
        if (info.isDirectory) return FailHandle(ERROR_ACCESS_DENIED);

        auto object = std::make_shared<FileObject>(std::move(fd), info.id, access, share);
        if (pal::Status shared = object->RegisterShare(); !shared) {
            undoCreate();
            return FailHandle(shared.error());
        }
        // Only now that the share mode allows this open may the content go.
        if (truncate && ::ftruncate(object->Fd(), 0) != 0) return FailHandle(pal::ErrorFromErrno(errno));
        // A file made read-only at creation is still written through this handle.
        if ((created || truncate) && (flagsAndAttributes & FILE_ATTRIBUTE_READONLY))
            pal::SetReadOnly(object->Fd(), true);

        HANDLE handle = pal::HandleTable::Insert(std::move(object));
        // The platform says whether an existing file was opened or overwritten.
        SetLastError(existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
        return handle;
    }
    return FailHandle(ERROR_SHARING_VIOLATION);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
    if (bytesRead) *bytesRead = 0;
    auto object = GetFile(file);
    if (!object) return FALSE;
    if (overlapped || (!buffer && bytesToRead)) return pal::Fail(ERROR_INVALID_PARAMETER);
    if (!object->CanRead()) return pal::Fail(ERROR_ACCESS_DENIED);
    auto* out = static_cast<char*>(buffer);
    DWORD done = 0;
    while (done < bytesToRead) {
        ssize_t n = ::read(object->Fd(), out + done, bytesToRead - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (bytesRead) *bytesRead = done;
            return pal::FailWithErrno();
        }
        if (n == 0) break;  // end of file: success with what there was
        done += static_cast<DWORD>(n);
    }
    if (bytesRead) *bytesRead = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
    if (bytesWritten) *bytesWritten = 0;
    auto object = GetFile(file);
    if (!object) return FALSE;
    if (overlapped || (!buffer && bytesToWrite)) return pal::Fail(ERROR_INVALID_PARAMETER);
    if (!object->CanWrite()) return pal::Fail(ERROR_ACCESS_DENIED);
    const auto* in = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < bytesToWrite) {
        ssize_t n = ::write(object->Fd(), in + done, bytesToWrite - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A partial write is a failure: the caller learns how much went
            // out and why the rest did not.
            if (bytesWritten) *bytesWritten = done;
            return pal::FailWithErrno();
        }
        if (n == 0) {
            if (bytesWritten) *bytesWritten = done;
            return pal::Fail(ERROR_DISK_FULL);
        }
        done += static_cast<DWORD>(n);
    }
    if (bytesWritten) *bytesWritten = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
    auto object = GetFile(file);
    if (!object) return INVALID_SET_FILE_POINTER;
    // Without a high part the distance is a signed 32-bit value; with one, the
    // two parts form a signed 64-bit distance.
    std::int64_t move =
        distanceHigh
            ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                                        static_cast<std::uint32_t>(distance))
            : static_cast<std::int64_t>(distance);
    std::int64_t base;
    switch (method) {
        case FILE_BEGIN: base = 0; break;
        case FILE_CURRENT: base = ::lseek(object->Fd(), 0, SEEK_CUR); break;
        case FILE_END: {
            struct stat st;
            base = ::fstat(object->Fd(), &st) == 0 ? st.st_size : -1;
            break;
        }
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        pal::FailWithErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if ((move > 0 && base > INT64_MAX - move)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    std::int64_t target = base + move;
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // Without a high part the new position has to fit the 32-bit result.
    if (!distanceHigh && target > 0xFFFFFFFELL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (::lseek(object->Fd(), static_cast<off_t>(target), SEEK_SET) < 0) {
        pal::FailWithErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
    // A low part of 0xFFFFFFFF is a real position; the caller tells it from a
    // failure by the last error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<std::uint64_t>(target));
}

BOOL SetEndOfFile(HANDLE file) {
    auto object = GetFile(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return pal::Fail(ERROR_ACCESS_DENIED);
    off_t position = ::lseek(object->Fd(), 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(object->Fd(), position) != 0) return pal::FailWithErrno();
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    auto object = GetFile(file);
    if (!object) return INVALID_FILE_SIZE;
    struct stat st;
    if (::fstat(object->Fd(), &st) != 0) {
        pal::FailWithErrno();
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE file) {
    auto object = GetFile(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return pal::Fail(ERROR_ACCESS_DENIED);
    if (::fsync(object->Fd()) != 0) return pal::FailWithErrno();
    return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    auto object = GetFile(file);
    if (!object) return FALSE;
    pal::HostFileInfo info;
    if (!pal::QueryFileInfo(object->Fd(), info)) return pal::FailWithErrno();
    if (creation) *creation = info.creation;
    if (lastAccess) *lastAccess = info.lastAccess;
    if (lastWrite) *lastWrite = info.lastWrite;
    return TRUE;
}

// The host keeps no settable creation time; a creation time given here is
// accepted and not kept. A time of zero leaves that time as it is.
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite) {
    auto object = GetFile(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return pal::Fail(ERROR_ACCESS_DENIED);
    auto convert = [](const FILETIME* in, timespec& out) {
        if (!in || (in->dwLowDateTime == 0 && in->dwHighDateTime == 0)) {
            out.tv_sec = 0;
            out.tv_nsec = UTIME_OMIT;
            return true;
        }
        return pal::ToTimespec(*in, out);
    };
    timespec times[2];
    if (!convert(lastAccess, times[0]) || !convert(lastWrite, times[1])) return pal::Fail(ERROR_INVALID_PARAMETER);
    (void)creation;
    if (::futimens(object->Fd(), times) != 0) return pal::FailWithErrno();
    return TRUE;
}
