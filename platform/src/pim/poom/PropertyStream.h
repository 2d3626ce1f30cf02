// A stream over a blob property of an item (IItem::OpenProperty): a copy of
// the value to read, or a buffer whose content becomes the value (kept in the
// item's draft until its Save) at Commit and when the stream is released.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "pim/poom/ComBase.h"
#include "pim/poom/ItemState.h"

namespace pal::pim {

class PropertyStream : public ComBase<IStream> {
public:
    static HRESULT Create(ItemStateRef state, CEPROPID id, DWORD mode, IStream** out);

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* bytesRead) override;
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* bytesRead,
                                     ULARGE_INTEGER* bytesWritten) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD type) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override;

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    PropertyStream(ItemStateRef state, CEPROPID id, bool writable, std::vector<std::uint8_t> bytes)
        : state_(std::move(state)), id_(id), writable_(writable), bytes_(std::move(bytes)) {}
    ~PropertyStream() override;

    ItemStateRef state_;
    CEPROPID id_;
    bool writable_;
    std::mutex lock_;
    std::vector<std::uint8_t> bytes_;  // guarded by lock_
    std::uint64_t position_ = 0;       // guarded by lock_
    bool changed_ = false;             // written since the last commit
};

}  // namespace pal::pim
