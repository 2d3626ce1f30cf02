// One property value of a record or item, as the store hands it between its
// faces. Its type is the property's (PropertyDef::kind): numbers, booleans
// and dates (local ticks) are in `number`, texts in `text`, blobs in `blob`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pal::pim {

struct PropValue {
    bool present = false;
    std::int64_t number = 0;
    std::u16string text;
    std::vector<std::uint8_t> blob;

    static PropValue Missing() { return PropValue(); }
    static PropValue Number(std::int64_t value) {
        PropValue v;
        v.present = true;
        v.number = value;
        return v;
    }
    static PropValue Text(std::u16string value) {
        PropValue v;
        v.present = !value.empty();
        v.text = std::move(value);
        return v;
    }
    static PropValue Blob(std::vector<std::uint8_t> value) {
        PropValue v;
        v.present = true;
        v.blob = std::move(value);
        return v;
    }
    bool operator==(const PropValue&) const = default;
};

// The stream form of a text body (see PIM_BODY_TEXT_STREAM_OVERHEAD in
// cedb.h), and the text of a stream in that form.
std::vector<std::uint8_t> BodyStreamOfText(const std::u16string& text);
bool TextOfBodyStream(const std::vector<std::uint8_t>& stream, std::u16string* text);

}  // namespace pal::pim
