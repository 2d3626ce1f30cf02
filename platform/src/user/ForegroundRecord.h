// The device's one foreground window, shared by its processes: a small
// file in the device bus folder holding the handle, replaced atomically by
// whichever process brings a window forward. A handle whose window is gone
// (its process ended) reads as no foreground window.
#pragma once

#include "platform/types.h"

namespace pal {

class ForegroundRecord {
public:
    // The recorded handle, not checked.
    static HWND Read();
    static void Write(HWND window);
};

}  // namespace pal
