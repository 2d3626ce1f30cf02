// The window class "Dialog" that dialogs are made of: DefDlgProcW is its
// procedure and DLGWINDOWEXTRA bytes its window data.
#pragma once

namespace pal {

// Registers the class in the process (the window manager calls it the first
// time the name is asked for).
bool RegisterDialogClass();

}  // namespace pal
