// The check boxes of this process that are checked, readable from any
// thread: automation lists them without asking the controls' thread.
#pragma once

#include "platform/user.h"

namespace pal {

class CheckedButtons {
public:
    static void Set(HWND button, bool checked);
    static bool IsChecked(HWND button);
};

}  // namespace pal
