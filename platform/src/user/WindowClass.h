// A registered window class: what every window made from it starts with.
#pragma once

#include <string>

#include "platform/user.h"

namespace pal {

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int windowExtraBytes = 0;  // cbWndExtra, rounded up to whole pointer-sized slots
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCWSTR menuName = nullptr;  // kept as given (a resource id or the caller's text)
    int liveWindows = 0;         // guarded by the class table's lock
};

}  // namespace pal
