// The dialogs running modally in this process: what EndDialog, the dialog
// manager's default processing and automation need to know of each while
// its loop runs. Any thread may ask; each entry is changed by its dialog's
// own thread, except the end request, which EndDialog may make from any.
#pragma once

#include <optional>
#include <vector>

#include "platform/user.h"

namespace pal {

struct DialogUnits {
    int baseX = 0;  // pixels in four horizontal dialog units (the font's average character width)
    int baseY = 0;  // pixels in eight vertical dialog units (its height)
};

class OpenDialogs {
public:
    static void Add(HWND dialog, DialogUnits units);
    static void Remove(HWND dialog);
    static bool Contains(HWND dialog);
    // Oldest first (the last is the one in front).
    static std::vector<HWND> List();

    // False when the dialog is not running; the first request wins.
    static bool RequestEnd(HWND dialog, INT_PTR result);
    static std::optional<INT_PTR> EndResult(HWND dialog);

    static std::optional<DialogUnits> Units(HWND dialog);

    // The control that had the focus when the dialog was last deactivated.
    static void SaveFocus(HWND dialog, HWND control);
    static HWND SavedFocus(HWND dialog);

    // DM_SETDEFID's id; 0 for none.
    static void SetDefaultId(HWND dialog, int id);
    static int DefaultId(HWND dialog);
};

}  // namespace pal
