/*
 * Turns the old attributes into border properties first, then leaves the rest to the base class.
 */
#include "html/RuleElement.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace pal::html {

void RuleElement::parse_attributes() {
    if (const litehtml::tchar_t* size = get_attr("size")) {
        // Text without a leading number reads as 0, so "abc" and "-5" both give 1px, while "500"
        // gives 100px.
        const long pixels = std::clamp(std::strtol(size, nullptr, 10), 1L, static_cast<long>(kMaxSize));
        const std::string width = std::to_string(pixels) + "px";
        m_style.add_property("border-top-width", width.c_str(), nullptr, false, this);
        m_style.add_property("border-top-style", "solid", nullptr, false, this);
    }
    if (const litehtml::tchar_t* color = get_attr("color"))
        m_style.add_property("border-top-color", color, nullptr, false, this);
    html_tag::parse_attributes();
}

}  // namespace pal::html
