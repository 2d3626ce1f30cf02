// ScopedHandle: owns one platform handle and closes it when it goes, so that
// every way out of a function frees what it opened, and a member that owns a
// handle frees it with its object. The aliases below name one kind each,
// with the call that frees that kind: kernel objects (threads, events,
// mutexes), files, folder and card searches, GDI objects, memory DCs, icons,
// image lists, menus, registry keys and notifications, and libraries. A
// window DC, which goes
// back to its window, is a ScopedWindowDc (ScopedWindowDc.h).
//
// An empty holder, made from nothing or from nullptr, holds the kind's
// invalid value (null, or INVALID_HANDLE_VALUE for files and searches).
#pragma once

#include <cstddef>
#include <utility>

#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/user.h"

template <typename Handle, auto Close, auto Invalid>
class ScopedHandle {
public:
    ScopedHandle() = default;
    ScopedHandle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): empty, as a null handle is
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
inline void CloseKernelObject(HANDLE h) { CloseHandle(h); }
inline void CloseFind(HANDLE h) { FindClose(h); }
inline void DeleteGdiObject(HGDIOBJ h) { DeleteObject(h); }
inline void DeleteMemoryDc(HDC h) { DeleteDC(h); }
inline void DestroyIconHandle(HICON h) { DestroyIcon(h); }
inline void DestroyImageList(HIMAGELIST h) { ImageList_Destroy(h); }
inline void DestroyMenuHandle(HMENU h) { DestroyMenu(h); }
inline void CloseRegistryKey(HKEY h) { RegCloseKey(h); }
inline void CloseRegistryNotification(HREGNOTIFY h) { RegistryCloseNotification(h); }
inline void FreeLibraryHandle(HMODULE h) { FreeLibrary(h); }
}  // namespace scoped_handle_detail

// Threads, events and mutexes: null when there is none. Closing a thread's
// handle neither ends nor joins the thread.
using ScopedKernelHandle =
    ScopedHandle<HANDLE, scoped_handle_detail::CloseKernelObject, scoped_handle_detail::Null<HANDLE>>;
using ScopedThread = ScopedKernelHandle;
using ScopedEvent = ScopedKernelHandle;
using ScopedMutex = ScopedKernelHandle;
// Files (CreateFile) and record databases: INVALID_HANDLE_VALUE when none.
using ScopedFile = ScopedHandle<HANDLE, scoped_handle_detail::CloseKernelObject, scoped_handle_detail::InvalidFile>;
// FindFirstFile and FindFirstFlashCard searches.
using ScopedFind = ScopedHandle<HANDLE, scoped_handle_detail::CloseFind, scoped_handle_detail::InvalidFile>;

template <typename Object>
using ScopedGdiObject = ScopedHandle<Object, scoped_handle_detail::DeleteGdiObject, scoped_handle_detail::Null<Object>>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedRegion = ScopedGdiObject<HRGN>;
// CreateCompatibleDC's DCs; a window's DC is a ScopedWindowDc.
using ScopedMemoryDc = ScopedHandle<HDC, scoped_handle_detail::DeleteMemoryDc, scoped_handle_detail::Null<HDC>>;
using ScopedIcon = ScopedHandle<HICON, scoped_handle_detail::DestroyIconHandle, scoped_handle_detail::Null<HICON>>;
using ScopedImageList =
    ScopedHandle<HIMAGELIST, scoped_handle_detail::DestroyImageList, scoped_handle_detail::Null<HIMAGELIST>>;
// A menu destroys its submenus with it; one handed to a menu bar or to a
// parent menu belongs to it from then on (Release).
using ScopedMenu = ScopedHandle<HMENU, scoped_handle_detail::DestroyMenuHandle, scoped_handle_detail::Null<HMENU>>;
using ScopedRegKey = ScopedHandle<HKEY, scoped_handle_detail::CloseRegistryKey, scoped_handle_detail::Null<HKEY>>;
using ScopedRegNotify =
    ScopedHandle<HREGNOTIFY, scoped_handle_detail::CloseRegistryNotification, scoped_handle_detail::Null<HREGNOTIFY>>;
using ScopedLibrary =
    ScopedHandle<HMODULE, scoped_handle_detail::FreeLibraryHandle, scoped_handle_detail::Null<HMODULE>>;
