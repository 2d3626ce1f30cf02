// Which window is the program's main window, for the host to close: of the
// top-level windows the program's UI thread made that no other window owns
// and that are not the shell's, the first one made that still exists (a
// shown one before hidden ones). The program makes its main window before
// any other top-level window of its own (its hidden helper windows come
// later and are hidden).
#pragma once

#include "platform/user.h"

namespace pal {

HWND FindProgramMainWindow(DWORD uiThread);

}  // namespace pal
