// The process's window classes, by name (without regard to case) or atom.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "runtime/Result.h"
#include "user/WindowClass.h"

namespace pal {

class ClassTable {
public:
    static ClassTable& Instance();

    // ERROR_CLASS_ALREADY_EXISTS when the name is taken,
    // ERROR_INVALID_PARAMETER for a class without name or procedure, and
    // ERROR_NOT_ENOUGH_MEMORY once the atoms are used up.
    Result<std::shared_ptr<WindowClass>> Register(const WNDCLASSW& description);
    // A name or MAKEINTATOM value; ERROR_CLASS_DOES_NOT_EXIST when no such
    // class is registered. The device's own classes ("EDIT") are registered
    // the first time they are asked for.
    Result<std::shared_ptr<WindowClass>> Find(LPCWSTR nameOrAtom) const;
    // ERROR_CLASS_DOES_NOT_EXIST for an unknown class, ERROR_CLASS_HAS_WINDOWS
    // while windows of the class exist.
    Status Unregister(LPCWSTR nameOrAtom);
    void WindowCreated(WindowClass& cls);
    void WindowDestroyed(WindowClass& cls);

private:
    ClassTable() = default;
    std::shared_ptr<WindowClass> FindLocked(LPCWSTR nameOrAtom) const;

    mutable std::mutex lock_;
    std::vector<std::shared_ptr<WindowClass>> classes_;
    ATOM nextAtom_ = 0xC000;  // the platform's range of registered atoms
};

}  // namespace pal
