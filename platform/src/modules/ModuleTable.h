// HMODULE values: each loaded module once, with a count of the loads not yet
// freed. A handle value (and each resource handle of its module) is never
// reused while the process runs, so a freed or forged handle is refused.
// The program's module is always loaded.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "modules/Module.h"

namespace pal {

class ModuleTable {
public:
    static HMODULE Program();
    // The handle of the loaded module known by `identity` (its file or
    // built-in name), with its count raised; null when it is not loaded.
    static HMODULE AddRef(const std::string& identity);
    // Adds a newly loaded module with a count of 1.
    static HMODULE Insert(const std::string& identity, std::shared_ptr<Module> module);
    // Null for a handle that is not loaded.
    static std::shared_ptr<Module> Get(HMODULE module);
    // Lowers the count and unloads the module at 0. False for a handle that
    // is not loaded. Freeing the program's module does nothing.
    static bool Release(HMODULE module);
    // The loaded module whose device path, or whose file name, is `name`
    // (ignoring case); null when none.
    static HMODULE FindByName(std::u16string_view name);

    static HRSRC ResourceHandle(HMODULE module, size_t slot);
    // The slot a resource handle of `module` names; nothing for a handle of
    // another module or none.
    static std::optional<size_t> ResourceSlot(HMODULE module, HRSRC resource);

    // Held across a whole load, so that two threads loading the same file end
    // up with one module; recursive, as a library's initialisation may load
    // another.
    static std::unique_lock<std::recursive_mutex> LoadLock();
};

}  // namespace pal
