// Feeds the preview pages' text linker an item's text (a subject, a
// location, notes), the input as UTF-16 text. The text is made page HTML
// with and without phone links and asked which links it would get. What the
// linker adds must be links alone: with each link's markup taken away the
// page is the escaped text with its line ends as breaks; every link is
// whole, none inside another, and its target is only http(s), mailto or tel,
// without a quote that would end the attribute.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "html/HtmlPreviewDialog.h"

namespace {

constexpr std::u16string_view kOpen = u"<a href=\"";
constexpr std::u16string_view kClose = u"</a>";

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::u16string Escaped(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
    return out;
}

// The page without its links' markup; fails on a link that is not whole,
// one inside another or one with another target.
std::u16string WithoutLinks(std::u16string_view page) {
    std::u16string text;
    bool inLink = false;
    size_t at = 0;
    while (at < page.size()) {
        const std::u16string_view rest = page.substr(at);
        if (StartsWith(rest, kOpen)) {
            if (inLink) fuzz::Fail();
            const size_t targetEnd = rest.find(u"\">", kOpen.size());
            if (targetEnd == std::u16string_view::npos) fuzz::Fail();
            const std::u16string_view target = rest.substr(kOpen.size(), targetEnd - kOpen.size());
            if (!StartsWith(target, u"http://") && !StartsWith(target, u"https://") &&
                !StartsWith(target, u"mailto:") && !StartsWith(target, u"tel:"))
                fuzz::Fail();
            if (target.find_first_of(u"\"<>") != std::u16string_view::npos) fuzz::Fail();
            inLink = true;
            at += targetEnd + 2;
        } else if (StartsWith(rest, kClose)) {
            if (!inLink) fuzz::Fail();
            inLink = false;
            at += kClose.size();
        } else {
            text += page[at++];
        }
    }
    if (inLink) fuzz::Fail();
    return text;
}

void ExpectOnlyLinksAdded(const std::u16string& item, PhoneLinks phones) {
    std::u16string page = item;
    int kinds = 0;
    if (!CHtmlPreviewDialog::TextToHtml(page, &kinds, phones)) {
        if (!item.empty()) fuzz::Fail();
        return;
    }
    std::u16string expected = Escaped(item);
    CHtmlPreviewDialog::NewlinesToBreaks(expected);
    if (WithoutLinks(page) != expected) fuzz::Fail();
    int wouldGet = 0;
    CHtmlPreviewDialog::TextHasLinks(item.c_str(), &wouldGet, phones);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string item = fuzz::Terminated(fuzz::Utf16Text(data, size));
    ExpectOnlyLinksAdded(item, PhoneLinks::Yes);
    ExpectOnlyLinksAdded(item, PhoneLinks::No);
    return 0;
}
