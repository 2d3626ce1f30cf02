// The automation properties of this process's windows
// (SetWindowAutomationProperty), kept where automation reads them from the
// bus's thread without asking the windows' threads.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace pal {

class AutomationProperties {
public:
    using Properties = std::map<std::u16string, std::u16string>;  // by name

    // Sets `name` to `value`, or takes it away when there is no value.
    static void Set(HWND window, const std::u16string& name, std::optional<std::u16string> value);
    // Takes every property of a window that is being destroyed.
    static void Forget(HWND window);
    // The windows that have properties, with them.
    static std::vector<std::pair<HWND, Properties>> All();
};

}  // namespace pal
