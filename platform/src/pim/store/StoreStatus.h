// The store's operations report through the layer's result type
// (runtime/Result.h); these names let the store's code and its tests say
// Status and Result<T> as they always have.
#pragma once

#include "runtime/Result.h"

namespace pal::pim {

using pal::Result;
using pal::Status;

}  // namespace pal::pim
