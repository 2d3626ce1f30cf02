// Internal helpers shared by the VARIANT calls.
#pragma once

#include "platform/ole.h"

namespace pal {

// A type a VARIANT may hold on this device (SAFEARRAYs and vectors are not).
bool IsKnownVariantType(VARTYPE vt);

}  // namespace pal
