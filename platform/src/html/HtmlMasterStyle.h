// The control's own base style sheet, under every page's styles: the
// display and spacing of the HTML 4 elements the pages use, and the old
// presentation attributes they rely on.
#pragma once

namespace pal::html {

const char* MasterStyle();

}  // namespace pal::html
