#include "user/AutomationProperties.h"

#include <mutex>

#include "platform/automation.h"
#include "platform/user.h"
#include "user/WindowHandle.h"

namespace pal {

namespace {

std::mutex g_lock;
std::map<HWND, AutomationProperties::Properties>& Table() {
    // Used until the process ends: the bus's thread may still ask at exit.
    static auto* table = new std::map<HWND, AutomationProperties::Properties>;
    return *table;
}

}  // namespace

void AutomationProperties::Set(HWND window, const std::u16string& name, std::optional<std::u16string> value) {
    std::lock_guard<std::mutex> held(g_lock);
    if (value) {
        Table()[window][name] = std::move(*value);
        return;
    }
    const auto found = Table().find(window);
    if (found == Table().end()) return;
    found->second.erase(name);
    if (found->second.empty()) Table().erase(found);
}

void AutomationProperties::Forget(HWND window) {
    std::lock_guard<std::mutex> held(g_lock);
    Table().erase(window);
}

std::vector<std::pair<HWND, AutomationProperties::Properties>> AutomationProperties::All() {
    std::lock_guard<std::mutex> held(g_lock);
    return {Table().begin(), Table().end()};
}

}  // namespace pal

BOOL SetWindowAutomationProperty(HWND window, LPCWSTR name, LPCWSTR value) {
    if (name == nullptr || name[0] == u'\0' || !pal::IsLocalHandle(window) || !IsWindow(window)) return FALSE;
    pal::AutomationProperties::Set(window, name,
                                   value ? std::optional<std::u16string>(value) : std::optional<std::u16string>());
    // A window destroyed meanwhile has forgotten its properties already;
    // what was just set for it must not stay behind.
    if (!IsWindow(window)) {
        pal::AutomationProperties::Forget(window);
        return FALSE;
    }
    return TRUE;
}
