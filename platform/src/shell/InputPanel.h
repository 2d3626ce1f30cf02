// The input panel: on the device a keyboard drawn on the screen, here only
// its state (up or down), which the program can set and the shell keeps
// across activations. The menu bar's input-panel button shows and toggles
// it; nothing covers the work area.
#pragma once

namespace pal {

class InputPanel {
public:
    static bool IsUp();
    // Returns whether it was up; the menu bars are repainted on a change.
    static bool SetUp(bool up);
};

}  // namespace pal
