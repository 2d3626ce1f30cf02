// The text linker of CHtmlPreviewDialog. Positions are indexes into the text
// as it stands at that moment: escaped, and growing with every link made.
#include <new>
#include <string_view>

#include "html/HtmlPreviewDialog.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "utilities/LogFile.h"

namespace {

constexpr std::u16string_view kWebChars =
    u":&?.#*+/0123456789=@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopqrstuvwxyz|~";
constexpr std::u16string_view kEmailChars =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-=+_^&.~*'?/@{}~";
constexpr std::u16string_view kPhoneStartChars = u"0123456789+(";
constexpr std::u16string_view kPhoneRunChars = u"0123456789-.+() ";
constexpr std::u16string_view kPhoneTrimChars = u"-.+( ";
constexpr std::u16string_view kRunBreaker = u"  ";
constexpr std::u16string_view kBreak = u"<br />";

constexpr std::u16string_view kAmp = u"&amp;";
constexpr std::u16string_view kLt = u"&lt;";
constexpr std::u16string_view kGt = u"&gt;";

constexpr size_t kNone = std::u16string_view::npos;

void LogCaught(DWORD code, int line) {
    LogException(code, u"%s\tFile:%S Line %d", u"Exception thrown.", __FILE__, line);
}

bool InSet(std::u16string_view set, WCHAR c) { return set.find(c) != kNone; }

bool IsLetter(WCHAR c) { return iswupper(c) || iswlower(c) || iswalpha(c); }

bool StartsAt(std::u16string_view text, size_t at, std::u16string_view what) {
    return text.size() - at >= what.size() && text.substr(at, what.size()) == what;
}

bool EndsBefore(std::u16string_view text, size_t end, std::u16string_view what) {
    return end >= what.size() && text.substr(end - what.size(), what.size()) == what;
}

// One character of the item's text as the escaped text holds it: "&amp;" is
// one "&", "&lt;" and "&gt;" one character that belongs to no set.
struct Unit {
    size_t length;
    bool member;
};

Unit UnitAt(std::u16string_view text, size_t at, std::u16string_view set) {
    if (StartsAt(text, at, kAmp)) return {kAmp.size(), InSet(set, u'&')};
    if (StartsAt(text, at, kLt) || StartsAt(text, at, kGt)) return {kLt.size(), false};
    return {1, InSet(set, text[at])};
}

Unit UnitBefore(std::u16string_view text, size_t end, std::u16string_view set) {
    if (EndsBefore(text, end, kAmp)) return {kAmp.size(), InSet(set, u'&')};
    if (EndsBefore(text, end, kLt) || EndsBefore(text, end, kGt)) return {kLt.size(), false};
    return {1, InSet(set, text[end - 1])};
}

// The last position of the run of `set` that starts at `from`.
size_t RunEnd(std::u16string_view text, size_t from, std::u16string_view set) {
    size_t at = from;
    while (at < text.size()) {
        const Unit unit = UnitAt(text, at, set);
        if (!unit.member) break;
        at += unit.length;
    }
    return at == from ? from : at - 1;
}

// The first position of the run of `set` that ends just before `end`.
size_t RunStart(std::u16string_view text, size_t end, std::u16string_view set) {
    size_t at = end;
    while (at > 0) {
        const Unit unit = UnitBefore(text, at, set);
        if (!unit.member) break;
        at -= unit.length;
    }
    return at;
}

bool AllLetters(std::u16string_view text, size_t first, size_t end) {
    for (size_t at = first; at < end; ++at) {
        if (!IsLetter(text[at])) return false;
    }
    return true;
}

// Replaces the token first..last by `prefix` target "\">" token "</a>", the
// target being the token itself unless given; returns the growth.
size_t WrapToken(std::u16string& text, size_t first, size_t last, std::u16string_view prefix,
                 std::u16string_view target = {}) {
    const std::u16string token = text.substr(first, last - first + 1);
    if (target.empty()) target = token;
    std::u16string link;
    link.reserve(prefix.size() + target.size() + token.size() + 6);
    link.append(prefix).append(target).append(u"\">").append(token).append(u"</a>");
    text.replace(first, token.size(), link);
    return link.size() - token.size();
}

// Whether a link made is kept among the linked spans: web and e-mail links
// are, so that no phone number is found inside them.
enum class RecordSpan { No, Yes };

// Wraps the token first..last in a link (WrapToken) and moves the spans after
// it along with the text; `last` becomes the link's last position.
void LinkToken(std::u16string& text, size_t first, size_t& last, std::u16string_view prefix, std::u16string_view target,
               CHtmlPreviewDialog::LinkedSpans& spans, RecordSpan record) {
    const size_t growth = WrapToken(text, first, last, prefix, target);
    spans.Shift(first, growth);
    if (record == RecordSpan::Yes) spans.Add(first, last + growth);
    last += growth;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (size_t at = 0; at < lowerPrefix.size(); ++at) {
        char16_t c = text[at];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != lowerPrefix[at]) return false;
    }
    return true;
}

// A web link's target: the scheme as the launcher knows it (lower case), and
// "http://" in front of an address written without one ("httpbin.org" too).
std::u16string WebTarget(std::u16string_view token) {
    for (std::u16string_view scheme : {std::u16string_view(u"http://"), std::u16string_view(u"https://")}) {
        if (StartsWithNoCase(token, scheme)) return std::u16string(scheme).append(token.substr(scheme.size()));
    }
    return std::u16string(u"http://").append(token);
}

}  // namespace

void CHtmlPreviewDialog::LinkedSpans::Shift(size_t tokenFirst, size_t growth) {
    for (Span& span : spans) {
        if (span.first >= tokenFirst) {
            span.first += growth;
            span.last += growth;
        }
    }
}

bool CHtmlPreviewDialog::LinkedSpans::Covers(size_t first, size_t last) const {
    for (const Span& span : spans) {
        if (span.first <= first && span.last >= last) return true;
    }
    return false;
}

BOOL CHtmlPreviewDialog::NewlinesToBreaks(std::u16string& text) {
    try {
        std::u16string out;
        out.reserve(text.size());
        for (size_t at = 0; at < text.size(); ++at) {
            if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
                out.append(kBreak);
                ++at;
            } else if (text[at] == u'\n') {
                out.append(kBreak);
            } else {
                out.push_back(text[at]);
            }
        }
        text.swap(out);
        return TRUE;
    } catch (const std::bad_alloc&) {
        LogCaught(ERROR_OUTOFMEMORY, __LINE__);
        return FALSE;
    }
}

BOOL CHtmlPreviewDialog::LinkUrls(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans) {
    if (found) *found = false;
    try {
        size_t p = 0;
        while (p < text.size()) {
            const size_t d = text.find(u'.', p);
            if (d == kNone) break;
            size_t e = RunEnd(text, d, kWebChars);
            const size_t k = text.rfind(u'.', e);
            // Only the run is searched, so a long text is not read again for every dot.
            const size_t slash = std::u16string_view(text).substr(k + 1, e - k).find(u'/');
            const size_t t = slash != kNone ? k + 1 + slash : e;
            // Without a "/" the top-level part's last character is not looked at:
            // the check stops before t either way.
            if (t - k >= 2 && AllLetters(text, k + 1, t)) {
                const size_t s = RunStart(text, d, kWebChars);
                const std::u16string_view token = std::u16string_view(text).substr(s, e - s + 1);
                // A token with "@" is left to the e-mail recogniser.
                if (token.find(u'@') == kNone) {
                    if (!rewrite) {
                        if (found) *found = true;
                        return TRUE;
                    }
                    if (found) *found = true;
                    LinkToken(text, s, e, u"<a href=\"", WebTarget(token), spans, RecordSpan::Yes);
                }
            }
            p = e + 1;
        }
        return TRUE;
    } catch (const std::bad_alloc&) {
        LogCaught(ERROR_OUTOFMEMORY, __LINE__);
        return FALSE;
    }
}

BOOL CHtmlPreviewDialog::LinkEmailAddresses(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans) {
    if (found) *found = false;
    try {
        size_t p = 0;
        while (p < text.size()) {
            const size_t a = text.find(u'@', p);
            if (a == kNone) break;
            const size_t d = text.find(u'.', a + 1);
            if (d == kNone) break;
            size_t e = RunEnd(text, d, kEmailChars);
            const size_t k = text.rfind(u'.', e);
            const size_t s = RunStart(text, a, kEmailChars);
            // The host part between "@" and its first dot must be address
            // characters too: a blank or a quote there would end up inside the
            // link's target.
            const bool hostIsOneRun = RunEnd(text, a, kEmailChars) >= d;
            if (e - k >= 2 && AllLetters(text, k + 1, e) && s < a && hostIsOneRun) {
                if (found) *found = true;
                if (!rewrite) return TRUE;
                LinkToken(text, s, e, u"<a href=\"mailto:", {}, spans, RecordSpan::Yes);
            }
            p = e + 1;
        }
        return TRUE;
    } catch (const std::bad_alloc&) {
        LogCaught(ERROR_OUTOFMEMORY, __LINE__);
        return FALSE;
    }
}

BOOL CHtmlPreviewDialog::LinkPhoneNumbers(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans) {
    if (found) *found = false;
    try {
        size_t p = 0;
        while (p < text.size()) {
            const size_t b = text.find_first_of(kPhoneStartChars, p);
            if (b == kNone) break;
            size_t e = RunEnd(text, b, kPhoneRunChars);
            const size_t breaker = std::u16string_view(text).substr(b, e - b + 1).find(kRunBreaker);
            if (breaker != kNone && b + breaker < e) e = b + breaker;
            if (e - b + 1 < 6) {
                p = e + 1;
                continue;
            }
            while (e > b && InSet(kPhoneTrimChars, text[e])) --e;
            size_t digits = 0;
            for (size_t at = b; at <= e; ++at) {
                if (iswdigit(text[at])) ++digits;
            }
            const size_t length = e - b + 1;
            // The share is worked out in single precision, so exactly three
            // fifths (6 digits in 10 characters) still passes.
            const float share = static_cast<float>(digits) / static_cast<float>(length);
            if (digits >= 6 && static_cast<double>(share) > 0.6 && !spans.Covers(b, e)) {
                if (found) *found = true;
                if (!rewrite) return TRUE;
                LinkToken(text, b, e, u"<a href=\"tel:", {}, spans, RecordSpan::No);
            }
            p = e + 1;
        }
        return TRUE;
    } catch (const std::bad_alloc&) {
        LogCaught(ERROR_OUTOFMEMORY, __LINE__);
        return FALSE;
    }
}

namespace {

void Escape(std::u16string& text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (const WCHAR c : text) {
        switch (c) {
            case u'&': out.append(kAmp); break;
            case u'<': out.append(kLt); break;
            case u'>': out.append(kGt); break;
            default: out.push_back(c);
        }
    }
    text.swap(out);
}

}  // namespace

BOOL CHtmlPreviewDialog::TextToHtml(std::u16string& text, int* kinds, PhoneLinks phones) {
    if (kinds) *kinds = 0;
    if (text.empty()) return FALSE;
    try {
        LinkedSpans spans;
        Escape(text);
        if (!NewlinesToBreaks(text)) return FALSE;
        bool web = false;
        bool email = false;
        bool phone = false;
        LinkUrls(text, TRUE, &web, spans);
        LinkEmailAddresses(text, TRUE, &email, spans);
        if (phones == PhoneLinks::Yes) LinkPhoneNumbers(text, TRUE, &phone, spans);
        if (kinds) *kinds = (web ? kWebLinks : 0) | (email ? kEmailLinks : 0) | (phone ? kPhoneLinks : 0);
        return TRUE;
    } catch (const std::bad_alloc&) {
        LogCaught(ERROR_OUTOFMEMORY, __LINE__);
        return FALSE;
    }
}

BOOL CHtmlPreviewDialog::TextHasLinks(const WCHAR* text, int* kinds, PhoneLinks phones) {
    if (!text || !kinds) return FALSE;
    *kinds = 0;
    std::u16string copy(text);
    if (copy.empty()) return TRUE;
    LinkedSpans spans;
    bool ok = NewlinesToBreaks(copy);
    bool web = false;
    bool email = false;
    bool phone = false;
    ok = LinkUrls(copy, FALSE, &web, spans) && ok;
    ok = LinkEmailAddresses(copy, FALSE, &email, spans) && ok;
    if (phones == PhoneLinks::Yes) ok = LinkPhoneNumbers(copy, FALSE, &phone, spans) && ok;
    *kinds = (web ? kWebLinks : 0) | (email ? kEmailLinks : 0) | (phone ? kPhoneLinks : 0);
    return ok ? TRUE : FALSE;
}
