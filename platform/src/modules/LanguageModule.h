// A resource module file of the device (a language module
// "Palvero.exe.%04x.mui"), read whole into memory and checked when it is
// loaded. Its texts are used in place until the module is freed.
#pragma once

#include <memory>
#include <string>

#include "modules/Module.h"
#include "modules/ResourceModuleFormat.h"

namespace pal {

class LanguageModule final : public Module {
public:
    // Null, with `why` set, when `bytes` is not a well-formed module.
    static std::unique_ptr<LanguageModule> FromBytes(std::u16string devicePath, const std::string& bytes,
                                                     std::string* why = nullptr);

    std::u16string DevicePath() const override { return devicePath_; }
    std::optional<std::u16string_view> FindString(UINT id) const override;
    std::uint16_t Language() const { return parsed_.language; }

private:
    LanguageModule() = default;

    std::u16string devicePath_;
    std::unique_ptr<char16_t[]> storage_;  // the file's bytes, aligned for its texts
    ParsedResourceModule parsed_;          // points into storage_
};

}  // namespace pal
