// Feeds the object model's Restrict and Sort strings to their parsers: the
// first byte picks the kind of item (appointments, tasks, contacts), the
// rest is the text in UTF-8. A restriction that parses is evaluated against
// a few made-up items (every property missing, numbers, texts of each
// sort), and its named properties and time window are asked for. No device
// or store is needed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pim/store/PropertyCatalog.h"
#include "pim/store/Restriction.h"
#include "runtime/Utf.h"

namespace {

using pal::pim::PropertyDef;
using pal::pim::PropValue;

constexpr pal::pim::TableId kKinds[] = {pal::pim::TableId::Appointments, pal::pim::TableId::Tasks,
                                        pal::pim::TableId::Contacts};

// An item whose every value is made from `seed`.
PropValue ValueOf(const PropertyDef& def, int seed) {
    if (seed == 0) return PropValue::Missing();
    switch (def.kind) {
        case pal::pim::ValueKind::Text: return PropValue::Text(seed == 1 ? u"" : u"Lunch with 'Ann'");
        case pal::pim::ValueKind::Blob: return PropValue::Blob({1, 2, 3});
        default: return PropValue::Number(seed == 1 ? -1 : 46000LL * 864000000000LL + def.id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& table = pal::pim::Table(kKinds[data[0] % 3]);
    const std::u16string text = pal::FromUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    static_cast<void>(pal::pim::ParseSortProperty(text, table));
    auto restriction = pal::pim::Restriction::Parse(text, table);
    if (!restriction) return 0;
    for (int seed = 0; seed < 3; ++seed)
        restriction->Matches([seed](const PropertyDef& def) { return ValueOf(def, seed); });
    for (const PropertyDef* def : restriction->Properties())
        if (!def) __builtin_trap();
    static_cast<void>(restriction->TimeWindow());
    return 0;
}
