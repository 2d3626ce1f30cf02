// A module of the device: the program itself, a language module file, one of
// the platform's built-in libraries or an add-in library. The module table
// (ModuleTable.h) gives each loaded module its HMODULE.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace pal {

// One resource: its bytes live as long as the module.
struct ModuleResource {
    WORD type = 0;  // RT_BITMAP, RT_GROUP_ICON ...
    WORD id = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
};

class Module {
public:
    virtual ~Module() = default;

    // The module's path on the device, as GetModuleFileName reports it.
    virtual std::u16string DevicePath() const = 0;
    // Numbered text `id`: terminated in memory and alive as long as the
    // module; nothing when the module has no such text.
    virtual std::optional<std::u16string_view> FindString(UINT id) const { return std::nullopt; }
    // Resources are numbered from 0 below ResourceSlots(), so that a
    // resource handle can name one; FindResourceSlot finds the resource of a
    // type and number.
    virtual size_t ResourceSlots() const { return 0; }
    virtual std::optional<size_t> FindResourceSlot(WORD type, WORD id) const { return std::nullopt; }
    virtual std::optional<ModuleResource> ResourceAt(size_t slot) const { return std::nullopt; }
    // An exported function, or null.
    virtual FARPROC FindProc(std::string_view name) const { return nullptr; }
};

}  // namespace pal
