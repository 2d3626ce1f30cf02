/*
 * Swaps the store's message poster for the test's handler and later restores it, so nested
 * captures must end in reverse order.
 */
#include "StorePostCapture.h"

#include <utility>

#include "pim/notify/MessagePoster.h"

namespace pal::testing {

StorePostCapture::StorePostCapture(Handler handler)
    : previous_(pim::SetMessagePoster([handler = std::move(handler)](HWND w, UINT m, WPARAM wp, LPARAM lp) {
          handler(w, m, wp, lp);
          // Reports every post as delivered.
          return TRUE;
      })) {}

StorePostCapture::~StorePostCapture() { pim::SetMessagePoster(std::move(previous_)); }

}  // namespace pal::testing
