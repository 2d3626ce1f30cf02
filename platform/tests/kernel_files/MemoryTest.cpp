/*
 * Tests the local, global and process-heap memory calls, which accept one another's blocks where
 * the tests mix them. Blocks are followed through allocation, size queries, resizing and freeing,
 * including zero sizes, impossible sizes and pointers that aren't live blocks. The free calls
 * differ in how they report: LocalFree and GlobalFree return null on success, while HeapFree
 * returns TRUE.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel.h"

namespace {

TEST(LocalMemory, ZeroInitAndSize) {
    auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, 100));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(LocalSize(block), 100u);
    std::memset(block, 0xAB, 100);
    EXPECT_EQ(LocalFree(block), nullptr);

    // A request for zero bytes still gives a real block with a non-null address, which has to be
    // freed.
    HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(LocalSize(empty), 0u);
    EXPECT_EQ(LocalFree(empty), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, FreeingSomethingElseFails) {
    HLOCAL block = LocalAlloc(LMEM_FIXED, 8);
    ASSERT_EQ(LocalFree(block), nullptr);
    // Twice, or a pointer that was never a block: the handle comes back.
    EXPECT_EQ(LocalFree(block), block);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    int notABlock = 0;
    EXPECT_EQ(LocalFree(&notABlock), &notABlock);
    // 0 is also the size of a valid empty block, so the last error is what marks this as a
    // failure.
    EXPECT_EQ(LocalSize(&notABlock), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(LocalMemory, ReAllocKeepsContentAndZeroesGrowth) {
    auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, 4));
    std::memcpy(block, "abcd", 4);
    // LMEM_MOVEABLE lets the block change address, so the old pointer must not be used afterwards.
    // Bytes 0 to 3 are kept, and 4 to 4095 are zeroed.
    auto* bigger = static_cast<char*>(LocalReAlloc(block, 4096, LMEM_MOVEABLE | LMEM_ZEROINIT));
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(std::memcmp(bigger, "abcd", 4), 0);
    for (int i = 4; i < 4096; ++i) ASSERT_EQ(bigger[i], 0) << i;
    EXPECT_EQ(LocalSize(bigger), 4096u);
    // Shrinking stays in place even without leave to move.
    auto* smaller = static_cast<char*>(LocalReAlloc(bigger, 2, LMEM_FIXED));
    EXPECT_EQ(smaller, bigger);
    EXPECT_EQ(LocalSize(smaller), 2u);
    // A fixed block that cannot grow in place stays as it was.
    SetLastError(0);
    // Growing from 2 bytes to 1 MiB without leave to move must fail and keep the old block, which
    // the caller still has to free.
    EXPECT_EQ(LocalReAlloc(smaller, 1 << 20, LMEM_FIXED), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(LocalSize(smaller), 2u);
    EXPECT_EQ(LocalFree(smaller), nullptr);
    EXPECT_EQ(LocalReAlloc(smaller, 8, LMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(LocalMemory, ImpossibleSizesFailCleanly) {
    SetLastError(0);
    // This is the largest SIZE_T value; adding any overhead to it would wrap round to a small
    // size.
    EXPECT_EQ(LocalAlloc(LPTR, static_cast<SIZE_T>(-1)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(GlobalMemory, FixedBlocks) {
    HGLOBAL block = GlobalAlloc(GHND, 32);
    ASSERT_NE(block, nullptr);
    auto* p = static_cast<unsigned char*>(GlobalLock(block));
    // GHND asks for a movable block, yet the handle is already the address, so locking returns it
    // unchanged.
    EXPECT_EQ(p, block);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(GlobalSize(block), 32u);
    // A nonzero start value makes the reset visible: FALSE with ERROR_SUCCESS means that no lock
    // is left, not that the call failed.
    SetLastError(5);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ProcessHeap, SharesBlocksWithLocalMemory) {
    HANDLE heap = GetProcessHeap();
    ASSERT_NE(heap, nullptr);
    auto* block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 16));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(block[i], 0);
    EXPECT_EQ(HeapSize(heap, 0, block), 16u);
    block[0] = 7;
    // The zero flag covers the added bytes 16 to 4095, while the old content, such as the 7, is
    // kept.
    auto* grown = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 4096));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[0], 7);
    EXPECT_EQ(grown[4095], 0);
    // A block of the process heap is a local block too, and the other way round.
    EXPECT_EQ(LocalSize(grown), 4096u);
    EXPECT_TRUE(HeapFree(heap, 0, grown));
    EXPECT_FALSE(HeapFree(heap, 0, grown));
    HLOCAL local = LocalAlloc(LPTR, 8);
    EXPECT_TRUE(HeapFree(heap, 0, local));
    EXPECT_TRUE(HeapFree(heap, 0, nullptr));
}

TEST(ProcessHeap, OtherHeapsAreRefused) {
    int notAHeap = 0;
    EXPECT_EQ(HeapAlloc(&notAHeap, 0, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Freeing null succeeds on the process heap, so the failure here comes from the heap handle.
    EXPECT_FALSE(HeapFree(&notAHeap, 0, nullptr));
}

}  // namespace
