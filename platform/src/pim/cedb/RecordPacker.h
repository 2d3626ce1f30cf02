// Lays record values out as the record calls hand them back: an array of
// CEPROPVAL in the order asked, followed in the same buffer by the texts
// (terminated) and blobs the values point to.
#pragma once

#include <cstddef>
#include <vector>

#include "pim/store/PropValue.h"
#include "pim/store/PropertyCatalog.h"

namespace pal::pim {

struct PackedValue {
    CEPROPID id;             // as asked
    const PropertyDef* def;  // null: the record cannot have it
    const PropValue* value;  // null or not present: CEDB_PROPNOTFOUND
};

// The bytes the values need.
std::size_t PackedSize(const std::vector<PackedValue>& values);
// Writes them into `buffer` (at least PackedSize bytes, aligned for CEPROPVAL).
void PackValues(const std::vector<PackedValue>& values, std::uint8_t* buffer);

// The value a CEPROPVAL carries, as the property's kind wants it; false when
// the value's type does not fit the property.
bool UnpackValue(const CEPROPVAL& in, const PropertyDef& def, PropValue* out);

}  // namespace pal::pim
