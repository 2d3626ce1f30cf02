/*
 * Converts between the store's values and what callers pass through COM: packed property arrays,
 * BSTRs and OLE dates. FillPropsBuffer first reads the requested values, then measures their
 * packed size, and only then touches the caller's buffer, so one that is too small is reported
 * with nothing written into it. The smaller functions turn a missing value into an empty text or
 * the date that stands for none, and that date back into a missing value.
 */
#include "pim/poom/PropsBuffer.h"

#include <vector>

#include "pim/cedb/RecordPacker.h"
#include "pim/store/PimTime.h"
#include "platform/kernel.h"

namespace pal::pim {

HRESULT FillPropsBuffer(const TableDef* table, const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values,
                        ULONG* size, HANDLE heap, const std::function<PropValue(const PropertyDef&)>& read,
                        const std::function<PropValue(CEPROPID)>& readOther) {
    if (!values || !size || (count && !ids)) return E_POINTER;
    // Sized once and never grown, because packed keeps pointers to its elements.
    std::vector<PropValue> read_values(count);
    std::vector<PackedValue> packed;
    packed.reserve(count);
    // The kinds of the values that are not the table's (a folder's).
    static const PropertyDef kOtherText{0, nullptr, Storage::Column, ValueKind::Text, u"", 0, 0, true};
    static const PropertyDef kOtherNumber{0, nullptr, Storage::Column, ValueKind::Int, u"", 0, 0, true};
    for (WORD i = 0; i < count; ++i) {
        const PropertyDef* def = table ? FindProperty(*table, ids[i]) : nullptr;
        if (def) {
            read_values[i] = read(*def);
        } else if (readOther) {
            read_values[i] = readOther(ids[i]);
            if (read_values[i].present) {
                def = TypeFromPropID(ids[i]) == CEVT_LPWSTR ? &kOtherText : &kOtherNumber;
            }
        }
        packed.push_back(PackedValue{ids[i], def, &read_values[i]});
    }
    const std::size_t needed = PackedSize(packed);
    if (needed > 0xFFFFFFFFu) return E_OUTOFMEMORY;
    // With 64 bytes given and 100 needed, a call without CEDB_ALLOWREALLOC fails and sets the size
    // to 100; with it the block grows to 100.
    if (!*values || *size < needed) {
        if (!(flags & CEDB_ALLOWREALLOC)) {
            *size = static_cast<ULONG>(needed);
            return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
        }
        if (!heap) heap = GetProcessHeap();
        // A block passed in must come from this same heap. When HeapReAlloc fails, the old block
        // stays valid and still belongs to the caller.
        void* grown = *values ? HeapReAlloc(heap, 0, *values, needed) : HeapAlloc(heap, 0, needed);
        if (!grown) return E_OUTOFMEMORY;
        *values = static_cast<CEPROPVAL*>(grown);
        *size = static_cast<ULONG>(needed);
    }
    PackValues(packed, reinterpret_cast<std::uint8_t*>(*values));
    return S_OK;
}

HRESULT TextOut(const PropValue& value, BSTR* out) {
    if (!out) return E_POINTER;
    // The conditional makes a temporary copy, which the reference keeps alive to the end of the
    // function.
    const std::u16string& text = value.present ? value.text : std::u16string();
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT DateOut(const PropValue& value, DATE* out) {
    if (!out) return E_POINTER;
    *out = OleDateOf(value.present ? value.number : NoDateTicks());
    return S_OK;
}

HRESULT DateIn(DATE date, PropValue* out) {
    if (date >= kDateNone) {
        *out = PropValue::Missing();
        return S_OK;
    }
    auto ticks = TicksOfOleDate(date);
    if (!ticks || !IsStorableDate(*ticks)) return E_INVALIDARG;
    *out = PropValue::Number(*ticks);
    return S_OK;
}

PropValue TextIn(BSTR text) {
    // A text ends at its first zero, as every reader of the record sees it.
    std::u16string value = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    // SysStringLen counts zeros inside the text, so a BSTR of 5 units holding ab, a zero and cd is
    // cut to 2.
    value.resize(std::char_traits<char16_t>::length(value.c_str()));
    return PropValue::Text(std::move(value));
}

}  // namespace pal::pim
