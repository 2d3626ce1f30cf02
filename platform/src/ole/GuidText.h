// GUIDs as text, for the layer's own use.
#pragma once

#include <string>

#include "platform/ole.h"

namespace pal {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case digits.
std::u16string FormatGuid(const GUID& guid);

}  // namespace pal
