/*
 * Passes on the handle table's own count of open handles.
 */
#include "KernelHandles.h"

#include "kernel/HandleTable.h"

namespace pal::testing {

std::size_t OpenKernelHandles() { return pal::HandleTable::OpenCount(); }

}  // namespace pal::testing
