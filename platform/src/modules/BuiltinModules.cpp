#include "modules/BuiltinModules.h"

#include <mutex>

#include "device/Device.h"
#include "platform/htmlview.h"
#include "platform/phone.h"
#include "registry/RegistryName.h"

namespace pal {

namespace {

// The platform's libraries. Add a library's exports to its entry here.
std::vector<BuiltinModuleInfo> PlatformBuiltins() {
    return {
        // The phone: present only on a device whose profile has one.
        {u"phone.dll",
         {{"PhoneMakeCall", BuiltinProc(&PhoneMakeCall)}},
         [] { return Device::Current().GetProfile().phone; }},
        // The HTML display control.
        {u"htmlview.dll", {{"InitHTMLControl", BuiltinProc(&InitHTMLControl)}}, {}},
    };
}

struct Builtins {
    std::mutex lock;
    std::vector<BuiltinModuleInfo> list;
};

Builtins& TheBuiltins() {
    static Builtins* builtins = [] {
        auto* b = new Builtins;  // lives until the process ends
        b->list = PlatformBuiltins();
        return b;
    }();
    return *builtins;
}

bool SameName(std::u16string_view a, std::u16string_view b) { return FoldRegistryName(a) == FoldRegistryName(b); }

}  // namespace

void RegisterBuiltinModule(std::u16string name, std::vector<BuiltinExport> exports, std::function<bool()> available) {
    Builtins& b = TheBuiltins();
    std::lock_guard<std::mutex> guard(b.lock);
    for (auto& entry : b.list) {
        if (SameName(entry.name, name)) {
            entry = BuiltinModuleInfo{std::move(name), std::move(exports), std::move(available)};
            return;
        }
    }
    b.list.push_back(BuiltinModuleInfo{std::move(name), std::move(exports), std::move(available)});
}

std::optional<BuiltinModuleInfo> FindBuiltinModule(std::u16string_view name) {
    Builtins& b = TheBuiltins();
    std::lock_guard<std::mutex> guard(b.lock);
    for (const auto& entry : b.list)
        if (SameName(entry.name, name)) return entry;
    return std::nullopt;
}

}  // namespace pal
