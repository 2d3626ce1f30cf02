// The text WM_CUT and WM_COPY leave for WM_PASTE, shared by every edit
// control of the process and read by IsClipboardFormatAvailable.
#pragma once

#include <string>
#include <string_view>

namespace pal {

class TextClipboard {
public:
    static void Set(std::u16string_view text);
    static std::u16string Get();
    static bool HasText();
};

}  // namespace pal
