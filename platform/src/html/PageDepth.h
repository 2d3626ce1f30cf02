// How deep a parsed page nests, measured on litehtml's tree: the parser
// keeps or drops end tags by rules that the estimate from the text
// (HtmlSource.h) follows only roughly.
#pragma once

#include <litehtml.h>

#include "html/HtmlSource.h"

namespace pal::html {

// Whether the tree under `root` nests elements deeper than `maxDepth` or
// tables deeper than kMaxTableNesting. Walks without recursion.
bool NestsTooDeep(const litehtml::element::ptr& root, int maxDepth);

}  // namespace pal::html
