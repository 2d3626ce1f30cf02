// The "STATIC" window class: a text, in the colours its parent chooses
// (WM_CTLCOLORSTATIC), that tells its parent of taps with SS_NOTIFY. It
// keeps nothing but the window's own text and font.
#pragma once

namespace pal {

class StaticControl {
public:
    // Registers the class "STATIC" in the process (the window manager calls
    // it the first time the name is asked for).
    static bool RegisterStaticClass();
};

}  // namespace pal
