// The process heap (GetProcessHeap and the Heap* calls), over the same blocks
// as LocalAlloc: callers that receive a block allocated "on the process heap"
// by the layer (the PIM store's reallocated property buffers) free it with
// HeapFree, and either family's free accepts the other's blocks.
#include "kernel/HeapBlocks.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

namespace {

// The one heap of the process; its value is only ever compared, never used as
// an address.
HANDLE const kProcessHeap = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x48454150));  // "HEAP"

bool IsProcessHeap(HANDLE heap) {
    if (heap == kProcessHeap) return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

}  // namespace

HANDLE GetProcessHeap() { return kProcessHeap; }

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    if (!IsProcessHeap(heap)) return nullptr;
    auto block = pal::HeapBlocks::Allocate(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
    if (!block) return pal::FailWith(block.status(), nullptr);
    return *block;
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID mem, SIZE_T bytes) {
    if (!IsProcessHeap(heap)) return nullptr;
    auto block = pal::HeapBlocks::Reallocate(mem, bytes, (flags & HEAP_ZERO_MEMORY) != 0,
                                             (flags & HEAP_REALLOC_IN_PLACE_ONLY) == 0);
    if (!block) return pal::FailWith(block.status(), nullptr);
    return *block;
}

BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID mem) {
    if (!IsProcessHeap(heap)) return FALSE;
    if (!mem) return TRUE;
    if (!pal::HeapBlocks::Free(mem)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID mem) {
    if (!IsProcessHeap(heap)) return static_cast<SIZE_T>(-1);
    auto size = pal::HeapBlocks::SizeOf(const_cast<LPVOID>(mem));
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<SIZE_T>(-1);
    }
    return *size;
}
