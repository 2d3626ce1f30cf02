/*
 * Looks a class name up in a fixed table and runs the matching registration function, whose result
 * it returns.
 */
#include "user/SystemClasses.h"

#include "platform/crt.h"
#include "user/ButtonControl.h"
#include "user/DialogClass.h"
#include "user/EditControl.h"
#include "user/StaticControl.h"

namespace pal {

namespace {

struct SystemClass {
    const char16_t* name;
    bool (*registerClass)();
};

constexpr SystemClass kSystemClasses[] = {
    {u"EDIT", &EditControl::RegisterEditClass},
    {u"Dialog", &RegisterDialogClass},
    {u"BUTTON", &ButtonControl::RegisterButtonClass},
    {u"STATIC", &StaticControl::RegisterStaticClass},
};

}  // namespace

bool RegisterSystemClass(LPCWSTR nameOrAtom) {
    // An atom is a number in a pointer's place and must not reach the string comparison.
    if (!nameOrAtom || IS_INTRESOURCE(nameOrAtom)) return false;
    for (const SystemClass& cls : kSystemClasses) {
        // Case is ignored, so "Edit" finds "EDIT".
        if (_wcsicmp(cls.name, nameOrAtom) == 0) return cls.registerClass();
    }
    return false;
}

}  // namespace pal
