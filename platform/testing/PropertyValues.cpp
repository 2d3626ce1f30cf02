/*
 * Each function starts from a zeroed CEPROPVAL and sets the id and one member of the value union.
 * The caller must pass an id whose type fits that member, as nothing here compares them.
 */
#include "PropertyValues.h"

namespace pal::testing {

CEPROPVAL TextValue(CEPROPID id, const WCHAR* text) {
    CEPROPVAL v{};
    v.propid = id;
    v.val.lpwstr = const_cast<LPWSTR>(text);
    return v;
}

CEPROPVAL NumberValue(CEPROPID id, LONG n) {
    CEPROPVAL v{};
    v.propid = id;
    v.val.lVal = n;
    return v;
}

CEPROPVAL UnsignedValue(CEPROPID id, ULONG n) {
    CEPROPVAL v{};
    v.propid = id;
    v.val.ulVal = n;
    return v;
}

CEPROPVAL BoolValue(CEPROPID id, bool b) {
    CEPROPVAL v{};
    v.propid = id;
    v.val.boolVal = b ? TRUE : FALSE;
    return v;
}

CEPROPVAL FileTimeValue(CEPROPID id, const SYSTEMTIME& t) {
    CEPROPVAL v{};
    v.propid = id;
    SystemTimeToFileTime(&t, &v.val.filetime);
    return v;
}

}  // namespace pal::testing
