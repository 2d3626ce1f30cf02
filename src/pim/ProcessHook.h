// CProcessHook: one replaceable function for the whole process (the PIM
// layer's message poster and prompt handler), which the application or a
// test installs and any thread calls. It is set and read under its lock,
// and a caller runs its own copy, so a hook replaced meanwhile is not cut
// off mid-call.
#pragma once

#include <mutex>
#include <utility>

template <class Function>
class CProcessHook {
public:
    // The one hook of this kind. It lives until the process ends, so
    // threads still running at exit find it.
    static CProcessHook& Instance() {
        static auto* hook = new CProcessHook;
        return *hook;
    }

    // Returns the function it replaces.
    Function Replace(Function with) {
        std::lock_guard<std::mutex> guard(lock);
        Function previous = std::move(installed);
        installed = std::move(with);
        return previous;
    }

    Function Get() const {
        std::lock_guard<std::mutex> guard(lock);
        return installed;
    }

private:
    mutable std::mutex lock;
    Function installed;
};
