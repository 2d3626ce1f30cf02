// The control's own base style sheet, under every page's styles: the
// display and spacing of the HTML 4 elements the pages use, and the old
// presentation attributes they rely on.
#pragma once

#include <string>

namespace pal::html {

// Pages pad cells by up to this many pixels through cellpadding.
constexpr int kMaxCellPadding = 16;

const std::string& MasterStyle();

}  // namespace pal::html
