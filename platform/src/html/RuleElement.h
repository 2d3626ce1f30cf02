// <hr> with the old size and color attributes: the rule is a top border of
// that many pixels in that colour.
#pragma once

#include <litehtml.h>

namespace pal::html {

class RuleElement final : public litehtml::html_tag {
public:
    static constexpr int kMaxSize = 100;

    explicit RuleElement(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc) {}
    void parse_attributes() override;
};

}  // namespace pal::html
