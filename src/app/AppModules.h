// The two module handles every part of the program may need without reaching
// the application object: the program's own module (its resources, the
// module its window classes are registered for) and the language module the
// numbered texts come from. The application stores them at start-up, on the
// UI thread, before any window or worker thread exists; afterwards they are
// only read.
#pragma once

#include "platform/types.h"

// The program's module; the process's own module until the application set
// one.
HINSTANCE GetInstanceHandle();
void SetInstanceHandle(HINSTANCE module);

// The language module; null until the application loaded one.
HMODULE GetLanguageModule();
void SetLanguageModule(HMODULE module);
