// What the PIM store posts to windows (its change notifications, 0x8100 to
// 0x8107 and WM_DBNOTIFICATION), handed to the test instead of posted, so it
// can see them for windows that are not there.
#pragma once

#include <functional>

#include "platform/types.h"

namespace pal::testing {

// For the object's life the store's posts go to `handler`; afterwards they go
// where they went before.
class StorePostCapture {
public:
    using Handler = std::function<void(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

    explicit StorePostCapture(Handler handler);
    ~StorePostCapture();
    StorePostCapture(const StorePostCapture&) = delete;
    StorePostCapture& operator=(const StorePostCapture&) = delete;

private:
    std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> previous_;
};

}  // namespace pal::testing
