/*
 * Serves a blob property through a private byte buffer with its own position. Create fills the
 * buffer from the item's draft when reading is asked for; reads, writes and seeks then touch only
 * the buffer, and Commit hands a copy back to the draft. The destructor commits changes still
 * pending. The code here never holds the buffer's lock and the item's lock together, so they need
 * no fixed order between them.
 */
#include "pim/poom/PropertyStream.h"

#include <algorithm>
#include <cstring>

#include "pim/store/PropertyCatalog.h"
#include "platform/kernel.h"

namespace pal::pim {

HRESULT PropertyStream::Create(ItemStateRef state, CEPROPID id, DWORD mode, IStream** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    const bool read = (mode & GENERIC_READ) != 0, write = (mode & GENERIC_WRITE) != 0;
    if (!read && !write) return E_INVALIDARG;
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard<std::recursive_mutex> guard(state->lock);
        const PropertyDef* def = FindProperty(state->draft.Table(), id);
        if (!def || def->kind != ValueKind::Blob) return E_INVALIDARG;
        // A stream for writing starts empty unless it is read as well.
        if (read) {
            PropValue v = state->draft.Get(id);
            if (v.present) bytes = std::move(v.blob);
        }
    }
    return HandOut<IStream>(new PropertyStream(std::move(state), id, write, std::move(bytes)), out);
}

PropertyStream::~PropertyStream() {
    // A stream opened for writing but never written or resized leaves the old value alone, since
    // changed_ is still false. A destructor has no way to report a failed commit.
    if (writable_ && changed_) (void)Commit(STGC_DEFAULT);
}

IUnknown* PropertyStream::FindInterface(REFIID iid) {
    if (iid == IID_IStream || iid == IID_ISequentialStream) return static_cast<IStream*>(this);
    return nullptr;
}

HRESULT PropertyStream::Read(void* buffer, ULONG bytes, ULONG* bytesRead) {
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(lock_);
    const std::uint64_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    // With 10 bytes held and the position at 8, a request for 5 copies 2 and still returns S_OK.
    // At or past the end it copies 0.
    const auto n = static_cast<ULONG>(std::min<std::uint64_t>(left, bytes));
    if (n) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (bytesRead) *bytesRead = n;
    return S_OK;
}

HRESULT PropertyStream::Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) {
    if (!writable_) return STG_E_ACCESSDENIED;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(lock_);
    if (position_ + bytes > kMaxBlobBytes) return STG_E_MEDIUMFULL;
    // A write past the end fills the gap with zeros: 4 bytes held, position 10 and 2 bytes written
    // give 12, of which offsets 4 to 9 are zero. A write inside the content never shortens it.
    if (position_ + bytes > bytes_.size()) bytes_.resize(position_ + bytes);
    if (bytes) std::memcpy(bytes_.data() + position_, buffer, bytes);
    position_ += bytes;
    changed_ = true;
    if (bytesWritten) *bytesWritten = bytes;
    return S_OK;
}

HRESULT PropertyStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    std::lock_guard<std::mutex> guard(lock_);
    std::int64_t base;
    switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<std::int64_t>(position_); break;
        case STREAM_SEEK_END: base = static_cast<std::int64_t>(bytes_.size()); break;
        default: return STG_E_INVALIDFUNCTION;
    }
    // A position past the end is allowed; from the end of 10 bytes, a move of -3 gives 7. A
    // refused seek keeps the old position.
    const std::int64_t target = base + move.QuadPart;
    if (target < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::uint64_t>(target);
    if (newPosition) newPosition->QuadPart = position_;
    return S_OK;
}

HRESULT PropertyStream::SetSize(ULARGE_INTEGER newSize) {
    if (!writable_) return STG_E_ACCESSDENIED;
    if (newSize.QuadPart > kMaxBlobBytes) return STG_E_MEDIUMFULL;
    std::lock_guard<std::mutex> guard(lock_);
    // Growing adds zeros. The position stays put, so after shrinking it may lie past the end,
    // where Read gives 0 bytes.
    bytes_.resize(static_cast<std::size_t>(newSize.QuadPart));
    changed_ = true;
    return S_OK;
}

HRESULT PropertyStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) { return E_NOTIMPL; }

HRESULT PropertyStream::Commit(DWORD) {
    if (!writable_) return S_OK;
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard<std::mutex> guard(lock_);
        bytes = bytes_;
        changed_ = false;
    }
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    // An empty buffer removes the value instead of storing a blob of no bytes.
    return state_->draft.Set(id_, bytes.empty() ? PropValue::Missing() : PropValue::Blob(std::move(bytes))).hresult();
}

HRESULT PropertyStream::Revert() { return S_OK; }

HRESULT PropertyStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT PropertyStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT PropertyStream::Stat(STATSTG* stat, DWORD) {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    std::lock_guard<std::mutex> guard(lock_);
    stat->cbSize.QuadPart = bytes_.size();
    stat->grfMode = writable_ ? STGM_READWRITE : STGM_READ;
    return S_OK;
}

HRESULT PropertyStream::Clone(IStream** clone) {
    if (clone) *clone = nullptr;
    return E_NOTIMPL;
}

}  // namespace pal::pim
