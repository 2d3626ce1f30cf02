// How many kernel handles the process holds open, to show that a call
// closes what it opened.
#pragma once

#include <cstddef>

namespace pal::testing {

std::size_t OpenKernelHandles();

}  // namespace pal::testing
