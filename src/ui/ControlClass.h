// Registration of the program's custom controls: a white, fully redrawn
// window class that the control registers on first use and unregisters when
// asked (the date picker's controls live only while their dialog runs).
#pragma once

#include "platform/user.h"

// `registered` is the control's own flag: kept TRUE while its class is
// registered by this call, so a second registration is answered at once.
BOOL RegisterControlClass(BOOL registerClass, HINSTANCE instance, const WCHAR* className, WNDPROC windowProc,
                          BOOL& registered);
