// The program's own module (GetModuleHandle(NULL)): its path on the device
// and the resources and texts registered through ProgramResources.h.
#pragma once

#include "modules/Module.h"

namespace pal {

// Where the program is installed on the device.
constexpr const char16_t* kProgramFolder = u"\\Program Files\\Palvero\\";
constexpr const char16_t* kProgramFile = u"\\Program Files\\Palvero\\Palvero.exe";
constexpr const char16_t* kProgramFileName = u"Palvero.exe";

class ProgramModule final : public Module {
public:
    std::u16string DevicePath() const override { return kProgramFile; }
    std::optional<std::u16string_view> FindString(UINT id) const override;
    size_t ResourceSlots() const override;
    std::optional<size_t> FindResourceSlot(WORD type, WORD id) const override;
    std::optional<ModuleResource> ResourceAt(size_t slot) const override;
};

}  // namespace pal
