/*
 * Counts running modal loops in one atomic, so with nested loops Active stays true until the last
 * ends.
 */
#include "user/ModalShell.h"

#include <atomic>

namespace pal {

namespace {
std::atomic<int> g_running{0};
}

ModalShell::Scope::Scope() { g_running.fetch_add(1, std::memory_order_acq_rel); }

ModalShell::Scope::~Scope() { g_running.fetch_sub(1, std::memory_order_acq_rel); }

bool ModalShell::Active() { return g_running.load(std::memory_order_acquire) > 0; }

}  // namespace pal
