// Names of the process's kernel objects (events, semaphores, mutexes): one
// namespace for all kinds, as on the platform, so a name given to an event
// cannot open a mutex. A name lasts while its object has an open handle.
//
// Creating by name is "look up, else make and add" under Lock(); a named
// object's OnLastHandleClosed calls Forget. Device-wide mutexes are also found
// here first: a process keeps one object per name.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "kernel/HandleTable.h"

namespace pal {

class ObjectNamespace {
public:
    static std::unique_lock<std::mutex> Lock();
    // With Lock() held: the live object of that name, or null.
    static std::shared_ptr<KernelObject> Find(std::u16string_view name);
    static void Add(std::u16string name, const std::shared_ptr<KernelObject>& object);
    // From a named object's OnLastHandleClosed: forgets the name unless a
    // handle to the object was opened again meanwhile, and then runs
    // `whenForgotten` under the namespace lock. Takes the lock itself.
    static void Forget(const std::u16string& name, const KernelObject* object,
                       const std::function<void()>& whenForgotten = {});
};

}  // namespace pal
