// CRemindSelCtrl: the reminder lead-time control, window class
// "Corv.RemindSel.1". It shows how long before an event a reminder sounds as
// a number and a unit (minutes, hours, days, weeks), lets the user focus
// either field and step it (Up, Down, the action key, taps above and below
// it) or type the number. The host dialog sets and reads the lead time in
// minutes with the SELM_* messages (SelectorMessages.h) and sizes the
// control with SELM_GETIDEALSIZE. The number and unit and their arithmetic
// are a CRemindSelValue.
//
// A number that needs more room than the control has (a lead time of 1000
// minutes or more that is not whole hours) widens the control about its
// centre when it is set, so that it is never cut off.
//
// The control keeps its state in one block for the process: at most one
// reminder control exists at a time (a second one's WM_CREATE starts the
// block afresh). The block is valid from WM_CREATE until the next WM_CREATE.
//
// Threads: the UI thread only.
#pragma once

#include "platform/user.h"
#include "ui/SelectorMessages.h"

class CRemindSelCtrl {
public:
    CRemindSelCtrl() = delete;

    static constexpr WCHAR kClassName[] = u"Corv.RemindSel.1";

    // With `registerClass` set, registers the class unless this process has
    // it registered already (CS_HREDRAW | CS_VREDRAW, the white stock
    // brush); FALSE when that fails. With it clear, unregisters the class
    // when registered and does nothing otherwise.
    static BOOL RegisterWindowClass(BOOL registerClass, HINSTANCE instance);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
