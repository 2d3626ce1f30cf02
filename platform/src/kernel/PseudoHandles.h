// The pseudo handles GetCurrentProcess() and GetCurrentThread() return: they
// stand for the caller's own process and thread wherever a process or thread
// handle is accepted, are never in the handle table, and closing them does
// nothing.
#pragma once

#include "platform/types.h"

namespace pal {

inline const HANDLE kCurrentProcessPseudoHandle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
inline const HANDLE kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

inline bool IsPseudoHandle(HANDLE handle) {
    return handle == kCurrentProcessPseudoHandle || handle == kCurrentThreadPseudoHandle;
}

}  // namespace pal
