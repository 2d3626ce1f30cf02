// CloseHandle for every kind of kernel object: the handle table finds the
// object, and the object's last handle going lets it release what it holds.
#include "kernel/HandleTable.h"
#include "kernel/PseudoHandles.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

BOOL CloseHandle(HANDLE object) {
    // Closing a pseudo handle does nothing and succeeds, as on the platform.
    if (pal::IsPseudoHandle(object)) return TRUE;
    if (pal::Status closed = pal::HandleTable::Close(object); !closed) return pal::FailWith(closed, FALSE);
    return TRUE;
}
