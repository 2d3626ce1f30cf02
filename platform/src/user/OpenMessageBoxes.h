// The message boxes open in this process, for automation: what each shows,
// and a way to answer one as if its button had been pressed.
#pragma once

#include <string>
#include <vector>

#include "platform/user.h"

namespace pal {

struct OpenMessageBox {
    HWND box = nullptr;
    std::u16string caption;
    std::u16string text;
    UINT type = 0;             // as MessageBox was given it
    std::vector<int> buttons;  // IDOK..IDNO, left to right
};

class OpenMessageBoxes {
public:
    static void Add(const OpenMessageBox& box);
    static void Remove(HWND box);
    // Oldest first (the last is the one in front).
    static std::vector<OpenMessageBox> List();
    // Posts the answer to the box; false when there is no such box or it has
    // no such button.
    static bool Answer(HWND box, int result);

    // The private message that carries an answer to a box (wParam the
    // result). Not accepted from other processes.
    static constexpr UINT kAnswerMessage = WM_USER + 0x51;
};

// The name automation uses for a button ("ok", "cancel", "abort", "retry",
// "ignore", "yes", "no"), and back; 0 for a name that is none of them.
const char* MessageBoxButtonName(int result);
int MessageBoxButtonFromName(const std::string& name);

}  // namespace pal
