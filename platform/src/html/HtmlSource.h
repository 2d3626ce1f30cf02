// Turns the UTF-16 page the parent adds into the UTF-8 text litehtml
// parses, made safe first: the page comes from item text and may be
// anything.
#pragma once

#include <string>
#include <string_view>

namespace pal::html {

// The page's text with the style sheet placed ahead of it. Nesting deeper
// than the layout can follow without exhausting the stack turns the page
// into plain text; a carriage return without a line feed is dropped, so a
// note's stray CR shows nothing.
std::string PreparePage(std::u16string_view page, std::u16string_view style);

// How deep the element nesting of `html` may go, estimated from its tags
// alone (end tags the parser would imply are not counted as closed).
int EstimatedNesting(std::string_view html);

}  // namespace pal::html
