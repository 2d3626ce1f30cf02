// VARIANT life cycle: initialise, clear, copy.
#include "ole/VariantTypes.h"
#include "platform/ole.h"

namespace pal {

// Array, vector and reserved flags are refused outright. VT_VARIANT counts only behind VT_BYREF,
// and the recursion ends after one step because `base` has its flags stripped.
bool IsKnownVariantType(VARTYPE vt) {
    const VARTYPE base = vt & VT_TYPEMASK;
    if (vt & (VT_ARRAY | VT_VECTOR | VT_RESERVED)) return false;
    if (vt & VT_BYREF) {
        // A reference may point at any value kind, a VARIANT included.
        return base != VT_EMPTY && base != VT_NULL && (IsKnownVariantType(base) || base == VT_VARIANT);
    }
    switch (base) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT: return true;
        default: return false;
    }
}

}  // namespace pal

// Releases nothing, so it suits raw storage; on a VARIANT that owns a string or object, that would
// be lost.
void VariantInit(VARIANTARG* v) {
    if (!v) return;
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->llVal = 0;
}

// Needs an initialised VARIANT, since the type tag decides what is freed. An unknown type is
// refused and left unchanged.
HRESULT VariantClear(VARIANTARG* v) {
    if (!v) return E_INVALIDARG;
    if (!pal::IsKnownVariantType(v->vt)) return DISP_E_BADVARTYPE;
    // Switches on the full type, flags included, so a VT_BYREF string or object matches no case
    // and remains with its owner.
    switch (v->vt) {
        case VT_BSTR: SysFreeString(v->bstrVal); break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
            // IDispatch derives from IUnknown, and both live in the same slot.
            if (v->punkVal) v->punkVal->Release();
            break;
        default: break;
    }
    v->vt = VT_EMPTY;
    v->llVal = 0;
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* destination, const VARIANTARG* source) {
    if (!destination || !source) return E_INVALIDARG;
    if (!pal::IsKnownVariantType(source->vt)) return DISP_E_BADVARTYPE;
    // Must come before the clear, which would otherwise free the very value to be copied.
    if (destination == source) return S_OK;
    // From here on the old value is gone: if the string allocation below fails, the destination is
    // left VT_EMPTY.
    HRESULT hr = VariantClear(destination);
    if (FAILED(hr)) return hr;
    // Covers plain values and references; a reference is copied as a pointer, so both VARIANTs
    // then name the same variable.
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal) {
        // Copied by byte length, so embedded nulls and an odd number of bytes survive.
        copy.bstrVal =
            SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source->bstrVal), SysStringByteLen(source->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal) {
        source->punkVal->AddRef();
    }
    *destination = copy;
    return S_OK;
}
