/*
 * Rewrites span values before the base cell stores them and passes other attributes on unchanged.
 */
#include "html/SpanLimitedCell.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace pal::html {

void SpanLimitedCell::set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* value) {
    if (name && value &&
        (litehtml::t_strcasecmp(name, "colspan") == 0 || litehtml::t_strcasecmp(name, "rowspan") == 0)) {
        // "0" or "x" becomes 1 and "300" becomes 256.
        const long span = std::clamp(std::strtol(value, nullptr, 10), 1L, static_cast<long>(kMaxSpan));
        el_td::set_attr(name, std::to_string(span).c_str());
        return;
    }
    el_td::set_attr(name, value);
}

}  // namespace pal::html
