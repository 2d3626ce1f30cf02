// HKEY values: the four root keys, and handles of opened keys through a
// checked table. A handle value is never reused while the process runs, so a
// closed or forged HKEY is refused instead of reaching another key.
#pragma once

#include <memory>

#include "platform/types.h"
#include "registry/RegistryStore.h"
#include "runtime/Result.h"

namespace pal {

struct OpenRegistryKey {
    std::shared_ptr<RegistryStore> store;
    RegistryKeyId id = 0;
};

class RegistryKeyTable {
public:
    static HKEY Insert(OpenRegistryKey key);
    // The key a handle names: a root key of the current device's registry or
    // an open handle. ERROR_INVALID_HANDLE for anything else; the store's
    // error when the registry cannot be opened.
    static Result<OpenRegistryKey> Resolve(HKEY key);
    static bool IsRootKey(HKEY key);
    // False when the handle is not open.
    static bool Close(HKEY key);
};

}  // namespace pal
