// BSTR: a block holding the 32-bit byte length, then the text, then a
// terminating zero character. The BSTR points at the text.
#include <cstdlib>
#include <cstring>

#include "platform/crt.h"
#include "platform/ole.h"

namespace {

constexpr size_t kPrefix = sizeof(DWORD);
// Largest byte length whose block size still fits the 32-bit length field.
constexpr size_t kMaxBytes = 0xFFFFFFFFu - kPrefix - sizeof(OLECHAR) - 1;

BYTE* BlockOf(BSTR bstr) { return reinterpret_cast<BYTE*>(bstr) - kPrefix; }

// A block for `bytes` bytes of text, its length set and the text terminated;
// the text itself is zeroed.
BSTR AllocateBytes(size_t bytes) {
    if (bytes > kMaxBytes) return nullptr;
    // One spare byte keeps the terminator whole after an odd byte count.
    BYTE* block = static_cast<BYTE*>(std::calloc(1, kPrefix + bytes + sizeof(OLECHAR) + 1));
    if (!block) return nullptr;
    const DWORD length = static_cast<DWORD>(bytes);
    std::memcpy(block, &length, sizeof length);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

DWORD ByteLength(BSTR bstr) {
    DWORD length;
    std::memcpy(&length, BlockOf(bstr), sizeof length);
    return length;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    BSTR bstr = AllocateBytes(static_cast<size_t>(length) * sizeof(OLECHAR));
    if (bstr && text) std::memcpy(bstr, text, static_cast<size_t>(length) * sizeof(OLECHAR));
    return bstr;
}

BSTR SysAllocStringByteLen(LPCSTR text, UINT bytes) {
    BSTR bstr = AllocateBytes(bytes);
    if (bstr && text) std::memcpy(bstr, text, bytes);
    return bstr;
}

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
    if (!bstr) return FALSE;
    BSTR fresh = nullptr;
    if (text) {
        fresh = SysAllocString(text);
        if (!fresh) return FALSE;
    }
    // The new text is copied before the old block goes: it may lie inside it.
    SysFreeString(*bstr);
    *bstr = fresh;
    return TRUE;
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
    if (!bstr) return FALSE;
    BSTR fresh = SysAllocStringLen(nullptr, length);
    if (!fresh) return FALSE;
    if (text) {
        size_t copy = length;
        BSTR old = *bstr;
        if (old && text >= old && text <= old + SysStringLen(old)) {
            // Copying from the old text itself: what lies past its end is
            // not part of it and stays zero.
            const size_t available = static_cast<size_t>(old + SysStringLen(old) - text);
            if (copy > available) copy = available;
        }
        std::memcpy(fresh, text, copy * sizeof(OLECHAR));
    }
    SysFreeString(*bstr);
    *bstr = fresh;
    return TRUE;
}

void SysFreeString(BSTR bstr) {
    if (bstr) std::free(BlockOf(bstr));
}

UINT SysStringLen(BSTR bstr) { return bstr ? ByteLength(bstr) / sizeof(OLECHAR) : 0; }

UINT SysStringByteLen(BSTR bstr) { return bstr ? ByteLength(bstr) : 0; }
