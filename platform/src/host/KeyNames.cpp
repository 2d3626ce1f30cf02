/*
 * Turns the name of a key, or a single character, into the virtual key to press and the character
 * it brings. KeyFromName hands one letter or digit to VirtualKeyForCharacter and looks up other
 * names in a fixed table.
 */
#include "host/KeyNames.h"

#include <cctype>

namespace pal {

namespace {

struct KeyName {
    const char* name;
    UINT virtualKey;
    WCHAR character;
};

// Names here must be in lower case, since only the name asked for is lowered before the
// comparison. Character 0 means the key types nothing.
constexpr KeyName kNames[] = {
    {"left", VK_LEFT, 0},
    {"right", VK_RIGHT, 0},
    {"up", VK_UP, 0},
    {"down", VK_DOWN, 0},
    {"action", VK_RETURN, u'\r'},
    {"enter", VK_RETURN, u'\r'},
    {"softleft", VK_F1, 0},
    {"f1", VK_F1, 0},
    {"softright", VK_F2, 0},
    {"f2", VK_F2, 0},
    {"back", VK_ESCAPE, 0x1B},
    {"esc", VK_ESCAPE, 0x1B},
    {"escape", VK_ESCAPE, 0x1B},
    {"talk", VK_F3, 0},
    {"f3", VK_F3, 0},
    {"end", VK_F4, 0},
    {"f4", VK_F4, 0},
    {"star", VK_F8, 0},
    {"f8", VK_F8, 0},
    {"pound", VK_F9, 0},
    {"f9", VK_F9, 0},
    {"f5", VK_F5, 0},
    {"f6", VK_F6, 0},
    {"f7", VK_F7, 0},
    {"f10", VK_F10, 0},
    {"f11", VK_F11, 0},
    {"f12", VK_F12, 0},
    {"space", VK_SPACE, u' '},
    {"backspace", VK_BACK, u'\b'},
    {"tab", VK_TAB, u'\t'},
    {"shift", VK_SHIFT, 0},
    {"ctrl", VK_CONTROL, 0},
    {"alt", VK_MENU, 0},
    {"delete", VK_DELETE, 0},
    {"home", VK_HOME, 0},
    {"pageup", VK_PRIOR, 0},
    {"pagedown", VK_NEXT, 0},
};

}  // namespace

std::optional<NamedKey> KeyFromName(const std::string& name) {
    // Case is kept here: "a" and "A" both give the key 'A', with the characters 'a' and 'A'.
    // isalnum and tolower are undefined for negative values, hence the casts.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        const WCHAR c = static_cast<WCHAR>(name[0]);
        return NamedKey{VirtualKeyForCharacter(c), c};
    }
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const KeyName& k : kNames) {
        if (lower == k.name) return NamedKey{k.virtualKey, k.character};
    }
    // An empty name or a lone sign such as "*" ends here too, as the table's names have two
    // characters or more.
    return std::nullopt;
}

UINT VirtualKeyForCharacter(WCHAR character) {
    // A letter's virtual key is its capital's code: 'c' gives 2 + 'A', which is 'C'.
    if (character >= u'a' && character <= u'z') return character - u'a' + 'A';
    if ((character >= u'A' && character <= u'Z') || (character >= u'0' && character <= u'9')) return character;
    switch (character) {
        case u' ': return VK_SPACE;
        case u'\r':
        case u'\n': return VK_RETURN;
        case u'\t': return VK_TAB;
        case u'\b': return VK_BACK;
        case u'*': return VK_MULTIPLY;
        default: return VK_PACKET;
    }
}

}  // namespace pal
