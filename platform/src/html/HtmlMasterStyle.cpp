/*
 * Builds the base style sheet as one string: fixed rules for the elements, followed by generated
 * rules that turn a table's cellpadding attribute into padding. The string is made on first use
 * and shared by all callers after that.
 */
#include "html/HtmlMasterStyle.h"

#include <string>

namespace pal::html {

namespace {

// cellpadding pads the table's own cells, not those of tables inside them.
std::string CellPaddingRules() {
    std::string rules;
    // One rule for each value, since an attribute selector matches a value but cannot pass it on
    // into a declaration. cellpadding=3 gives its cells 3px; 17 matches no rule, so the cells keep
    // the 1px of the td rule.
    for (int pixels = 0; pixels <= kMaxCellPadding; ++pixels) {
        const std::string table = "table[cellpadding=" + std::to_string(pixels) + "]";
        // Child selectors cover rows inside a tbody and rows directly under the table.
        rules += table + " > tbody > tr > td, " + table + " > tbody > tr > th, " + table +
                 " > tr > td { padding: " + std::to_string(pixels) + "px; }\n";
    }
    return rules;
}

const char* ElementRules() {
    return R"css(
html { display: block; position: relative; }
head, meta, title, style, script, link, base { display: none; }
body { display: block; margin: 2px; }
div, p, pre, center, blockquote, form, ul, ol, dl, h1, h2, h3, h4, h5, h6 { display: block; }
p { margin-top: 1em; margin-bottom: 1em; }
h1, h2, h3, h4, h5, h6 { font-weight: bold; margin-top: 0.5em; margin-bottom: 0.5em; }
h1 { font-size: 2em; }
h2 { font-size: 1.5em; }
h3 { font-size: 1.17em; }
center { text-align: center; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
u { text-decoration: underline; }
s, strike { text-decoration: line-through; }
a:link { color: #0000ff; text-decoration: underline; }
/* Notes keep their line breaks yet stay inside the width. */
pre { white-space: pre-wrap; font-family: "Courier New"; }
br { display: block; }
li { display: list-item; }
ul, ol { margin-left: 16px; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
/* Old pages: a centred div around a table does not centre its cells. */
table { text-align: left; }
tr { display: table-row; vertical-align: inherit; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; }
hr { display: block; margin-top: 4px; margin-bottom: 4px; border-top: 1px solid #808080; }
img { display: inline-block; }
img[align=middle] { vertical-align: middle; }
img[align=left] { float: left; }
img[align=right] { float: right; }
)css";
}

}  // namespace

const std::string& MasterStyle() {
    // A function static is initialised once, on the first call, and the reference stays valid
    // until the program ends.
    static const std::string sheet = std::string(ElementRules()) + CellPaddingRules();
    return sheet;
}

}  // namespace pal::html
