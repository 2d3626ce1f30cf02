/*
 * Copies the text runs, links, page height and scroll position out of the control behind a window
 * into plain structures, converting UTF-8 text to UTF-16.
 */
#include "HtmlViewLayout.h"

#include <string_view>

#include "html/HtmlViewControl.h"
#include "platform/htmlview.h"
#include "runtime/Utf.h"

namespace pal::testing {

HtmlViewLayout ReadHtmlViewLayout(HWND view) {
    HtmlViewLayout layout;
    WCHAR name[32] = {};
    GetClassNameW(view, name, 32);
    // The class is checked before the window is treated as a control; other windows give the empty
    // layout.
    if (std::u16string_view(name) != DISPLAYCLASS) return layout;
    const html::HtmlViewControl* control = html::HtmlViewControl::Of(view);
    if (!control) return layout;
    for (const html::DrawnText& run : control->Drawn())
        layout.runs.push_back(
            {FromUtf8(run.text), RECT{run.box.x, run.box.y, run.box.right(), run.box.bottom()}, run.color});
    const std::vector<RECT> boxes = control->LinkBoxes();
    const std::vector<std::string> targets = control->LinkTargets();
    // Boxes and targets are paired by index, and the shorter list sets the count.
    for (size_t i = 0; i < boxes.size() && i < targets.size(); ++i)
        layout.links.push_back({FromUtf8(targets[i]), boxes[i]});
    layout.pageHeight = control->PageHeight();
    layout.scrollTop = control->ScrollTop();
    return layout;
}

}  // namespace pal::testing
