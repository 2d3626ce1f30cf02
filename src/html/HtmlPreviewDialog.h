// CHtmlPreviewDialog: the preview pages' shared part. For now it holds the
// text linker, which turns plain item text into page HTML: "&", "<" and ">"
// escaped, line ends as breaks, and web addresses, e-mail addresses and
// phone numbers as links whose targets are only http(s), mailto or tel.
//
// Every operation works on its own text and its own list of linked spans, so
// the views' loader and painter threads may ask TextHasLinks while the UI
// thread builds a page: nothing is shared and nothing is locked.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Whether phone numbers are linked: only a device that can place calls does.
enum class PhoneLinks { No, Yes };

class CHtmlPreviewDialog {
public:
    // The kinds of links found, as bits.
    static constexpr int kWebLinks = 1;
    static constexpr int kEmailLinks = 2;
    static constexpr int kPhoneLinks = 4;

    // Each line end, CR LF or LF, becomes "<br />"; a lone CR stays.
    static BOOL NewlinesToBreaks(std::u16string& text);

    // The recognisers run over escaped text. With `rewrite` TRUE each match is
    // wrapped in a link; with FALSE the text stays as it is and `found` is set
    // at the first match. FALSE only when a failure was caught.
    class LinkedSpans;
    static BOOL LinkUrls(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans);
    static BOOL LinkEmailAddresses(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans);
    static BOOL LinkPhoneNumbers(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans);

    // The whole conversion in place; `kinds` (optional) gets the link kinds
    // made. FALSE for an empty text.
    static BOOL TextToHtml(std::u16string& text, int* kinds, PhoneLinks phones);
    // Which kinds of links the text would get, without changing it.
    static BOOL TextHasLinks(const WCHAR* text, int* kinds, PhoneLinks phones);
};

// The characters of one run's text that already belong to a web or e-mail
// link, markup included, as inclusive position pairs. A phone number inside
// one of them is not linked again.
class CHtmlPreviewDialog::LinkedSpans {
public:
    struct Span {
        size_t first;
        size_t last;  // inclusive
    };

    void Add(size_t first, size_t last) { spans.push_back({first, last}); }
    // After `growth` characters were inserted for the token at `tokenFirst`,
    // the spans at or after it move with the text.
    void Shift(size_t tokenFirst, size_t growth);
    bool Covers(size_t first, size_t last) const;
    size_t Count() const { return spans.size(); }

private:
    std::vector<Span> spans;
};
