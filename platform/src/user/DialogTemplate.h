// A dialog template read out of its in-memory form (DLGTEMPLATE and its
// items, see user.h) into values the dialog manager makes windows from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/user.h"

namespace pal {

// A class or text field: a terminated text, or an ordinal (0xFFFF and a WORD).
struct TemplateName {
    std::u16string text;
    std::optional<WORD> ordinal;

    bool Empty() const { return !ordinal && text.empty(); }
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT units{};  // dialog units in the dialog's client area
    WORD id = 0;
    TemplateName windowClass;
    TemplateName text;
    std::vector<unsigned char> creationData;  // handed to the control's WM_CREATE when not empty
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT units{};  // x, y and the client area's size in dialog units
    TemplateName menu;
    TemplateName windowClass;
    std::u16string title;
    // With DS_SETFONT: the point size and the face.
    std::optional<WORD> pointSize;
    std::u16string faceName;
    std::vector<DialogItemTemplate> items;

    // Reads a template of at most `size` bytes (a resource's size; without
    // one the template is trusted to be whole). Null when it is cut short or
    // not a DLGTEMPLATE. A DS_SETFONT template that ends before its font
    // takes the system font.
    static std::optional<DialogTemplate> Read(const void* bytes, std::size_t size);
};

// The window class an ordinal in a template stands for ("BUTTON", "EDIT",
// "STATIC" ...), or null for one the device does not know.
const char16_t* PredefinedControlClass(WORD ordinal);

}  // namespace pal
