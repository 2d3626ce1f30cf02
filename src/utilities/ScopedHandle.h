// ScopedHandle: owns one platform handle and closes it when it goes, so that
// every way out of a function frees what it opened. The aliases below cover
// the kinds the utilities open: files, folder searches, GDI objects, memory
// DCs and icons.
#pragma once

#include <utility>

#include "platform/gdi.h"
#include "platform/kernel.h"

template <typename Handle, auto Close, auto Invalid>
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(Handle handle) : handle_(handle) {}
    ~ScopedHandle() { Reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    bool Valid() const { return handle_ != Invalid(); }
    explicit operator bool() const { return Valid(); }
    // Gives the handle up without closing it.
    Handle Release() { return std::exchange(handle_, Invalid()); }
    void Reset(Handle handle = Invalid()) {
        if (Valid()) Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = Invalid();
};

namespace scoped_handle_detail {
inline HANDLE InvalidFile() { return INVALID_HANDLE_VALUE; }
template <typename T>
T Null() {
    return nullptr;
}
inline void CloseFile(HANDLE h) { CloseHandle(h); }
inline void CloseFind(HANDLE h) { FindClose(h); }
inline void DeleteGdiObject(HGDIOBJ h) { DeleteObject(h); }
inline void DeleteMemoryDc(HDC h) { DeleteDC(h); }
inline void DestroyIconHandle(HICON h) { DestroyIcon(h); }
}  // namespace scoped_handle_detail

using ScopedFile = ScopedHandle<HANDLE, scoped_handle_detail::CloseFile, scoped_handle_detail::InvalidFile>;
using ScopedFind = ScopedHandle<HANDLE, scoped_handle_detail::CloseFind, scoped_handle_detail::InvalidFile>;
using ScopedBitmap = ScopedHandle<HBITMAP, scoped_handle_detail::DeleteGdiObject, scoped_handle_detail::Null<HBITMAP>>;
using ScopedMemoryDc = ScopedHandle<HDC, scoped_handle_detail::DeleteMemoryDc, scoped_handle_detail::Null<HDC>>;
using ScopedIcon = ScopedHandle<HICON, scoped_handle_detail::DestroyIconHandle, scoped_handle_detail::Null<HICON>>;
