// A loaded built-in library (BuiltinModules.h).
#pragma once

#include <vector>

#include "modules/BuiltinModules.h"
#include "modules/Module.h"

namespace pal {

class BuiltinModule final : public Module {
public:
    explicit BuiltinModule(BuiltinModuleInfo info) : info_(std::move(info)) {}

    // Built-in libraries live in the device's \Windows folder.
    std::u16string DevicePath() const override { return u"\\Windows\\" + info_.name; }
    FARPROC FindProc(std::string_view name) const override;

private:
    BuiltinModuleInfo info_;
};

}  // namespace pal
