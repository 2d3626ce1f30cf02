// Registering window classes and making windows in tests.
#pragma once

#include "platform/user.h"

namespace pal::testing {

// Registers a class (once per process and name).
void RegisterTestClass(LPCWSTR name, WNDPROC procedure, HBRUSH background = nullptr, UINT style = 0,
                       int extraBytes = 0);
HWND MakeWindow(LPCWSTR className, DWORD style, const RECT& rect, HWND parent = nullptr, DWORD exStyle = 0,
                LPVOID param = nullptr, int id = 0);

}  // namespace pal::testing
