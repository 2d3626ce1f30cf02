// IStream over a global memory block (CreateStreamOnHGlobal). Clones share the
// block and keep a seek position of their own; every call takes the block's
// lock, so a stream and its clones may be used from several threads.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/ole.h"

namespace pal {

class HGlobalStream final : public IStream {
public:
    // The block holds `size` bytes of content. With `mayMove` the stream may
    // move the block to grow it; with `deleteOnRelease` it frees the block
    // when the last stream over it goes.
    static HGlobalStream* Create(HGLOBAL block, SIZE_T size, bool mayMove, bool deleteOnRelease);

    HGLOBAL Block() const;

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
    // The block and its content, shared by a stream and its clones.
    struct Memory {
        ~Memory();
        // Makes the block hold at least `bytes`; false when it cannot.
        bool Reserve(SIZE_T bytes);
        BYTE* Bytes() const { return static_cast<BYTE*>(block); }

        std::mutex lock;
        HGLOBAL block = nullptr;
        SIZE_T size = 0;  // bytes of content; the block may hold more
        bool mayMove = false;
        bool deleteOnRelease = false;
    };

    explicit HGlobalStream(std::shared_ptr<Memory> memory) : memory_(std::move(memory)) {}
    ~HGlobalStream() = default;

    std::atomic<ULONG> references_{1};
    std::shared_ptr<Memory> memory_;
    ULONGLONG position_ = 0;  // guarded by memory_->lock
};

}  // namespace pal
