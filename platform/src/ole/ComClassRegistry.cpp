/*
 * Keeps one table from CLSID to factory for the whole process, guarded by a mutex. A lookup first
 * sees to it that the built-in classes are registered, then hands out a copy of the factory;
 * registering and unregistering do not trigger that step.
 */
#include "ole/ComClassRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace pal {

namespace {

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const {
        return std::tie(a.Data1, a.Data2, a.Data3) < std::tie(b.Data1, b.Data2, b.Data3) ||
               (std::tie(a.Data1, a.Data2, a.Data3) == std::tie(b.Data1, b.Data2, b.Data3) &&
                std::lexicographical_compare(a.Data4, a.Data4 + 8, b.Data4, b.Data4 + 8));
    }
};

struct Registry {
    std::mutex lock;
    std::map<CLSID, ComClassFactory, GuidLess> classes;
};

Registry& TheRegistry() {
    // Built on first use, so a registration made during static initialisation finds it ready.
    static Registry registry;
    return registry;
}

void EnsureBuiltIns() {
    static std::once_flag once;
    std::call_once(once, RegisterBuiltInComClasses);
}

}  // namespace

bool RegisterComClass(REFCLSID clsid, ComClassFactory factory) {
    if (!factory) return false;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.classes.emplace(clsid, std::move(factory)).second;
}

bool UnregisterComClass(REFCLSID clsid) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.classes.erase(clsid) > 0;
}

ComClassFactory FindComClass(REFCLSID clsid) {
    // Comes before the lock is taken: a registration function that calls RegisterComClass locks
    // the same mutex, which is not recursive.
    EnsureBuiltIns();
    Registry& r = TheRegistry();
    // A copy, so that the factory runs without the lock held (it may create
    // further objects).
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.classes.find(clsid);
    return it == r.classes.end() ? ComClassFactory() : it->second;
}

}  // namespace pal
