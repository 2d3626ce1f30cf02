// IItem::GetProps' buffer rules, and the conversions between the typed
// properties' automation values and the store's values.
#pragma once

#include <functional>

#include "pim/store/PropValue.h"
#include "pim/store/PropertyCatalog.h"
#include "pim/store/StoreStatus.h"
#include "platform/poom.h"

namespace pal::pim {

// Packs the values of `ids` (read with `read`, which gives Missing for a
// property the item lacks) into the caller's buffer, or a buffer allocated
// or grown on `heap` with CEDB_ALLOWREALLOC; a null or small buffer without
// it is HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) with the size needed.
HRESULT FillPropsBuffer(const TableDef* table, const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values,
                        ULONG* size, HANDLE heap, const std::function<PropValue(const PropertyDef&)>& read,
                        const std::function<PropValue(CEPROPID)>& readOther = {});

// A text property as a BSTR: its text, or an empty text.
HRESULT TextOut(const PropValue& value, BSTR* out);
// A date property as an OLE date (DATE_NONE, 949998.0, for none).
HRESULT DateOut(const PropValue& value, DATE* out);
// An OLE date as a store value: none for DATE_NONE and later, E_INVALIDARG
// for a date the store cannot keep.
HRESULT DateIn(DATE date, PropValue* out);
PropValue TextIn(BSTR text);

// The HRESULT of a store failure.
inline HRESULT ToHresult(Status s) { return s.hresult(); }

}  // namespace pal::pim
