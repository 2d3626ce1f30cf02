// Kernel handles. A HANDLE names one object of the process through a checked
// table: values are never reused while the process runs, so a closed or
// forged handle is refused instead of reaching another object.
#pragma once

#include <memory>

#include "platform/types.h"
#include "runtime/Result.h"

namespace pal {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Called when the last handle to the object is closed.
    virtual void OnLastHandleClosed() {}
};

class HandleTable {
public:
    static HANDLE Insert(std::shared_ptr<KernelObject> object);
    // Null (and ERROR_INVALID_HANDLE set) when the handle is not open or names
    // an object of another kind.
    template <typename T>
    static std::shared_ptr<T> Get(HANDLE handle) {
        auto object = std::dynamic_pointer_cast<T>(Lookup(handle));
        if (!object) SetInvalidHandleError();
        return object;
    }
    static std::shared_ptr<KernelObject> Lookup(HANDLE handle);
    // ERROR_INVALID_HANDLE when the handle is not open.
    static Status Close(HANDLE handle);
    // Adds a handle to an object that already has one (a second CreateEvent
    // of the same name).
    static HANDLE Duplicate(const std::shared_ptr<KernelObject>& object) { return Insert(object); }
    // How many handles to `object` are open (named objects use it to tell a
    // last close from one that raced with a new open of the same name).
    static int HandleCount(const KernelObject* object);
    // How many handles of the process are open (the test kit's leak checks).
    static size_t OpenCount();

private:
    static void SetInvalidHandleError();
};

}  // namespace pal
