// IStream over a device file (SHCreateStreamOnFileW), on the kernel's file
// calls. One lock per stream keeps the seek position and the file's position
// together when several threads use it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/ole.h"

namespace pal {

class FileStream final : public IStream {
public:
    // Takes over `file`, which it closes when it goes.
    FileStream(HANDLE file, std::u16string path, DWORD mode);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* bytesRead) override;
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* bytesRead,
                                     ULARGE_INTEGER* bytesWritten) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override;

private:
    ~FileStream();
    // Moves the file's position; the caller holds lock_.
    HRESULT SeekLocked(LONGLONG distance, DWORD method, ULONGLONG* position);

    std::atomic<ULONG> references_{1};
    std::mutex lock_;
    HANDLE file_;
    std::u16string path_;
    DWORD mode_;
};

}  // namespace pal
