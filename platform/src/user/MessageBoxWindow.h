// MessageBox: a modal box drawn by the layer, run on the calling thread.
//
// The box is a top-level window of the class "MessageBox" (WS_EX_TOPMOST,
// owned by the owner's top-level window), centred in the work area: a
// caption strip, the icon, the wrapped text, and a row of buttons. Its
// state lives on the MessageBoxW call's stack for the whole run.
//
// States:
//   Open      the owner is disabled, the box shown, active and in front, and
//             listed for automation (OpenMessageBoxes); the loop runs.
//   Answered  a button was pressed (stylus, keys or automation), or the loop
//             ended without one (WM_QUIT, the box destroyed: result 0).
//   Closed    the box is unlisted and destroyed, the owner enabled again
//             (only when it was enabled before) and activated.
#pragma once

#include <string>
#include <vector>

#include "platform/user.h"

namespace pal {

class MessageBoxWindow {
public:
    static int Run(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type);

    MessageBoxWindow(const MessageBoxWindow&) = delete;
    MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;

private:
    MessageBoxWindow(const std::u16string& text, const std::u16string& caption, UINT type);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Sizes the box for the screen; its window rectangle (screen).
    RECT Layout();
    void Paint(HWND window);
    void Answer(int result);
    int ButtonAt(POINT client) const;
    // The answer Back gives, or 0 when the box has none (Abort/Retry/Ignore).
    int BackAnswer() const;

    const std::u16string text_;
    const std::u16string caption_;
    const UINT type_;
    std::vector<int> buttons_;
    int focused_ = 0;
    int pressed_ = -1;  // the button the stylus went down on, while it is down
    int result_ = 0;
    bool answered_ = false;
    // Client coordinates, set by Layout.
    RECT captionRect_{};
    RECT iconRect_{};
    RECT textRect_{};
    std::vector<RECT> buttonRects_;
};

}  // namespace pal
