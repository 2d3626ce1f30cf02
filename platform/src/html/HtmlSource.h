// Turns the UTF-16 page the parent adds into the UTF-8 text litehtml
// parses, made safe first: the page comes from item text and may be
// anything.
#pragma once

#include <string>
#include <string_view>

namespace pal::html {

// The page's text with the style sheet placed ahead of it. Nesting deeper
// than the layout can follow without exhausting the stack or its time turns
// the page into plain text; a carriage return without a line feed is dropped, so a
// note's stray CR shows nothing.
std::string PreparePage(std::u16string_view page, std::u16string_view style);
// The page's text shown as plain text, the style sheet ahead of it: what a
// page too deeply nested to lay out becomes.
std::string PlainTextPage(std::u16string_view page, std::u16string_view style);

// Deeper than any page the program writes, and far shallower than the
// depth at which litehtml's recursive layout runs out of stack.
constexpr int kMaxNesting = 400;
// litehtml lays each table's cells out several times over, so nested tables
// cost a multiple at each level: deeper than this they would hold the view
// for seconds and more. The pages nest two deep.
constexpr int kMaxTableNesting = 8;

// How deep the element nesting of `html` may go, estimated from its tags
// alone: end tags the parser would imply are not counted as closed, and an
// end tag closes only an element still open.
int EstimatedNesting(std::string_view html);
// How deep tables may nest in `html`, estimated the same way.
int EstimatedTableNesting(std::string_view html);

}  // namespace pal::html
