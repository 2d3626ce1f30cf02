// An add-in library: a shared object inside the device, loaded with dlopen
// from a file descriptor the loader has already confined to the device root.
#pragma once

#include <memory>
#include <string>

#include "modules/Module.h"

namespace pal {

class AddInModule final : public Module {
public:
    // `fd` is an open descriptor of the checked file; the library is loaded
    // through it, so what was checked is what gets loaded. Null, with
    // `why` set, when the host loader refuses the file.
    static std::unique_ptr<AddInModule> Load(std::u16string devicePath, int fd, std::string* why);
    ~AddInModule() override;

    std::u16string DevicePath() const override { return devicePath_; }
    FARPROC FindProc(std::string_view name) const override;

private:
    AddInModule() = default;

    std::u16string devicePath_;
    void* library_ = nullptr;  // dlopen handle, closed with the module
};

}  // namespace pal
