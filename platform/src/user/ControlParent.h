// What the standard controls ask of their parent and of their own window.
#pragma once

#include <string>

#include "platform/user.h"

namespace pal {

// The parent of a child control when it runs on the control's thread (the
// only parent a control may ask for colours or drawing); null otherwise.
HWND ParentOnThisThread(HWND control);

// The brush the parent gives for `message` (a WM_CTLCOLOR*), with its text
// colours set into `dc`; null when it gives none or cannot be asked.
HBRUSH ParentControlBrush(HWND control, HDC dc, UINT message);

std::u16string WindowText(HWND window);

}  // namespace pal
