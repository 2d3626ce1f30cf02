// The platform's built-in libraries ("phone.dll", "htmlview.dll"): names the
// program loads with LoadLibrary whose GetProcAddress returns the layer's own
// functions.
//
// The platform's list is in BuiltinModules.cpp (PlatformBuiltins): an area
// that provides a library's functions adds its exports there, which also makes
// the linker keep them. RegisterBuiltinModule adds or replaces a library at
// run time (tests).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace pal {

struct BuiltinExport {
    const char* name;  // matched exactly, as GetProcAddress does
    FARPROC proc;
};

// An exported function of any signature, as GetProcAddress hands it out.
// (The detour through void(*)() is the one cast between function types the
// compiler takes as deliberate.)
template <typename Function>
FARPROC BuiltinProc(Function* function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

struct BuiltinModuleInfo {
    std::u16string name;  // "phone.dll"
    std::vector<BuiltinExport> exports;
    // Asked at each load; false makes LoadLibrary fail with
    // ERROR_MOD_NOT_FOUND (phone.dll on a device without a phone). Empty:
    // always available.
    std::function<bool()> available;
};

// `name` is a file name with its extension, matched ignoring case.
void RegisterBuiltinModule(std::u16string name, std::vector<BuiltinExport> exports,
                           std::function<bool()> available = {});
std::optional<BuiltinModuleInfo> FindBuiltinModule(std::u16string_view name);

}  // namespace pal
