// The device's keys by name, as automation and the host give them, and the
// key that types a character.
#pragma once

#include <optional>
#include <string>

#include "platform/user.h"

namespace pal {

// A key that makes a character arrives with it (TranslateMessage gives it
// as WM_CHAR).
struct NamedKey {
    UINT virtualKey = 0;
    WCHAR character = 0;
};

// "left", "right", "up", "down", "action" or "enter", "softleft" or "f1",
// "softright" or "f2", "back" or "esc", "talk" or "f3", "end" or "f4",
// "star" or "f8", "pound" or "f9", "f5".."f12", "space", "backspace",
// "tab", "shift", "ctrl", "alt", "delete", "home", "pageup", "pagedown",
// or one letter or digit (typed as given). Case does not matter for names.
std::optional<NamedKey> KeyFromName(const std::string& name);

// The key that types `character`: letters and digits their own keys, the
// space, Enter, Tab and Backspace theirs, '*' the multiply key; any other
// character arrives on VK_PACKET, the key that carries a character of its
// own.
UINT VirtualKeyForCharacter(WCHAR character);

}  // namespace pal
