#include "utilities/PhoneCall.h"

#include "platform/kernel.h"
#include "utilities/ScopedHandle.h"

BOOL MakePhoneCall(PHONEMAKECALLINFO* info) {
    ScopedLibrary phone(LoadLibraryW(u"phone.dll"));
    if (!phone) return FALSE;
    using PhoneMakeCallFunction = LONG (*)(PHONEMAKECALLINFO*);
    // A library's export comes back as a generic function pointer; through
    // void* it takes the type the phone library gives it.
    FARPROC found = GetProcAddressW(phone.Get(), u"PhoneMakeCall");
    if (!found) return FALSE;
    auto makeCall = reinterpret_cast<PhoneMakeCallFunction>(reinterpret_cast<void*>(found));
    return makeCall(info) == 0 ? TRUE : FALSE;
}
