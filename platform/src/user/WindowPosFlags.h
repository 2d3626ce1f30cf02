// The layer's own WINDOWPOS flags, beside the SWP_* of the platform: they
// tell the default handling of WM_WINDOWPOSCHANGED whether the client area
// moved or changed size (the window's own position and size may not have).
#pragma once

#include "platform/user.h"

namespace pal {

constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

}  // namespace pal
