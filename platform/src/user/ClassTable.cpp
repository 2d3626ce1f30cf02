/*
 * Holds the registered window classes in one list under one lock and hands them out as shared
 * pointers. Lookup scans the list, and a miss in Find tries the system classes before it fails.
 * The count of live windows changes under the same lock and decides whether a class may be
 * removed.
 */
#include "user/ClassTable.h"

#include <algorithm>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "user/SystemClasses.h"

namespace pal {

ClassTable& ClassTable::Instance() {
    static ClassTable* table = new ClassTable;  // used until the process ends
    return *table;
}

Result<std::shared_ptr<WindowClass>> ClassTable::Register(const WNDCLASSW& description) {
    // The first character is read only when the name is a real pointer. An atom value in its place
    // is refused too, so a registered class has a text name.
    if (!description.lpszClassName || !description.lpfnWndProc || description.cbWndExtra < 0 ||
        (!IS_INTRESOURCE(description.lpszClassName) && description.lpszClassName[0] == 0) ||
        IS_INTRESOURCE(description.lpszClassName))
        return Status::Error(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(lock_);
    if (FindLocked(description.lpszClassName)) return Status::Error(ERROR_CLASS_ALREADY_EXISTS);
    // The last atom given out is 0xFFFE; stopping here keeps the 16-bit counter from wrapping to
    // 0.
    if (nextAtom_ == 0xFFFF) return Status::Error(ERROR_NOT_ENOUGH_MEMORY);
    auto cls = std::make_shared<WindowClass>();
    cls->atom = nextAtom_++;
    cls->name = description.lpszClassName;
    cls->style = description.style;
    cls->procedure = description.lpfnWndProc;
    constexpr int slot = static_cast<int>(sizeof(LONG_PTR));
    // Rounds up to whole slots: with 8-byte slots, 10 bytes become (10 + 7) / 8 * 8 = 16, and 0
    // stays 0.
    cls->windowExtraBytes = (description.cbWndExtra + slot - 1) / slot * slot;
    cls->instance = description.hInstance;
    cls->icon = description.hIcon;
    cls->cursor = description.hCursor;
    cls->background = description.hbrBackground;
    cls->menuName = description.lpszMenuName;
    classes_.push_back(cls);
    return cls;
}

// The caller must hold `lock_`; the mutex is not recursive, so this cannot take it again.
std::shared_ptr<WindowClass> ClassTable::FindLocked(LPCWSTR nameOrAtom) const {
    if (!nameOrAtom) return nullptr;
    for (const auto& cls : classes_) {
        if (IS_INTRESOURCE(nameOrAtom)) {
            if (cls->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom))) return cls;
        } else if (_wcsicmp(cls->name.c_str(), nameOrAtom) == 0) {
            return cls;
        }
    }
    return nullptr;
}

Result<std::shared_ptr<WindowClass>> ClassTable::Find(LPCWSTR nameOrAtom) const {
    {
        // The lock ends with this block, because a registration that goes through Register takes
        // it again.
        std::lock_guard<std::mutex> guard(lock_);
        if (auto cls = FindLocked(nameOrAtom)) return cls;
    }
    // A class the device has of its own is registered on first use (two
    // threads may race to it: one registers, both find it).
    RegisterSystemClass(nameOrAtom);
    std::lock_guard<std::mutex> guard(lock_);
    auto cls = FindLocked(nameOrAtom);
    if (!cls) return Status::Error(ERROR_CLASS_DOES_NOT_EXIST);
    return cls;
}

Status ClassTable::Unregister(LPCWSTR nameOrAtom) {
    std::lock_guard<std::mutex> guard(lock_);
    auto cls = FindLocked(nameOrAtom);
    if (!cls) return Status::Error(ERROR_CLASS_DOES_NOT_EXIST);
    if (cls->liveWindows > 0) return Status::Error(ERROR_CLASS_HAS_WINDOWS);
    // Whoever still holds the shared pointer keeps the class object alive after this.
    classes_.erase(std::find(classes_.begin(), classes_.end(), cls));
    return Status::Ok();
}

void ClassTable::WindowCreated(WindowClass& cls) {
    std::lock_guard<std::mutex> guard(lock_);
    ++cls.liveWindows;
}

void ClassTable::WindowDestroyed(WindowClass& cls) {
    std::lock_guard<std::mutex> guard(lock_);
    --cls.liveWindows;
}

}  // namespace pal
