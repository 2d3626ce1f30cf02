// CeString: the text type of the whole program.
//
// One pointer to UTF-16 text inside a heap block that copies share:
//   [int32 count][int32 length][length characters][0]
// The count changes only atomically; a writer gets a block of its own first
// (every operation that produces a new value builds a new block). One static
// empty block stands for every empty string: it is never counted, written or
// freed, so an empty string costs no allocation and is usable before main.
//
// A CeString object itself is used by one thread at a time; only the count is
// shared between threads.
#pragma once

#include "platform/types.h"

class CeString {
public:
    CeString();
    // A null pointer, or a resource number (1..0xFFFF) passed as a pointer,
    // gives the empty text; no resource is loaded.
    CeString(const WCHAR* text);  // NOLINT(google-explicit-constructor): used like the platform's strings
    CeString(const CeString& other);
    CeString(CeString&& other) noexcept;
    virtual ~CeString();

    CeString& operator=(const CeString& other);
    CeString& operator=(CeString&& other) noexcept;
    CeString& operator=(const WCHAR* text);

    // Drops this string's reference; the release that takes the count below 1
    // frees the block. The string is empty afterwards.
    void Release();
    // Builds a new block of count 1 from `length` characters of `text`
    // (-1: up to the terminator). Does not release the old text: callers do.
    int Init(const WCHAR* text, int length);
    void AssignInt(int value, int radix);
    // printf-style with the platform's rules. The arguments may point into
    // this string's own text: the old text is released after formatting.
    void Format(const WCHAR* format, ...);
    void Append(const WCHAR* text, int length = -1);
    // Gives this string a block of its own (count 1) before callers write
    // into the characters through GetBuffer.
    void MakeUnique();
    void TrimLeft();
    void TrimRight();
    void Trim();

    const WCHAR* c_str() const { return text_; }
    operator const WCHAR*() const { return text_; }  // NOLINT(google-explicit-constructor)
    // Writable characters; call MakeUnique first. Empty text has no room.
    WCHAR* GetBuffer() { return text_; }
    int GetLength() const;
    bool IsEmpty() const;

    // For tests and diagnostics: the block's count (0 for the empty text) and
    // whether two strings share one block.
    int RefCount() const;
    bool SharesBlockWith(const CeString& other) const { return text_ == other.text_; }

private:
    WCHAR* text_;
};

// Copies a window's text into `out` (empty when the handle is not a window or
// the window has no text); the number of characters copied.
int GetWindowTextString(CeString& out, HWND window);
