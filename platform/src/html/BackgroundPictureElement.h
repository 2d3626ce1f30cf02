// body and table with the old background attribute: the picture is set in
// code through the container, as its path cannot be written as CSS.
#pragma once

#include <litehtml.h>
#include <litehtml/el_body.h>
#include <litehtml/el_table.h>

#include <string>

#include "html/HtmlContainer.h"

namespace pal::html {

template <class Base>
class BackgroundPictureElement final : public Base {
public:
    BackgroundPictureElement(const std::shared_ptr<litehtml::document>& doc, HtmlContainer& container)
        : Base(doc), container_(container) {}

    void parse_attributes() override {
        const litehtml::tchar_t* picture = this->get_attr("background");
        if (picture && *picture) {
            const std::string url = "url(" + container_.AliasFor(picture) + ")";
            this->m_style.add_property("background-image", url.c_str(), nullptr, false, this);
        }
        Base::parse_attributes();
    }

private:
    HtmlContainer& container_;
};

}  // namespace pal::html
