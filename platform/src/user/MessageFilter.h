// Which messages a GetMessage/PeekMessage call may take.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/user.h"

namespace pal {

struct MessageFilter {
    enum class Windows { Any, ThreadOnly, These };
    Windows windows = Windows::Any;
    // For These: the filter window and its descendants (a message for any of
    // them matches), gathered under the screen lock when the call starts.
    std::vector<HWND> these;
    UINT min = 0;  // 0 and 0: every message
    UINT max = 0;

    bool MatchesMessage(UINT message) const { return (min == 0 && max == 0) || (message >= min && message <= max); }
    bool MatchesWindow(HWND window) const {
        switch (windows) {
            case Windows::Any: return true;
            case Windows::ThreadOnly: return window == nullptr;
            case Windows::These: return std::find(these.begin(), these.end(), window) != these.end();
        }
        return false;
    }
    bool Matches(HWND window, UINT message) const { return MatchesWindow(window) && MatchesMessage(message); }
};

}  // namespace pal
