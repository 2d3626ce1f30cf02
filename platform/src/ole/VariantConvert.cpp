// VariantChangeType(Ex): conversions between the scalar VARIANT types.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ole/NumberText.h"
#include "ole/OleDate.h"
#include "ole/VariantTypes.h"
#include "platform/crt.h"
#include "platform/locale.h"
#include "platform/ole.h"

namespace {

// A source value reduced to one of three kinds.
struct Value {
    // Tells which one of s, u and r holds the value; the others are not to be read.
    enum class Kind { Signed, Unsigned, Real } kind = Kind::Signed;
    long long s = 0;
    unsigned long long u = 0;
    double r = 0;
    // Hexadecimal or octal text, or a VARIANT_BOOL: the bits count, so that
    // "&HFFFF" is -1 as a VT_I2 and VARIANT_TRUE is 0xFFFFFFFF as a VT_UI4.
    bool bitPattern = false;
};

// The signedness and width that ToInteger needs to work out the range of an integer type.
struct Target {
    bool isSigned;
    int bits;
};

// Doubles as the test for an integer type: on false, `t` is left unset and must not be used.
bool IntegerTarget(VARTYPE vt, Target& t) {
    switch (vt) {
        case VT_I1: t = {true, 8}; return true;
        case VT_I2: t = {true, 16}; return true;
        case VT_I4:
        case VT_INT: t = {true, 32}; return true;
        case VT_I8: t = {true, 64}; return true;
        case VT_UI1: t = {false, 8}; return true;
        case VT_UI2: t = {false, 16}; return true;
        case VT_UI4:
        case VT_UINT: t = {false, 32}; return true;
        case VT_UI8: t = {false, 64}; return true;
        default: return false;
    }
}

// Applied to the requested type only; VariantChangeTypeEx rules out unsuitable source types by a
// list of its own.
bool IsConvertible(VARTYPE vt) {
    Target t;
    return IntegerTarget(vt, t) || vt == VT_EMPTY || vt == VT_R4 || vt == VT_R8 || vt == VT_DATE || vt == VT_BSTR ||
           vt == VT_BOOL;
}

// The value a scalar VARIANT (or a reference to one) holds.
HRESULT Read(const VARIANT& v, Value& out, std::u16string* text, bool& isText) {
    isText = false;
    const bool byRef = (v.vt & VT_BYREF) != 0;
    const VARTYPE vt = v.vt & VT_TYPEMASK;
    // A reference without a target is an error whatever its type; the cases below then dereference
    // freely.
    if (byRef && !v.byref) return E_INVALIDARG;
    using K = Value::Kind;
    switch (vt) {
        case VT_EMPTY: out = {K::Signed, 0, 0, 0, false}; return S_OK;
        // The signed cases set only `s` and count on `out` being freshly constructed, with kind
        // Signed and no bit pattern.
        case VT_I1: out.s = byRef ? *v.pcVal : v.cVal; return S_OK;
        case VT_I2: out.s = byRef ? *v.piVal : v.iVal; return S_OK;
        case VT_I4: out.s = byRef ? *v.plVal : v.lVal; return S_OK;
        case VT_INT: out.s = byRef ? *v.pintVal : v.intVal; return S_OK;
        case VT_I8: out.s = byRef ? *v.pllVal : v.llVal; return S_OK;
        case VT_UI1: out = {K::Unsigned, 0, byRef ? *v.pbVal : v.bVal, 0, false}; return S_OK;
        case VT_UI2: out = {K::Unsigned, 0, byRef ? *v.puiVal : v.uiVal, 0, false}; return S_OK;
        case VT_UI4: out = {K::Unsigned, 0, byRef ? *v.pulVal : v.ulVal, 0, false}; return S_OK;
        case VT_UINT: out = {K::Unsigned, 0, byRef ? *v.puintVal : v.uintVal, 0, false}; return S_OK;
        case VT_UI8: out = {K::Unsigned, 0, byRef ? *v.pullVal : v.ullVal, 0, false}; return S_OK;
        case VT_R4: out = {K::Real, 0, 0, byRef ? *v.pfltVal : v.fltVal, false}; return S_OK;
        case VT_R8: out = {K::Real, 0, 0, byRef ? *v.pdblVal : v.dblVal, false}; return S_OK;
        case VT_DATE: out = {K::Real, 0, 0, byRef ? *v.pdate : v.date, false}; return S_OK;
        // Any nonzero value is taken as true and normalised to -1, which has all bits set.
        case VT_BOOL: out = {K::Signed, (byRef ? *v.pboolVal : v.boolVal) ? -1 : 0, 0, 0, true}; return S_OK;
        case VT_BSTR: {
            // The length comes from the BSTR, so embedded nulls are kept, and a null BSTR reads as
            // empty text.
            BSTR b = byRef ? *v.pbstrVal : v.bstrVal;
            isText = true;
            *text = b ? std::u16string(b, SysStringLen(b)) : std::u16string();
            return S_OK;
        }
        default: return DISP_E_TYPEMISMATCH;
    }
}

// Expects the untouched Value that Read leaves for text. Whole numbers keep their exact 64-bit
// magnitude instead of passing through a double.
HRESULT ValueFromText(const std::u16string& text, Value& out) {
    const pal::Result<pal::TextNumber> parsed = pal::ParseTextNumber(text);
    if (!parsed) return parsed.status().hresult();
    const pal::TextNumber& number = *parsed;
    if (number.whole) {
        out.bitPattern = number.bitPattern;
        if (number.negative) {
            // A magnitude beyond the 64-bit range stays a real number.
            if (number.magnitude > 0x8000000000000000ull) {
                out = {Value::Kind::Real, 0, 0, number.value, false};
                return S_OK;
            }
            // The magnitude 2^63 has no positive long long, so its negative is supplied directly;
            // smaller ones can be cast and negated.
            out.kind = Value::Kind::Signed;
            out.s = number.magnitude == 0x8000000000000000ull ? std::numeric_limits<long long>::min()
                                                              : -static_cast<long long>(number.magnitude);
        } else {
            out.kind = Value::Kind::Unsigned;
            out.u = number.magnitude;
        }
        return S_OK;
    }
    out = {Value::Kind::Real, 0, 0, number.value, false};
    return S_OK;
}

// Integers beyond 2^53 may be rounded to the nearest double here.
double AsDouble(const Value& v) {
    switch (v.kind) {
        case Value::Kind::Signed: return static_cast<double>(v.s);
        case Value::Kind::Unsigned: return static_cast<double>(v.u);
        default: return v.r;
    }
}

// The value as an integer of the target's width, bits in an unsigned 64.
HRESULT ToInteger(const Value& v, Target t, unsigned long long& bits) {
    // Shifting by 64 would be undefined, hence the separate case. For a signed 16-bit target, the
    // mask is 0xFFFF, the minimum -32768 and the maximum 32767.
    const unsigned long long mask = t.bits == 64 ? ~0ull : (1ull << t.bits) - 1;
    const long long minimum =
        t.isSigned ? (t.bits == 64 ? std::numeric_limits<long long>::min() : -(1ll << (t.bits - 1))) : 0;
    const unsigned long long maximum = t.isSigned ? mask >> 1 : mask;
    if (v.bitPattern) {
        // Bits of the target's width stand as they are.
        const unsigned long long pattern = v.kind == Value::Kind::Signed ? static_cast<unsigned long long>(v.s) : v.u;
        // "&H10000" does not fit 16 bits and overflows. For a signed pattern the upper bits only
        // repeat the sign, so they are dropped: VARIANT_TRUE becomes 255 as a VT_UI1.
        if (v.kind == Value::Kind::Unsigned && (pattern & ~mask)) return DISP_E_OVERFLOW;
        bits = pattern & mask;
        return S_OK;
    }
    switch (v.kind) {
        case Value::Kind::Signed:
            // The test for a positive value comes before the cast, which would turn a negative one
            // into a huge unsigned number.
            if (v.s < minimum || (v.s > 0 && static_cast<unsigned long long>(v.s) > maximum)) return DISP_E_OVERFLOW;
            // Masking removes the sign extension: -1 for a 16-bit target becomes 0xFFFF.
            bits = static_cast<unsigned long long>(v.s) & mask;
            return S_OK;
        case Value::Kind::Unsigned:
            // Plain "40000" overflows a VT_I2 here, whereas "&H9C40", the same number as a bit
            // pattern, was accepted above and gives -25536.
            if (v.u > maximum) return DISP_E_OVERFLOW;
            bits = v.u;
            return S_OK;
        case Value::Kind::Real: {
            // Needed on its own because NaN compares false with both bounds below.
            if (std::isnan(v.r)) return DISP_E_OVERFLOW;
            // Halves round to the even neighbour, as OLE automation rounds.
            const double rounded = std::nearbyint(v.r);
            const double low = static_cast<double>(minimum);
            // The bound is exclusive because the largest 64-bit integers have no exact double:
            // 2^63 - 1 rounds to 2^63, and adding 1 leaves it there. For 16 bits, 32767.4 rounds
            // to 32767 and passes, while 32767.5 reaches 32768 and overflows.
            const double high = static_cast<double>(maximum) + 1.0;  // exact power of two
            if (rounded < low || rounded >= high) return DISP_E_OVERFLOW;
            if (rounded < 0) {
                // Goes through the signed type, as converting a negative double straight to an
                // unsigned one is undefined.
                bits = static_cast<unsigned long long>(static_cast<long long>(rounded)) & mask;
            } else {
                bits = static_cast<unsigned long long>(rounded);
            }
            return S_OK;
        }
    }
    return DISP_E_TYPEMISMATCH;
}

// ToInteger has already checked the range, so the casts only reinterpret the low bits: 0xFFFF
// becomes -1 in a VT_I2. The types handled match those of IntegerTarget.
void StoreInteger(VARIANT& out, VARTYPE vt, unsigned long long bits) {
    out.vt = vt;
    switch (vt) {
        case VT_I1: out.cVal = static_cast<CHAR>(bits); break;
        case VT_I2: out.iVal = static_cast<SHORT>(bits); break;
        case VT_I4: out.lVal = static_cast<LONG>(bits); break;
        case VT_INT: out.intVal = static_cast<INT>(bits); break;
        case VT_I8: out.llVal = static_cast<LONGLONG>(bits); break;
        case VT_UI1: out.bVal = static_cast<BYTE>(bits); break;
        case VT_UI2: out.uiVal = static_cast<USHORT>(bits); break;
        case VT_UI4: out.ulVal = static_cast<ULONG>(bits); break;
        case VT_UINT: out.uintVal = static_cast<UINT>(bits); break;
        case VT_UI8: out.ullVal = bits; break;
        default: break;
    }
}

// Ignores case and surrounding spaces and tabs. On false, `value` is not set and the caller tries
// the text as a number.
bool TextIsBool(const std::u16string& text, bool& value) {
    std::u16string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
    size_t start = 0;
    while (start < trimmed.size() && (trimmed[start] == ' ' || trimmed[start] == '\t')) ++start;
    trimmed.erase(0, start);
    if (_wcsicmp(trimmed.c_str(), u"True") == 0) {
        value = true;
        return true;
    }
    if (_wcsicmp(trimmed.c_str(), u"False") == 0) {
        value = false;
        return true;
    }
    return false;
}

HRESULT MakeText(const std::u16string& text, VARIANT& out) {
    // The type is set before the allocation; if that fails, the caller clears a VT_BSTR holding
    // null, which SysFreeString accepts.
    out.vt = VT_BSTR;
    out.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return out.bstrVal ? S_OK : E_OUTOFMEMORY;
}

// For integer kinds only; Convert formats dates and reals before it gets here. The longest result
// has 20 characters.
std::u16string Decimal(const Value& v) {
    char text[32];
    if (v.kind == Value::Kind::Unsigned) {
        std::snprintf(text, sizeof text, "%llu", v.u);
    } else {
        std::snprintf(text, sizeof text, "%lld", v.s);
    }
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Writes into `out`, which the caller has initialised and clears on failure. The special pairs of
// types come first, then text is turned into a number, and what remains is handled as integer or
// real.
HRESULT Convert(const VARIANT& source, LCID lcid, USHORT flags, VARTYPE vt, VARIANT& out) {
    const VARTYPE from = source.vt & VT_TYPEMASK;
    Value value;
    std::u16string text;
    bool isText = false;
    // Handled before Read, which has no case for VT_NULL: null converts to nothing but itself.
    if (from == VT_NULL) {
        if (vt != VT_NULL) return DISP_E_TYPEMISMATCH;
        out.vt = VT_NULL;
        return S_OK;
    }
    HRESULT hr = Read(source, value, &text, isText);
    if (FAILED(hr)) return hr;

    // Comes after Read, so that a source that cannot be read still fails.
    if (vt == VT_EMPTY) {
        out.vt = VT_EMPTY;
        return S_OK;
    }
    if (vt == VT_BSTR) {
        // Reached for a reference to a BSTR, as a direct one is copied by VariantChangeTypeEx; the
        // result is a string of its own.
        if (isText) return MakeText(text, out);
        if (from == VT_EMPTY) return MakeText(std::u16string(), out);
        if (from == VT_BOOL) {
            const bool truth = value.s != 0;
            // The words are given on request only; otherwise the text is the numeric value of the
            // VARIANT_BOOL.
            if (flags & VARIANT_ALPHABOOL) return MakeText(truth ? u"True" : u"False", out);
            return MakeText(truth ? u"-1" : u"0", out);
        }
        if (from == VT_DATE) {
            out.vt = VT_BSTR;
            return VarBstrFromDate(value.r, lcid, 0, &out.bstrVal);
        }
        // Seven digits are what a float reliably carries: 0.1f prints as "0.1", where 15 digits
        // would give "0.100000001490116".
        if (from == VT_R4) return MakeText(pal::FormatTextNumber(value.r, 7), out);
        if (from == VT_R8) return MakeText(pal::FormatTextNumber(value.r, 15), out);
        return MakeText(Decimal(value), out);
    }
    // Date text goes to the locale's date parser and never through ValueFromText.
    if (vt == VT_DATE && isText) {
        DATE date;
        hr = VarDateFromStr(text.c_str(), lcid, 0, &date);
        if (FAILED(hr)) return hr;
        out.vt = VT_DATE;
        out.date = date;
        return S_OK;
    }
    if (vt == VT_BOOL && isText) {
        bool truth;
        // Words are tried first, then numbers, so "0.5" is true, "0" is false, and other text
        // fails with the number parser's error.
        if (!TextIsBool(text, truth)) {
            hr = ValueFromText(text, value);
            if (FAILED(hr)) return hr;
            truth = AsDouble(value) != 0;
        }
        out.vt = VT_BOOL;
        out.boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Past this point `value` holds a number whatever the source was.
    if (isText) {
        hr = ValueFromText(text, value);
        if (FAILED(hr)) return hr;
    }

    Target target;
    if (IntegerTarget(vt, target)) {
        unsigned long long bits;
        // A VARIANT_BOOL's bits stand only for integers of its own kind.
        if (from == VT_BOOL && target.isSigned) value.bitPattern = false;
        hr = ToInteger(value, target, bits);
        if (FAILED(hr)) return hr;
        StoreInteger(out, vt, bits);
        return S_OK;
    }
    // The bit pattern has no effect on real targets: "&HFFFF" as a VT_R8 is 65535.
    const double real = AsDouble(value);
    switch (vt) {
        case VT_BOOL:
            out.vt = VT_BOOL;
            out.boolVal = real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        case VT_R4:
            // Only finite values can overflow; infinities and NaN pass into the float as they are.
            if (std::isfinite(real) && std::fabs(real) > FLT_MAX) return DISP_E_OVERFLOW;
            out.vt = VT_R4;
            out.fltVal = static_cast<FLOAT>(real);
            return S_OK;
        case VT_R8:
            out.vt = VT_R8;
            out.dblVal = real;
            return S_OK;
        case VT_DATE:
            // Written as a negated condition so that NaN is refused as well. The extra day at each
            // end leaves room for times within the first and last day.
            if (!(real > pal::kOleDateMin - 1.0 && real < pal::kOleDateMax + 1.0)) return DISP_E_OVERFLOW;
            out.vt = VT_DATE;
            out.date = real;
            return S_OK;
        default: return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

// Checks both types, short-cuts equal ones, and leaves the conversion proper to Convert.
// `destination` must be initialised, since its old value is cleared.
HRESULT VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source, LCID lcid, USHORT flags, VARTYPE type) {
    if (!destination || !source) return E_INVALIDARG;
    if (!pal::IsKnownVariantType(source->vt)) return DISP_E_BADVARTYPE;
    // Tested before the lookup of known types, so a flagged target is reported as a mismatch and
    // not as a bad type.
    if (type & (VT_BYREF | VT_ARRAY | VT_VECTOR)) return DISP_E_TYPEMISMATCH;
    // Currency and error codes are known types without a conversion here, and are refused even
    // when the source has the same type.
    if (!pal::IsKnownVariantType(type) || type == VT_CY || type == VT_ERROR) {
        return pal::IsKnownVariantType(type) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
    }
    // Compares the full types, so a reference to a VT_I4 asked for as VT_I4 goes on to Convert and
    // yields a value of its own.
    if (source->vt == type) {
        if (destination == source) return S_OK;
        return VariantCopy(destination, source);
    }
    // Drops VT_BYREF, so references to these types are refused like the values themselves.
    const VARTYPE from = source->vt & VT_TYPEMASK;
    if ((from == VT_UNKNOWN || from == VT_DISPATCH || from == VT_ERROR || from == VT_CY) ||
        (!IsConvertible(type) && type != VT_NULL))
        return DISP_E_TYPEMISMATCH;
    // Converted into a fresh VARIANT first, so that a failure leaves the
    // destination, which may be the source, as it was.
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = Convert(*source, lcid, flags, type, result);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    // The result owns its own data by now, so clearing is harmless even if the destination is the
    // source. A destination of unknown type fails here, and the result is freed.
    hr = VariantClear(destination);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *destination = result;
    // Ownership of a string in the result passed to the destination with the assignment, so the
    // result must not be cleared.
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE type) {
    // The locale affects only conversions between dates and text; numbers read and print the same
    // under each.
    return VariantChangeTypeEx(destination, source, LOCALE_USER_DEFAULT, flags, type);
}
