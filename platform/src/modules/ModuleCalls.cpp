// The module calls of platform/kernel.h: loading and freeing libraries,
// their functions and their file names.
#include <algorithm>
#include <cstring>

#include "modules/ModuleLoader.h"
#include "modules/ModuleTable.h"
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "runtime/Utf.h"

using pal::ModuleTable;

HMODULE LoadLibraryW(LPCWSTR name) { return LoadLibraryExW(name, nullptr, 0); }

HMODULE LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags) {
    // A null name has to stop here, because LoadModule builds a string from the pointer unchecked.
    if (!name || !*name || reserved) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto module = pal::LoadModule(name, flags);
    if (!module) return pal::FailWith(module.status(), nullptr);
    return *module;
}

// A null handle fails here, while the lookups below take null as the program's own module.
BOOL FreeLibrary(HMODULE module) {
    if (!ModuleTable::Release(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC GetProcAddressA(HMODULE module, LPCSTR name) {
    // The shared pointer keeps the module alive during the lookup, even if another thread frees
    // its last load.
    auto m = ModuleTable::Get(module ? module : ModuleTable::Program());
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Functions are found by name only; this device's libraries export no
    // ordinals.
    FARPROC proc = name && !IS_INTRESOURCE(name) ? m->FindProc(name) : nullptr;
    if (!proc) SetLastError(ERROR_PROC_NOT_FOUND);
    return proc;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
    // An ordinal is a small number in a pointer's place and can't be read as text. It is passed on
    // as a null name, which ends in ERROR_PROC_NOT_FOUND for a loaded module.
    if (!name || IS_INTRESOURCE(name)) return GetProcAddressA(module, nullptr);
    std::string narrow = pal::ToUtf8(name);
    return GetProcAddressA(module, narrow.c_str());
}

// Looks among the loaded modules without loading one, and leaves the count as it is.
HMODULE GetModuleHandleW(LPCWSTR name) {
    if (!name) return ModuleTable::Program();
    std::u16string wanted(name);
    size_t slash = wanted.find_last_of(u"\\/");
    // A dot counts as an extension just after the last slash: \a.b\c becomes \a.b\c.dll.
    if (wanted.find(u'.', slash == std::u16string::npos ? 0 : slash) == std::u16string::npos) wanted += u".dll";
    HMODULE module = ModuleTable::FindByName(wanted);
    if (!module) SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    auto m = ModuleTable::Get(module ? module : ModuleTable::Program());
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::u16string path = m->DevicePath();
    // The size must leave room for the terminator: a path of 10 units fits a size of 11, while a
    // size of 10 gets 9 units, the terminator and a result of 10.
    if (path.size() < size) {
        std::memcpy(buffer, path.data(), path.size() * sizeof(WCHAR));
        buffer[path.size()] = 0;
        return static_cast<DWORD>(path.size());
    }
    // Too small: as much as fits, terminated, and the buffer's size.
    std::memcpy(buffer, path.data(), (size - 1) * sizeof(WCHAR));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
