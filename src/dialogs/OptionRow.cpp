/*
 * Builds a row by storing the caller's values as given and making private copies of its two texts,
 * so the caller's text buffers need not outlive the constructor; the option stays a borrowed
 * pointer.
 */
#include "dialogs/OptionRow.h"

#include <algorithm>

namespace {

// A private copy of a caller's text; null stays null.
std::unique_ptr<WCHAR[]> CopyText(const WCHAR* text) {
    if (text == nullptr) return nullptr;
    const WCHAR* end = text;
    while (*end != 0) ++end;
    const size_t length = static_cast<size_t>(end - text);
    // The extra unit holds the terminating zero, which the copy below includes: a text of 3 units
    // takes 4.
    auto copy = std::make_unique<WCHAR[]>(length + 1);
    std::copy(text, end + 1, copy.get());
    return copy;
}

}  // namespace

COptionRow::COptionRow(OptionRowKind rowKind, COption* rowOption, UINT id, const WCHAR* labelText, const WCHAR* second,
                       BOOL withChevron, int caller, BOOL isHeading, BOOL description, int secondCaller)
    : callerValue(caller),
      chevron(withChevron),
      rowId(id),
      kind(rowKind),
      option(rowOption),
      heading(isHeading),
      showDescription(description),
      secondCallerValue(secondCaller),
      label(CopyText(labelText)),
      secondText(CopyText(second)) {}
