// The "BUTTON" window class: push buttons, check boxes and owner-drawn
// buttons.
//
// One ButtonControl per window, made at WM_CREATE and freed at WM_NCDESTROY,
// kept in the window's first data slot; only the window's own thread touches
// it. Between messages: `pushed_` is set only while the stylus that went
// down on the button or the held space key keeps it down (BM_SETSTATE can
// set it too); `checked_` only changes by BM_SETCHECK or by a click on an
// automatic check box.
#pragma once

#include "platform/user.h"

namespace pal {

class ButtonControl {
public:
    // Registers the class "BUTTON" in the process (the window manager calls
    // it the first time the name is asked for).
    static bool RegisterButtonClass();

    ButtonControl(const ButtonControl&) = delete;
    ButtonControl& operator=(const ButtonControl&) = delete;

private:
    explicit ButtonControl(HWND window) : window_(window) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    DWORD Type() const;
    bool IsCheckBox() const;
    void SetChecked(bool checked);  // also for automation (CheckedButtons)
    void SetPushed(bool pushed);
    // A press completed: an automatic check box toggles, the parent hears
    // BN_CLICKED.
    void Click();
    void Paint();
    void PaintPushButton(HDC dc, const RECT& client);
    void PaintCheckBox(HDC dc, const RECT& client);
    void PaintOwnerDrawn(HDC dc, const RECT& client);

    const HWND window_;
    bool checked_ = false;
    bool pushed_ = false;
    bool tracking_ = false;  // the stylus went down on the button and is still down
};

}  // namespace pal
