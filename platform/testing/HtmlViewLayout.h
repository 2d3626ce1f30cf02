// What an HTML display control ("DISPLAYCLASS") laid out and painted last,
// for tests that see only the layer's public headers: the text runs of its
// last paint, its links and how far it is scrolled. Boxes are in page
// coordinates (client coordinates plus the scroll position).
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/user.h"

namespace pal::testing {

struct HtmlTextRun {
    std::u16string text;  // one word or space as laid out; a long word may come a character at a time
    RECT box;
    COLORREF color;
};

struct HtmlLink {
    std::u16string target;  // the href as written, entities decoded
    RECT box;               // what its text covers
};

struct HtmlViewLayout {
    std::vector<HtmlTextRun> runs;  // in drawing order
    std::vector<HtmlLink> links;    // in document order
    int pageHeight = 0;
    int scrollTop = 0;
};

// The layout of `view`, a window of the class; empty for any other window.
HtmlViewLayout ReadHtmlViewLayout(HWND view);

}  // namespace pal::testing
