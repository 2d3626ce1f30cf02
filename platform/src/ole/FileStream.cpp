/*
 * Puts the IStream interface on top of an open file handle, and opens such streams by path. The
 * stream owns the handle and closes it when the last reference goes. The file has a single
 * position that reading, writing, seeking and resizing share, so each does its file work under
 * lock_. CopyTo takes no lock itself but goes through Read, chunk by chunk. Failed file calls are
 * turned into HRESULTs from the thread's last error.
 */
#include "ole/FileStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/crt.h"
#include "platform/kernel.h"

namespace pal {

namespace {

HRESULT LastFileError() {
    const DWORD error = GetLastError();
    // HRESULT_FROM_WIN32 of ERROR_SUCCESS is S_OK, so a failure that set no error needs a code of
    // its own or it would pass for success.
    return error == ERROR_SUCCESS ? STG_E_READFAULT : HRESULT_FROM_WIN32(error);
}

}  // namespace

FileStream::FileStream(HANDLE file, std::u16string path, DWORD mode)
    : file_(file), path_(std::move(path)), mode_(mode) {}

FileStream::~FileStream() { CloseHandle(file_); }

HRESULT FileStream::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // IStream derives from the other two interfaces, so one pointer serves all three.
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG FileStream::AddRef() { return ++references_; }

ULONG FileStream::Release() {
    // Kept in a local, because references_ is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT FileStream::Read(void* buffer, ULONG bytes, ULONG* bytesRead) {
    if (bytesRead) *bytesRead = 0;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(lock_);
    DWORD count = 0;
    // At the end of the file the read succeeds with a count of 0, so a caller must look at
    // bytesRead to notice the end, as CopyTo does.
    if (!ReadFile(file_, buffer, bytes, &count, nullptr)) return LastFileError();
    if (bytesRead) *bytesRead = count;
    return S_OK;
}

HRESULT FileStream::Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) {
    if (bytesWritten) *bytesWritten = 0;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    if ((mode_ & (STGM_WRITE | STGM_READWRITE)) == 0) return STG_E_ACCESSDENIED;
    std::lock_guard<std::mutex> guard(lock_);
    DWORD count = 0;
    if (!WriteFile(file_, buffer, bytes, &count, nullptr)) return LastFileError();
    if (bytesWritten) *bytesWritten = count;
    // A short write is an error, but bytesWritten already holds what reached the file.
    return count == bytes ? S_OK : STG_E_MEDIUMFULL;
}

// The caller must hold lock_, which is not recursive; that is why SetSize can use this function
// but not Seek.
HRESULT FileStream::SeekLocked(LONGLONG distance, DWORD method, ULONGLONG* position) {
    // SetFilePointer takes the distance in two halves and returns the upper half of the new
    // position in `high`. A distance of -1 becomes high -1 and low 0xFFFFFFFF.
    LONG high = static_cast<LONG>(distance >> 32);
    // INVALID_SET_FILE_POINTER is also a valid lower half, as at position 0x1FFFFFFFF. Only the
    // last error tells the two apart, so an old one must be cleared first.
    SetLastError(ERROR_SUCCESS);
    const DWORD low = SetFilePointer(file_, static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        return GetLastError() == ERROR_NEGATIVE_SEEK ? STG_E_INVALIDFUNCTION : LastFileError();
    }
    // The cast to DWORD comes before the widening, so that no sign bit spreads into the upper
    // half.
    if (position) *position = (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low;
    return S_OK;
}

HRESULT FileStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    DWORD method;
    switch (origin) {
        case STREAM_SEEK_SET: method = FILE_BEGIN; break;
        case STREAM_SEEK_CUR: method = FILE_CURRENT; break;
        case STREAM_SEEK_END: method = FILE_END; break;
        default: return STG_E_INVALIDFUNCTION;
    }
    std::lock_guard<std::mutex> guard(lock_);
    ULONGLONG position = 0;
    HRESULT hr = SeekLocked(move.QuadPart, method, &position);
    if (SUCCEEDED(hr) && newPosition) newPosition->QuadPart = position;
    return hr;
}

// SetEndOfFile cuts or extends the file at its current position, so the position is noted, moved
// to the new size and put back, even when the resize fails. After shrinking to 40 bytes from
// position 100, the position is again 100, beyond the end.
HRESULT FileStream::SetSize(ULARGE_INTEGER newSize) {
    if ((mode_ & (STGM_WRITE | STGM_READWRITE)) == 0) return STG_E_ACCESSDENIED;
    std::lock_guard<std::mutex> guard(lock_);
    ULONGLONG position = 0;
    HRESULT hr = SeekLocked(0, FILE_CURRENT, &position);
    if (FAILED(hr)) return hr;
    hr = SeekLocked(static_cast<LONGLONG>(newSize.QuadPart), FILE_BEGIN, nullptr);
    if (FAILED(hr)) return hr;
    if (!SetEndOfFile(file_)) hr = LastFileError();
    SeekLocked(static_cast<LONGLONG>(position), FILE_BEGIN, nullptr);
    return hr;
}

HRESULT FileStream::CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* bytesRead,
                           ULARGE_INTEGER* bytesWritten) {
    if (!target) return STG_E_INVALIDPOINTER;
    ULONGLONG left = bytes.QuadPart, read = 0, written = 0;
    std::vector<BYTE> chunk(64 * 1024);
    HRESULT hr = S_OK;
    // No lock is held across the loop, so `target` may be this very stream; in return, other calls
    // can move the position between chunks. A copy of 100,000 bytes takes chunks of 65,536 and
    // 34,464. A source that ends early stops the loop with S_OK and a smaller count.
    while (left > 0) {
        ULONG got = 0;
        hr = Read(chunk.data(), static_cast<ULONG>(std::min<ULONGLONG>(left, chunk.size())), &got);
        if (FAILED(hr) || got == 0) break;
        read += got;
        ULONG put = 0;
        hr = target->Write(chunk.data(), got, &put);
        // Added before the result is checked, so a partial write still shows in bytesWritten.
        written += put;
        if (FAILED(hr)) break;
        left -= got;
    }
    if (bytesRead) bytesRead->QuadPart = read;
    if (bytesWritten) bytesWritten->QuadPart = written;
    return hr;
}

HRESULT FileStream::Commit(DWORD) {
    std::lock_guard<std::mutex> guard(lock_);
    return FlushFileBuffers(file_) ? S_OK : LastFileError();
}

HRESULT FileStream::Revert() { return S_OK; }
HRESULT FileStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT FileStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT FileStream::Stat(STATSTG* stat, DWORD flags) {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(lock_);
    *stat = STATSTG{};
    DWORD high = 0;
    SetLastError(ERROR_SUCCESS);
    const DWORD low = GetFileSize(file_, &high);
    // As in SeekLocked, the value alone may be a real lower half; the cleared last error decides.
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return LastFileError();
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = (static_cast<ULONGLONG>(high) << 32) | low;
    GetFileTime(file_, &stat->ctime, &stat->atime, &stat->mtime);
    stat->grfMode = mode_;
    // With STATFLAG_NONAME the name stays null from the clearing above, and the caller has nothing
    // to free.
    if (!(flags & STATFLAG_NONAME)) {
        // The path the stream was opened with, in task memory the caller frees.
        const std::u16string& name = path_;
        auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
        if (!copy) return STG_E_INSUFFICIENTMEMORY;
        name.copy(copy, name.size());
        copy[name.size()] = 0;
        stat->pwcsName = copy;
    }
    return S_OK;
}

// File streams have one position per open file; the platform's have no clones.
HRESULT FileStream::Clone(IStream** clone) {
    if (clone) *clone = nullptr;
    return E_NOTIMPL;
}

}  // namespace pal

HRESULT SHCreateStreamOnFileW(LPCWSTR path, DWORD mode, IStream** stream) {
    if (!stream) return E_INVALIDARG;
    *stream = nullptr;
    if (!path || !*path) return E_INVALIDARG;
    DWORD access = GENERIC_READ;
    // STGM_READ is 0 and has no bit to test, so reading is the default; STGM_READWRITE is tested
    // last and overrides STGM_WRITE.
    if (mode & STGM_WRITE) access = GENERIC_WRITE;
    if (mode & STGM_READWRITE) access = GENERIC_READ | GENERIC_WRITE;
    DWORD share;
    // The share modes are values of one field, not separate flags: STGM_SHARE_DENY_READ contains
    // the bits of the two above it, so the field is compared whole. With no share mode given,
    // others may read and write.
    switch (mode & 0x70) {
        case STGM_SHARE_EXCLUSIVE: share = 0; break;
        case STGM_SHARE_DENY_WRITE: share = FILE_SHARE_READ; break;
        case STGM_SHARE_DENY_READ: share = FILE_SHARE_WRITE; break;
        default: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    }
    // STGM_CREATE empties a file that exists already; without it a missing file is an error.
    const DWORD creation = (mode & STGM_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE file = CreateFileW(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    *stream = new pal::FileStream(file, path, mode);
    return S_OK;
}
