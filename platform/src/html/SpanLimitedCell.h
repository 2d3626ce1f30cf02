// A table cell whose colspan and rowspan stay within what a page can
// sensibly use: litehtml makes room for every spanned row and column at
// once, so a hostile "colspan=999999999" would exhaust memory.
#pragma once

#include <litehtml.h>
#include <litehtml/el_td.h>

namespace pal::html {

class SpanLimitedCell final : public litehtml::el_td {
public:
    static constexpr int kMaxSpan = 256;

    explicit SpanLimitedCell(const std::shared_ptr<litehtml::document>& doc) : el_td(doc) {}
    void set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* value) override;
};

}  // namespace pal::html
