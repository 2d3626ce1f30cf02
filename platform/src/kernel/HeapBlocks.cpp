/*
 * Wraps the C heap with a locked map from each live block's address to the size asked for.
 * Allocate adds an entry, Free removes it, and Reallocate updates or replaces it. Pointers are
 * checked against the map before the C heap sees them.
 */
#include "kernel/HeapBlocks.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/kernel.h"

namespace pal {

namespace {

struct Blocks {
    std::mutex lock;
    std::unordered_map<void*, std::size_t> sizes;  // live block -> bytes asked for
};

Blocks& TheBlocks() {
    static auto* blocks = new Blocks;  // lives until the process ends
    return *blocks;
}

}  // namespace

Result<void*> HeapBlocks::Allocate(std::size_t bytes, bool zero) {
    const Status noMemory = Status::Error(ERROR_NOT_ENOUGH_MEMORY);
    if (bytes > kMaxBlock) return noMemory;
    // A block of 0 bytes is still a distinct, valid block.
    void* block = zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block) return noMemory;
    Blocks& b = TheBlocks();
    std::lock_guard<std::mutex> guard(b.lock);
    // Records the size asked for, so a 0-byte block reports 0 although one byte was allocated.
    b.sizes[block] = bytes;
    return block;
}

bool HeapBlocks::Free(void* block) {
    Blocks& b = TheBlocks();
    {
        std::lock_guard<std::mutex> guard(b.lock);
        // The record goes before the memory does: once freed, the address could be given to
        // another thread, whose new record would then be erased here.
        if (b.sizes.erase(block) == 0) return false;
    }
    std::free(block);
    return true;
}

std::optional<std::size_t> HeapBlocks::SizeOf(void* block) {
    Blocks& b = TheBlocks();
    std::lock_guard<std::mutex> guard(b.lock);
    auto it = b.sizes.find(block);
    if (it == b.sizes.end()) return std::nullopt;
    return it->second;
}

bool HeapBlocks::IsBlock(void* block) { return SizeOf(block).has_value(); }

Result<void*> HeapBlocks::Reallocate(void* block, std::size_t bytes, bool zero, bool mayMove) {
    const Status noMemory = Status::Error(ERROR_NOT_ENOUGH_MEMORY);
    if (bytes > kMaxBlock) return noMemory;
    Blocks& b = TheBlocks();
    // Held to the end, so no other thread can free or resize the block during the copy.
    std::lock_guard<std::mutex> guard(b.lock);
    auto it = b.sizes.find(block);
    if (it == b.sizes.end()) return Status::Error(ERROR_INVALID_HANDLE);
    std::size_t old = it->second;
    void* result = block;
    // Growth within the usable size stays in place: if 10 bytes were asked for and 24 are usable,
    // growing to 20 only changes the record.
    if (bytes > ::malloc_usable_size(block)) {
        if (!mayMove) return noMemory;
        result = std::malloc(bytes);
        if (!result) return noMemory;
        std::memcpy(result, block, old);
        std::free(block);
        b.sizes.erase(it);
        b.sizes[result] = bytes;
    } else {
        it->second = bytes;
    }
    // Zeroing starts at the old requested size, not the usable size; growing from 10 to 20 clears
    // bytes 10 to 19.
    if (zero && bytes > old) std::memset(static_cast<char*>(result) + old, 0, bytes - old);
    return result;
}

}  // namespace pal
