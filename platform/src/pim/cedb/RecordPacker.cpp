/*
 * Converts between the store's PropValue and the CEPROPVAL layout of the record calls. On the way
 * out, the caller sizes a buffer with PackedSize and hands it to PackValues, which fills the array
 * at the front and the data area behind it. The two walk the values in the same order with the
 * same alignment, so a change to one has to be made in the other, or the writes run past the size
 * given. On the way in, UnpackValue checks one CEPROPVAL against its property and converts it.
 */
#include "pim/cedb/RecordPacker.h"

#include <cstring>

#include "pim/store/PimTime.h"
#include "platform/crt.h"

namespace pal::pim {

namespace {

bool IsFound(const PackedValue& v) { return v.def && v.value && v.value->present; }

std::size_t AlignUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

}  // namespace

std::size_t PackedSize(const std::vector<PackedValue>& values) {
    std::size_t size = values.size() * sizeof(CEPROPVAL);
    for (const PackedValue& v : values) {
        if (!IsFound(v)) continue;
        if (v.def->kind == ValueKind::Text) {
            // A blob before this text can end on an odd byte, so the offset first moves to a WCHAR
            // boundary: with two-byte WCHARs, 7 becomes 8. The added WCHAR is the terminator.
            size = AlignUp(size, alignof(WCHAR)) + (v.value->text.size() + 1) * sizeof(WCHAR);
        } else if (v.def->kind == ValueKind::Blob) {
            size += v.value->blob.size();
        }
    }
    return size;
}

void PackValues(const std::vector<PackedValue>& values, std::uint8_t* buffer) {
    auto* out = reinterpret_cast<CEPROPVAL*>(buffer);
    std::size_t data = values.size() * sizeof(CEPROPVAL);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const PackedValue& v = values[i];
        CEPROPVAL& pv = out[i];
        std::memset(&pv, 0, sizeof pv);
        pv.propid = v.id;
        if (!IsFound(v)) {
            pv.wFlags = CEDB_PROPNOTFOUND;
            continue;
        }
        const PropValue& value = *v.value;
        switch (v.def->kind) {
            case ValueKind::Int:
                switch (TypeFromPropID(v.id)) {
                    case CEVT_I2: pv.val.iVal = static_cast<SHORT>(value.number); break;
                    case CEVT_UI2: pv.val.uiVal = static_cast<USHORT>(value.number); break;
                    case CEVT_UI4: pv.val.ulVal = static_cast<ULONG>(value.number); break;
                    // Going through ULONG keeps the low 32 bits, so a stored 4294967295 comes out
                    // as -1.
                    default: pv.val.lVal = static_cast<LONG>(static_cast<ULONG>(value.number)); break;
                }
                break;
            case ValueKind::Bool: pv.val.boolVal = value.number ? TRUE : FALSE; break;
            case ValueKind::Date: pv.val.filetime = FileTimeOf(value.number); break;
            case ValueKind::Text: {
                data = AlignUp(data, alignof(WCHAR));
                auto* text = reinterpret_cast<WCHAR*>(buffer + data);
                std::memcpy(text, value.text.data(), value.text.size() * sizeof(WCHAR));
                text[value.text.size()] = 0;
                // The pointer goes into buffer itself, so it holds only while the buffer stays at
                // this address.
                pv.val.lpwstr = text;
                data += (value.text.size() + 1) * sizeof(WCHAR);
                break;
            }
            case ValueKind::Blob:
                pv.val.blob.dwCount = static_cast<DWORD>(value.blob.size());
                pv.val.blob.lpb = buffer + data;
                if (!value.blob.empty()) std::memcpy(buffer + data, value.blob.data(), value.blob.size());
                data += value.blob.size();
                break;
        }
    }
}

bool UnpackValue(const CEPROPVAL& in, const PropertyDef& def, PropValue* out) {
    bool known = false;
    const ValueKind kind = KindOfType(TypeFromPropID(in.propid), &known);
    if (!known || kind != def.kind) return false;
    switch (kind) {
        case ValueKind::Int:
            switch (TypeFromPropID(in.propid)) {
                case CEVT_I2: *out = PropValue::Number(in.val.iVal); break;
                case CEVT_UI2: *out = PropValue::Number(in.val.uiVal); break;
                case CEVT_UI4: *out = PropValue::Number(in.val.ulVal); break;
                default: *out = PropValue::Number(in.val.lVal); break;
            }
            return true;
        case ValueKind::Bool: *out = PropValue::Number(in.val.boolVal ? 1 : 0); return true;
        case ValueKind::Date: {
            // Ticks at or past NoDateTicks stand for no date and become a missing value; the call
            // still succeeds.
            const LocalTicks ticks = TicksOf(in.val.filetime);
            *out = ticks >= NoDateTicks() ? PropValue::Missing() : PropValue::Number(ticks);
            return true;
        }
        // A null pointer reads as empty text. The scan stops at kMaxBodyLength + 1 characters,
        // which bounds it while a text that is too long still measures over the limit.
        case ValueKind::Text:
            *out = PropValue::Text(in.val.lpwstr
                                       ? std::u16string(in.val.lpwstr, wcsnlen(in.val.lpwstr, kMaxBodyLength + 1))
                                       : std::u16string());
            return true;
        case ValueKind::Blob:
            // A null pointer is accepted with a zero count and gives an empty blob.
            if (in.val.blob.dwCount > kMaxBlobBytes || (in.val.blob.dwCount && !in.val.blob.lpb)) return false;
            *out = PropValue::Blob(std::vector<std::uint8_t>(in.val.blob.lpb, in.val.blob.lpb + in.val.blob.dwCount));
            return true;
    }
    return false;
}

}  // namespace pal::pim
