// The mounts of the PIM volume in this process: CeMountDBVolEx and
// CeUnmountDBVol count them, and databases open only on a mounted volume.
#pragma once

#include "platform/cedb.h"

namespace pal::pim {

class VolumeMounts {
public:
    static void Add();
    // False when the volume is not mounted.
    static bool Release();
    static bool IsMounted(const CEGUID* guid);
};

}  // namespace pal::pim
