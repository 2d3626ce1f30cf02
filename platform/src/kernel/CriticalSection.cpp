// Critical sections: recursive locks of one process. The structure's first
// field holds a host recursive mutex, which ThreadSanitizer understands.
#include <mutex>

#include "platform/kernel.h"

namespace {

std::recursive_mutex& Impl(LPCRITICAL_SECTION cs) { return *static_cast<std::recursive_mutex*>(cs->impl); }

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    cs->impl = new std::recursive_mutex;
    for (DWORD& r : cs->reserved) r = 0;
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    delete static_cast<std::recursive_mutex*>(cs->impl);
    cs->impl = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) { Impl(cs).lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) { return Impl(cs).try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(LPCRITICAL_SECTION cs) { Impl(cs).unlock(); }
