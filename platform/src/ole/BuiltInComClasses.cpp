#include "imaging/ImagingFactory.h"
#include "ole/ComClassRegistry.h"
#include "pim/poom/Application.h"

namespace pal {

// Each area that serves a COM class adds a call to its registration function
// here (for example RegisterPimStoreClasses()). Keep one call per line.
void RegisterBuiltInComClasses() {
    pim::RegisterPimStoreClasses();
    imaging::RegisterImagingClasses();
}

}  // namespace pal
