/*
 * Takes a mailto address apart into recipients, subject and body, and refuses it whole at the
 * first broken part. ParseMailtoUrl converts the address to UTF-8, drops the scheme and the
 * fragment, and cuts the rest at the first '?' into a path and a query. Each piece is split off
 * first and percent-decoded after that, then checked according to where it will be used.
 * AddRecipients serves the path as well as the "to" and "cc" fields, so their addresses pass the
 * same test.
 */
#include "mail/MailtoUrl.h"

#include <optional>

#include "runtime/Utf.h"

namespace pal::mail {

namespace {

constexpr std::string_view kScheme = "mailto:";
// Limits that keep a hostile address from making a huge message.
constexpr size_t kMaxRecipients = 100;
constexpr size_t kMaxAddressLength = 254;  // RFC 5321's path limit, less its brackets
constexpr size_t kMaxSubjectLength = 998;  // one header line's limit (RFC 5322, 2.1.1)

// Folds ASCII letters only, so the result does not depend on the C locale as that of tolower
// would.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// RFC 6068 keeps '+' as itself: only %XX escapes are decoded.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the '%'. "%4" is refused (0 + 2 >= 2), while "%41" passes and
        // gives 4 * 16 + 1 = 65, 'A'.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Tested on the whole decoded text, because one character may be spread over several escapes,
    // as in "%C3%A9".
    if (!IsValidUtf8(out)) return std::nullopt;
    return out;
}

bool HasControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// One plain address. Characters that would end it, start another address, a
// display name, a comment or a group (",;<>()\"[]:\\" and blanks) and any
// non-ASCII byte are refused rather than quoted.
bool IsPlainAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxAddressLength) return false;
    const size_t at = address.find('@');
    // Both sides of the '@' must be non-empty: "@b" fails with at == 0, "a@" with at + 1 == 2, its
    // size.
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    for (unsigned char c : address) {
        if (c <= 0x20 || c >= 0x7F) return false;
        if (std::string_view(",;<>()\"[]:\\").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

// A list of addresses separated by commas; blanks around each are dropped.
bool AddRecipients(std::string_view list, std::vector<std::string>& into) {
    size_t start = 0;
    // The last piece has no comma, so start ends one past the size. "a@b,c@d" (size 7) gives
    // starts 0 and 4, then 8 stops the loop. An empty list makes one pass with an empty piece and
    // succeeds.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view one = list.substr(start, comma - start);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty()) {
            // The count is that of the target list, so the path and all "to" fields share one
            // limit and "cc" has its own. On failure the addresses added so far stay in the list;
            // the caller drops the whole result.
            if (!IsPlainAddress(one) || into.size() >= kMaxRecipients) return false;
            into.emplace_back(one);
        }
        start = comma + 1;
    }
    return true;
}

}  // namespace

Result<MailtoFields> ParseMailtoUrl(std::u16string_view address) {
    const Status refused = Status::Error(ERROR_INVALID_PARAMETER);
    const std::string url = ToUtf8(address);
    if (url.size() < kScheme.size() || !EqualsFolded(std::string_view(url).substr(0, kScheme.size()), kScheme))
        return refused;
    std::string_view rest = std::string_view(url).substr(kScheme.size());
    // A fragment is no part of the message.
    rest = rest.substr(0, rest.find('#'));
    const size_t question = rest.find('?');
    MailtoFields fields;

    // An empty path is accepted here, since the recipients may come from the query alone, as in
    // "mailto:?to=a@b".
    auto path = PercentDecode(rest.substr(0, question));
    if (!path || HasControlCharacter(*path) || !AddRecipients(*path, fields.to)) return refused;

    if (question != std::string_view::npos) {
        std::string_view query = rest.substr(question + 1);
        size_t start = 0;
        while (start <= query.size()) {
            size_t amp = query.find('&', start);
            if (amp == std::string_view::npos) amp = query.size();
            std::string_view pair = query.substr(start, amp - start);
            start = amp + 1;
            if (pair.empty()) continue;
            const size_t equals = pair.find('=');
            // Decoded only after the split at '&' and '=', so "%26" or "%3D" inside a value stays
            // text and does not start another field.
            auto name = PercentDecode(pair.substr(0, equals));
            auto value = PercentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
            // This comes before the name is looked at: a broken escape refuses the address even in
            // a field that would be ignored.
            if (!name || !value) return refused;
            if (EqualsFolded(*name, "body")) {
                // The body goes below the header, so its line ends are allowed. A repeated body or
                // subject replaces the earlier one, whereas repeated "to" and "cc" fields add up.
                fields.body = *value;
                continue;
            }
            const bool isTo = EqualsFolded(*name, "to");
            const bool isCc = EqualsFolded(*name, "cc");
            const bool isSubject = EqualsFolded(*name, "subject");
            if (!isTo && !isCc && !isSubject) continue;
            // CR and LF would end the header line: refused, never passed on.
            if (HasControlCharacter(*value)) return refused;
            if (isSubject) {
                if (value->size() > kMaxSubjectLength) return refused;
                fields.subject = *value;
            } else if (!AddRecipients(*value, isTo ? fields.to : fields.cc)) {
                return refused;
            }
        }
    }
    if (fields.to.empty() && fields.cc.empty()) return refused;
    return fields;
}

}  // namespace pal::mail
