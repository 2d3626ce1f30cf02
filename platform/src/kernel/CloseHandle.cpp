// CloseHandle for every kind of kernel object: the handle table finds the
// object, and the object's last handle going lets it release what it holds.
#include "kernel/HandleTable.h"
#include "platform/kernel.h"

BOOL CloseHandle(HANDLE object) { return pal::HandleTable::Close(object) ? TRUE : FALSE; }
