/*
 * Keeps one process-wide atomic flag, so threads can set and read it without locking.
 */
#include "device/HostDisplay.h"

#include <atomic>

namespace pal {

namespace {
std::atomic<bool> g_usesDisplay{false};
}

void SetHostUsesDisplay(bool usesDisplay) { g_usesDisplay.store(usesDisplay); }
bool HostUsesDisplay() { return g_usesDisplay.load(); }

}  // namespace pal
