// CTimeSelCtrl: the time control, window class "Corv.TimeSel.2". It shows a
// time of day as hour, separator, minute and, in a 12-hour locale, AM/PM,
// each laid out and formatted from the user locale, and lets the user focus
// a field and step it (Up, Down, the action key, taps above and below it)
// or type into it. The host dialog sets and reads the time with the
// SELM_* messages (SelectorMessages.h), wParam a SYSTEMTIME* of which only
// the hour and minute count, and sizes the control with SELM_GETIDEALSIZE.
//
// The control keeps its state in one block for the process: at most one
// time control exists at a time (a second one's WM_CREATE starts the block
// afresh). The block is valid from WM_CREATE until the next WM_CREATE.
//
// Threads: the UI thread only.
#pragma once

#include "platform/user.h"
#include "ui/SelectorMessages.h"

class CTimeSelCtrl {
public:
    CTimeSelCtrl() = delete;

    static constexpr WCHAR kClassName[] = u"Corv.TimeSel.2";

    // With `registerClass` set, registers the class unless this process has
    // it registered already (CS_HREDRAW | CS_VREDRAW, the white stock
    // brush); FALSE when that fails. With it clear, unregisters the class
    // when registered and does nothing otherwise.
    static BOOL RegisterWindowClass(BOOL registerClass, HINSTANCE instance);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
