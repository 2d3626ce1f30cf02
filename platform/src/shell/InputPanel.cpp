/*
 * Keeps one process-wide flag; the atomic exchange swaps it and yields the old value in one step,
 * so only a real change repaints the current bar.
 */
#include "shell/InputPanel.h"

#include <atomic>

#include "platform/user.h"
#include "shell/MenuBars.h"

namespace pal {

namespace {
std::atomic<bool> g_up{false};
}

bool InputPanel::IsUp() { return g_up.load(std::memory_order_acquire); }

bool InputPanel::SetUp(bool up) {
    const bool was = g_up.exchange(up, std::memory_order_acq_rel);
    if (was != up) {
        if (HWND bar = MenuBars::Instance().Current()) InvalidateRect(bar, nullptr, FALSE);
    }
    return was;
}

}  // namespace pal
