#include "ole/ComClassRegistry.h"

namespace pal {

// Each area that serves a COM class adds a call to its registration function
// here (for example RegisterPimStoreClasses()). Keep one call per line.
void RegisterBuiltInComClasses() {}

}  // namespace pal
