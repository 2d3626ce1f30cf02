// The window classes the device has without the program registering them
// ("EDIT", "BUTTON", "STATIC", "Dialog"). Each is registered in the process
// the first time its name is looked for.
#pragma once

#include "platform/types.h"

namespace pal {

// Registers the system class of that name (or atom: never one) when there
// is one and it is not registered yet; true when it registered one.
bool RegisterSystemClass(LPCWSTR nameOrAtom);

}  // namespace pal
