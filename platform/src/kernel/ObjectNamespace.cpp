#include "kernel/ObjectNamespace.h"

#include <map>

namespace pal {

namespace {

struct Names {
    std::mutex lock;
    std::map<std::u16string, std::weak_ptr<KernelObject>, std::less<>> objects;
};

Names& TheNames() {
    static Names* names = new Names;  // lives until the process ends
    return *names;
}

}  // namespace

std::unique_lock<std::mutex> ObjectNamespace::Lock() { return std::unique_lock<std::mutex>(TheNames().lock); }

std::shared_ptr<KernelObject> ObjectNamespace::Find(std::u16string_view name) {
    auto& objects = TheNames().objects;
    auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second.lock();
}

void ObjectNamespace::Add(std::u16string name, const std::shared_ptr<KernelObject>& object) {
    TheNames().objects[std::move(name)] = object;
}

void ObjectNamespace::Forget(const std::u16string& name, const KernelObject* object,
                             const std::function<void()>& whenForgotten) {
    auto held = Lock();
    // A CreateEventW of the same name may have given out a new handle between
    // the last CloseHandle and this call: then the name stays.
    if (HandleTable::HandleCount(object) > 0) return;
    auto& objects = TheNames().objects;
    auto it = objects.find(name);
    if (it != objects.end()) {
        auto current = it->second.lock();
        if (current && current.get() != object) return;  // the name belongs to a newer object
        objects.erase(it);
    }
    if (whenForgotten) whenForgotten();
}

}  // namespace pal
