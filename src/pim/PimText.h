// The language-module texts of the PIM data layer. The application hands
// over its language module once at start-up (SetPimTextModule); the layer
// asks for texts by number (IDS_ names of utilities/ResourceIds.h) from any
// thread. Until a module is set, and for a number the module lacks, a text is
// empty.
#pragma once

#include "platform/kernel.h"
#include "utilities/ResourceIds.h"

void SetPimTextModule(HMODULE module);
HMODULE GetPimTextModule();
// The module's text (it lives as long as the module stays loaded), or "".
const WCHAR* PimText(UINT id);
