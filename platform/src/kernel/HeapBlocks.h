// The blocks LocalAlloc and GlobalAlloc hand out. Blocks are always fixed:
// the handle is the block's address. Every live block is recorded, so that a
// free or size query with a pointer that is not a live block fails with
// ERROR_INVALID_HANDLE instead of corrupting the heap.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/types.h"
#include "runtime/Result.h"

namespace pal {

class HeapBlocks {
public:
    // ERROR_NOT_ENOUGH_MEMORY when the block cannot be had.
    static Result<void*> Allocate(std::size_t bytes, bool zero);
    // False when `block` is not a live block.
    static bool Free(void* block);
    static std::optional<std::size_t> SizeOf(void* block);
    static bool IsBlock(void* block);
    // Grows or shrinks a block. A block moves only when `mayMove` is set;
    // otherwise a block that cannot grow where it is stays as it was
    // (ERROR_NOT_ENOUGH_MEMORY). With `zero`, the added bytes are zero.
    // ERROR_INVALID_HANDLE when `block` is not a live block.
    static Result<void*> Reallocate(void* block, std::size_t bytes, bool zero, bool mayMove);

    // The largest block handed out: a handheld process never had more.
    static constexpr std::size_t kMaxBlock = 0x7FFFFFFF;
};

}  // namespace pal
