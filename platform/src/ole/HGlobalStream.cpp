/*
 * Serves stream calls out of one global memory block. The block, its content size and its lock sit
 * in a shared Memory record, while a stream object adds just its reference count and seek
 * position. Reads and writes work at that position under the shared lock, and calls that enlarge
 * the content go through Reserve first, which may replace the block. Clones hold the same Memory,
 * so the block is let go, and freed if so asked, when the last of them is released. The two
 * exported functions wrap a block in a stream and get the block back out.
 */
#include "ole/HGlobalStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kernel.h"

namespace pal {

namespace {

// The largest block the device's heap hands out.
constexpr ULONGLONG kMaxStreamBytes = 0x7FFFFFFF;

}  // namespace

// Runs when the last stream drops its shared pointer, so no lock is needed. Without
// deleteOnRelease the block stays with whoever holds its handle.
HGlobalStream::Memory::~Memory() {
    if (deleteOnRelease && block) GlobalFree(block);
}

// The caller holds the lock. The block may have been replaced on return, so pointers from Bytes()
// taken before the call must not be used after it; `size` is left for the caller to update.
bool HGlobalStream::Memory::Reserve(SIZE_T bytes) {
    const SIZE_T capacity = GlobalSize(block);
    if (bytes <= capacity) return true;
    // Grow with room to spare, so that many small writes do not move the
    // block each time.
    const SIZE_T wanted = std::max<SIZE_T>(bytes, capacity + capacity / 2);
    // Without LMEM_MOVEABLE the block can only grow in place, which keeps a handle held by the
    // caller of CreateStreamOnHGlobal valid.
    const UINT flags = LMEM_ZEROINIT | (mayMove ? LMEM_MOVEABLE : 0);
    HLOCAL grown = LocalReAlloc(block, wanted, flags);
    // The spare room is optional: with a capacity of 100 and 101 bytes needed, 150 are tried
    // first, then exactly 101. On failure the old block and its content remain.
    if (!grown && wanted > bytes) grown = LocalReAlloc(block, bytes, flags);
    if (!grown) return false;
    block = grown;
    return true;
}

// The stream starts with one reference, which belongs to the caller, and at position 0.
HGlobalStream* HGlobalStream::Create(HGLOBAL block, SIZE_T size, bool mayMove, bool deleteOnRelease) {
    auto memory = std::make_shared<Memory>();
    memory->block = block;
    memory->size = size;
    memory->mayMove = mayMove;
    memory->deleteOnRelease = deleteOnRelease;
    return new HGlobalStream(std::move(memory));
}

// The handle is a snapshot: when mayMove is set, a later Write or SetSize on any stream over the
// block may replace it.
HGLOBAL HGlobalStream::Block() const {
    std::lock_guard<std::mutex> guard(memory_->lock);
    return memory_->block;
}

HRESULT HGlobalStream::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG HGlobalStream::AddRef() { return ++references_; }

ULONG HGlobalStream::Release() {
    // The count is kept in a local because the object, and references_ with it, is gone after the
    // delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT HGlobalStream::Read(void* buffer, ULONG bytes, ULONG* bytesRead) {
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(memory_->lock);
    ULONG count = 0;
    // The test comes first because the subtraction is unsigned and would wrap for a position past
    // the end. Such a read gives S_OK with a count of 0, and a short read is a success too.
    if (position_ < memory_->size) count = static_cast<ULONG>(std::min<ULONGLONG>(bytes, memory_->size - position_));
    if (count) std::memcpy(buffer, memory_->Bytes() + position_, count);
    position_ += count;
    if (bytesRead) *bytesRead = count;
    return S_OK;
}

HRESULT HGlobalStream::Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) {
    if (bytesWritten) *bytesWritten = 0;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    // An empty write ends here, so it neither grows the content nor fills a gap up to the
    // position.
    if (bytes == 0) return S_OK;
    std::lock_guard<std::mutex> guard(memory_->lock);
    // Seek accepts positions far past the end, so the limit is checked in 64 bits before the value
    // is narrowed to SIZE_T.
    const ULONGLONG end = position_ + bytes;
    if (end > kMaxStreamBytes) return STG_E_MEDIUMFULL;
    if (!memory_->Reserve(static_cast<SIZE_T>(end))) return STG_E_MEDIUMFULL;
    // Bytes between the old end and a position sought past it read as zero.
    if (position_ > memory_->size) std::memset(memory_->Bytes() + memory_->size, 0, position_ - memory_->size);
    std::memcpy(memory_->Bytes() + position_, buffer, bytes);
    position_ = end;
    // Overwriting inside the content must not shorten it: 4 bytes written at position 2 of 10
    // leave the size at 10.
    memory_->size = std::max<SIZE_T>(memory_->size, static_cast<SIZE_T>(end));
    if (bytesWritten) *bytesWritten = bytes;
    return S_OK;
}

HRESULT HGlobalStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    std::lock_guard<std::mutex> guard(memory_->lock);
    // The bases are signed so that a negative move can be compared with them. With base 10, a move
    // of -10 reaches 0 and -11 is refused, leaving the position as it was.
    LONGLONG base;
    switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position_); break;
        case STREAM_SEEK_END: base = static_cast<LONGLONG>(memory_->size); break;
        default: return STG_E_INVALIDFUNCTION;
    }
    // A position before the start is refused; one past the end is allowed.
    if (move.QuadPart < -base) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<ULONGLONG>(base + move.QuadPart);
    if (newPosition) newPosition->QuadPart = position_;
    return S_OK;
}

HRESULT HGlobalStream::SetSize(ULARGE_INTEGER newSize) {
    std::lock_guard<std::mutex> guard(memory_->lock);
    if (newSize.QuadPart > kMaxStreamBytes) return STG_E_MEDIUMFULL;
    const SIZE_T size = static_cast<SIZE_T>(newSize.QuadPart);
    // Shrinking passes straight through here, as the block is already large enough; it keeps its
    // capacity.
    if (!memory_->Reserve(size)) return STG_E_MEDIUMFULL;
    // Cleared even when the block did not grow: after shrinking from 10 to 4, bytes 4 to 9 still
    // hold old content that must not reappear when the size goes back up.
    if (size > memory_->size) std::memset(memory_->Bytes() + memory_->size, 0, size - memory_->size);
    // The seek position is not adjusted, so after shrinking it may lie past the end.
    memory_->size = size;
    return S_OK;
}

HRESULT HGlobalStream::CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* bytesRead,
                              ULARGE_INTEGER* bytesWritten) {
    if (!target) return STG_E_INVALIDPOINTER;
    // The bytes are copied out under the lock, so the target sees one consistent state, at the
    // price of a temporary as large as the copied range.
    std::vector<BYTE> chunk;
    {
        std::lock_guard<std::mutex> guard(memory_->lock);
        ULONGLONG count = 0;
        if (position_ < memory_->size) count = std::min<ULONGLONG>(bytes.QuadPart, memory_->size - position_);
        chunk.assign(memory_->Bytes() + position_, memory_->Bytes() + position_ + count);
        // Advanced before the target is written, so a target that is a clone works on the block
        // with this stream's read already complete.
        position_ += count;
    }
    // The target is written without this stream's lock held: it may be a
    // clone of this stream.
    ULONG written = 0;
    HRESULT hr = chunk.empty() ? S_OK : target->Write(chunk.data(), static_cast<ULONG>(chunk.size()), &written);
    if (bytesRead) bytesRead->QuadPart = chunk.size();
    if (bytesWritten) bytesWritten->QuadPart = written;
    return hr;
}

HRESULT HGlobalStream::Commit(DWORD) { return S_OK; }
HRESULT HGlobalStream::Revert() { return S_OK; }
HRESULT HGlobalStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT HGlobalStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT HGlobalStream::Stat(STATSTG* stat, DWORD flags) {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(memory_->lock);
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = memory_->size;
    stat->grfMode = STGM_READWRITE;
    return S_OK;
}

HRESULT HGlobalStream::Clone(IStream** clone) {
    if (!clone) return STG_E_INVALIDPOINTER;
    // Shares the Memory, not a copy of the content: a write through either stream shows in the
    // other.
    auto* copy = new HGlobalStream(memory_);
    {
        // position_ is guarded by the shared lock, as another thread may be moving this stream
        // meanwhile.
        std::lock_guard<std::mutex> guard(memory_->lock);
        copy->position_ = position_;
    }
    *clone = copy;
    return S_OK;
}

}  // namespace pal

HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, LPSTREAM* stream) {
    if (!stream) return E_INVALIDARG;
    *stream = nullptr;
    SIZE_T size = 0;
    // A caller that keeps ownership also keeps its handle, so that block must not be replaced; one
    // that hands over ownership gives up that claim.
    bool mayMove = deleteOnRelease != FALSE;
    if (global) {
        // A size of 0 can mean an empty block or a bad handle. Clearing the last error first makes
        // sure that ERROR_INVALID_HANDLE comes from this call.
        SetLastError(ERROR_SUCCESS);
        size = GlobalSize(global);
        if (size == 0 && GetLastError() == ERROR_INVALID_HANDLE) return E_INVALIDARG;
    } else {
        global = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
        if (!global) return E_OUTOFMEMORY;
        // The caller never saw this block: the stream may move it.
        mayMove = true;
    }
    *stream = pal::HGlobalStream::Create(global, size, mayMove, deleteOnRelease != FALSE);
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* global) {
    if (!global) return E_INVALIDARG;
    *global = nullptr;
    // Tells this implementation from other IStreams; a null stream also ends as null here and is
    // refused.
    auto* ours = dynamic_cast<pal::HGlobalStream*>(stream);
    if (!ours) return E_INVALIDARG;
    *global = ours->Block();
    return S_OK;
}
