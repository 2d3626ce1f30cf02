#include "utilities/CeString.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/crt.h"

namespace {

struct Header {
    std::int32_t count;
    std::int32_t length;  // characters, terminator not counted
};

// The shared empty text, constant-initialised so that strings built by static
// initialisers before main can use it.
struct EmptyBlock {
    Header header;
    WCHAR chars[2];
};
constinit EmptyBlock g_empty = {{0, 0}, {0, 0}};

WCHAR* EmptyText() { return g_empty.chars; }

Header* HeaderOf(WCHAR* text) { return reinterpret_cast<Header*>(text) - 1; }

// A block of count 1 with room for `length` characters and the terminator.
WCHAR* AllocateBlock(int length) {
    static_assert(sizeof(Header) == 4 * sizeof(WCHAR), "two 32-bit header words");
    void* memory = ::operator new((static_cast<size_t>(length) + 5) * sizeof(WCHAR));
    auto* header = static_cast<Header*>(memory);
    header->count = 1;
    header->length = length;
    WCHAR* text = reinterpret_cast<WCHAR*>(header + 1);
    text[length] = 0;
    return text;
}

int AddRef(WCHAR* text) { return std::atomic_ref<std::int32_t>(HeaderOf(text)->count).fetch_add(1) + 1; }

// Drops one reference to a heap block; the caller whose decrement takes the
// count below 1 frees it. The decision rests on the value the decrement
// returns, never on a second read.
void DropReference(WCHAR* text) {
    if (text == EmptyText()) return;
    Header* header = HeaderOf(text);
    if (std::atomic_ref<std::int32_t>(header->count).fetch_sub(1) - 1 < 1) ::operator delete(header);
}

bool IsBlankOrTab(WCHAR c) { return c == u' ' || c == u'\t'; }

}  // namespace

CeString::CeString() : text_(EmptyText()) {}

CeString::CeString(const WCHAR* text) : text_(EmptyText()) {
    if (!IS_INTRESOURCE(text)) Init(text, -1);
}

CeString::CeString(const CeString& other) : text_(other.text_) {
    if (text_ != EmptyText()) AddRef(text_);
}

CeString::CeString(CeString&& other) noexcept : text_(other.text_) { other.text_ = EmptyText(); }

CeString::~CeString() { Release(); }

void CeString::Release() {
    DropReference(text_);
    text_ = EmptyText();
}

int CeString::Init(const WCHAR* text, int length) {
    if (!text || length == 0) {
        text_ = EmptyText();
        return 0;
    }
    if (length < 0) length = static_cast<int>(wcslen(text));
    if (length == 0) {
        text_ = EmptyText();
        return 0;
    }
    WCHAR* block = AllocateBlock(length);
    std::memcpy(block, text, static_cast<size_t>(length) * sizeof(WCHAR));
    text_ = block;
    return length;
}

CeString& CeString::operator=(const CeString& other) {
    if (text_ == other.text_) return *this;
    Release();
    text_ = other.text_;
    if (text_ != EmptyText()) AddRef(text_);
    return *this;
}

CeString& CeString::operator=(CeString&& other) noexcept {
    if (this != &other) {
        Release();
        text_ = other.text_;
        other.text_ = EmptyText();
    }
    return *this;
}

CeString& CeString::operator=(const WCHAR* text) {
    // The new text may point into the old block: copy before releasing.
    WCHAR* old = text_;
    text_ = EmptyText();
    if (!IS_INTRESOURCE(text)) Init(text, -1);
    DropReference(old);
    return *this;
}

void CeString::AssignInt(int value, int radix) {
    WCHAR digits[34];
    _itow(value, digits, radix);
    Release();
    Init(digits, -1);
}

void CeString::Format(const WCHAR* format, ...) {
    // The result is formatted into a block sized to it, so that a text longer
    // than the old 1023-character limit is neither cut nor read past its end.
    va_list args;
    va_start(args, format);
    int length = format ? _vscwprintf(format, args) : 0;
    va_end(args);
    WCHAR* old = text_;
    if (length <= 0) {
        text_ = EmptyText();
    } else {
        WCHAR* block = AllocateBlock(length);
        va_start(args, format);
        int written = _vsnwprintf(block, static_cast<size_t>(length) + 1, format, args);
        va_end(args);
        HeaderOf(block)->length = written;
        block[written] = 0;
        text_ = block;
    }
    DropReference(old);
}

void CeString::Append(const WCHAR* text, int length) {
    if (!text || length == 0) return;
    if (length < 0) length = static_cast<int>(wcslen(text));
    if (length == 0) return;
    if (text_ == EmptyText()) {
        Init(text, length);
        return;
    }
    int oldLength = GetLength();
    WCHAR* block = AllocateBlock(oldLength + length);
    std::memcpy(block, text_, static_cast<size_t>(oldLength) * sizeof(WCHAR));
    std::memcpy(block + oldLength, text, static_cast<size_t>(length) * sizeof(WCHAR));
    WCHAR* old = text_;
    text_ = block;
    DropReference(old);
}

void CeString::MakeUnique() {
    if (text_ == EmptyText()) return;
    if (std::atomic_ref<std::int32_t>(HeaderOf(text_)->count).load() < 2) return;
    int length = GetLength();
    WCHAR* block = AllocateBlock(length);
    std::memcpy(block, text_, (static_cast<size_t>(length) + 1) * sizeof(WCHAR));
    WCHAR* old = text_;
    text_ = block;
    // The other holders may have released meanwhile: this may be the last
    // reference, and then the old block is freed here.
    DropReference(old);
}

void CeString::TrimLeft() {
    if (IsEmpty()) return;
    int length = GetLength();
    int start = 0;
    while (start < length && IsBlankOrTab(text_[start])) ++start;
    if (start == 0) return;
    CeString trimmed;
    trimmed.Init(text_ + start, length - start);
    *this = std::move(trimmed);
}

void CeString::TrimRight() {
    if (IsEmpty()) return;
    int length = GetLength();
    int end = length;
    while (end > 0 && IsBlankOrTab(text_[end - 1])) --end;
    if (end == length) return;
    CeString trimmed;
    trimmed.Init(text_, end);
    *this = std::move(trimmed);
}

void CeString::Trim() {
    TrimRight();
    TrimLeft();
}

int CeString::GetLength() const { return HeaderOf(text_)->length; }

bool CeString::IsEmpty() const { return text_ == g_empty.chars; }

int CeString::RefCount() const {
    if (IsEmpty()) return 0;
    return std::atomic_ref<std::int32_t>(HeaderOf(text_)->count).load();
}
