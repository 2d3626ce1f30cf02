/*
 * Loads an add-in library from an open descriptor and looks up its functions by name, keeping it
 * loaded for as long as the module object lives.
 */
#include "modules/AddInModule.h"

#include <dlfcn.h>

namespace pal {

std::unique_ptr<AddInModule> AddInModule::Load(std::u16string devicePath, int fd, std::string* why) {
    // The descriptor must stay open during dlopen; it is not closed here.
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (why) {
            const char* error = ::dlerror();
            *why = error ? error : "dlopen failed";
        }
        return nullptr;
    }
    std::unique_ptr<AddInModule> module(new AddInModule);
    module->devicePath_ = std::move(devicePath);
    module->library_ = library;
    return module;
}

AddInModule::~AddInModule() {
    // Pointers obtained from FindProc must not be called after this.
    if (library_) ::dlclose(library_);
}

FARPROC AddInModule::FindProc(std::string_view name) const {
    // dlsym needs a terminated string, which a string_view does not guarantee.
    std::string symbol(name);
    return reinterpret_cast<FARPROC>(::dlsym(library_, symbol.c_str()));
}

}  // namespace pal
