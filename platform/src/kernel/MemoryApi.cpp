// LocalAlloc and GlobalAlloc, over HeapBlocks. The platform's local and
// global heaps are one heap; a block of either family may be given to the
// other's calls.
#include "kernel/HeapBlocks.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    auto block = pal::HeapBlocks::Allocate(bytes, (flags & LMEM_ZEROINIT) != 0);
    if (!block) return pal::FailWith(block.status(), nullptr);
    return *block;
}

HLOCAL LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags) {
    auto block = pal::HeapBlocks::Reallocate(mem, bytes, (flags & LMEM_ZEROINIT) != 0, (flags & LMEM_MOVEABLE) != 0);
    if (!block) return pal::FailWith(block.status(), nullptr);
    return *block;
}

HLOCAL LocalFree(HLOCAL mem) {
    if (!mem) return nullptr;
    if (!pal::HeapBlocks::Free(mem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    return nullptr;
}

SIZE_T LocalSize(HLOCAL mem) {
    auto size = pal::HeapBlocks::SizeOf(mem);
    if (!size) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return *size;
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return LocalAlloc((flags & GMEM_ZEROINIT) ? LMEM_ZEROINIT : 0, bytes); }

HGLOBAL GlobalFree(HGLOBAL mem) { return LocalFree(mem); }

// A fixed block needs no locking: the handle is the address.
LPVOID GlobalLock(HGLOBAL mem) {
    if (!pal::HeapBlocks::IsBlock(mem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return mem;
}

BOOL GlobalUnlock(HGLOBAL mem) {
    // The platform answers FALSE with no error for a block that is not locked
    // any more, which a fixed block always is.
    SetLastError(pal::HeapBlocks::IsBlock(mem) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL mem) { return LocalSize(mem); }
