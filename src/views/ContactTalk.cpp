/*
 * Decides what one contact entry leads to and carries it out. TalkToContact has ChooseTalkAction
 * sort the entry by its property id, its value and the two settings, then dials, opens a mail
 * link, opens a web page or shows the card. MailtoAddress builds the link for the mail case, and
 * its empty result ends that case with FALSE before anything is launched. No state is kept between
 * calls.
 */
#include "views/ContactTalk.h"

#include <string>

#include "platform/crt.h"
#include "platform/phone.h"
#include "utilities/PhoneCall.h"
#include "utilities/UrlLaunch.h"
#include "views/ViewItems.h"

namespace {

// Counted in UTF-16 units before encoding; the link can be longer, since one unit may become nine
// characters, as a lone surrogate does with %EF%BF%BD.
constexpr size_t kMaxMailAddress = 256;

// Only the three e-mail fields are mail addresses; instant-messaging and
// MMS addresses are not.
BOOL IsMailProperty(CEPROPID id) { return id == 0x0090001F || id == 0x0091001F || id == 0x0092001F; }

// Only ASCII letters and digits pass, so an accented letter is encoded, and so are '&', '=', '?',
// ',' and '%', which have a meaning inside a link.
bool Unreserved(WCHAR c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           c == u'_' || c == u'~' || c == u'@';
}

// High half first: the comma, 0x2C, becomes %2C.
void AppendEncoded(std::u16string& out, unsigned char byte) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    out += u'%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

}  // namespace

TalkAction ChooseTalkAction(CEPROPID id, const WCHAR* value, BOOL oneTouchDial, BOOL hasPhone) {
    // Tested before the value, so that a contact without any entry still gets its card when
    // dialling is off or there is no phone.
    if (!oneTouchDial || !hasPhone) return TalkAction::Card;
    if (!value || !*value || id == 0) return TalkAction::Nothing;
    if (COutlookMobileContact::IsPhoneProperty(id)) return TalkAction::Dial;
    if (IsMailProperty(id)) return TalkAction::Mail;
    if (COutlookMobileContact::IsWebProperty(id)) return TalkAction::Web;
    return TalkAction::Card;
}

CeString MailtoAddress(const WCHAR* address) {
    if (!address || !*address || wcslen(address) > kMaxMailAddress) return CeString();
    std::u16string out = u"mailto:?to=";
    for (const WCHAR* p = address; *p; ++p) {
        const WCHAR c = *p;
        if (Unreserved(c)) {
            out += c;
            continue;
        }
        // UTF-8 bytes, each percent-encoded (a lone surrogate becomes U+FFFD).
        char32_t code = c;
        // At the last character p[1] is the terminating zero, which fails the range test, so a
        // high surrogate there is taken as a lone one.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of p keeps the
            // low half from being encoded again as a lone surrogate.
            code = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            AppendEncoded(out, static_cast<unsigned char>(code));
        } else if (code < 0x800) {
            // Two bytes: 0xE9 gives C3 A9, written %C3%A9.
            AppendEncoded(out, static_cast<unsigned char>(0xC0 | (code >> 6)));
            AppendEncoded(out, static_cast<unsigned char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            AppendEncoded(out, static_cast<unsigned char>(0xE0 | (code >> 12)));
            AppendEncoded(out, static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
            AppendEncoded(out, static_cast<unsigned char>(0x80 | (code & 0x3F)));
        } else {
            // Four bytes: 0x1F600 gives F0 9F 98 80.
            AppendEncoded(out, static_cast<unsigned char>(0xF0 | (code >> 18)));
            AppendEncoded(out, static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F)));
            AppendEncoded(out, static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
            AppendEncoded(out, static_cast<unsigned char>(0x80 | (code & 0x3F)));
        }
    }
    return CeString(out.c_str());
}

BOOL TalkToContact(HWND owner, CEOID oid, CEPROPID id, const WCHAR* value, const WCHAR* name, BOOL oneTouchDial,
                   BOOL hasPhone) {
    switch (ChooseTalkAction(id, value, oneTouchDial, hasPhone)) {
        case TalkAction::Nothing: return FALSE;
        case TalkAction::Dial: {
            PHONEMAKECALLINFO call{};
            call.cbSize = sizeof call;
            call.dwFlags = PMCF_DEFAULT;
            call.pszDestAddress = value;
            call.pszCalledParty = name;
            return MakePhoneCall(&call);
        }
        case TalkAction::Mail: {
            // Held in a local so that the text lives until ShellOpen returns.
            const CeString address = MailtoAddress(value);
            return !address.IsEmpty() && ShellOpen(address.c_str());
        }
        case TalkAction::Web:
            // Only http and https reach the browser: a page field holding a
            // program's path or a file address opens nothing.
            if (wcsstr(value, u"://") && !IsWebAddress(value)) return FALSE;
            return OpenUrl(value);
        case TalkAction::Card:
            // A card can only be shown for a stored contact, so an id of 0 ends here.
            if (oid == 0) return FALSE;
            ShowContactCard(owner, oid);
            return TRUE;
    }
    return FALSE;
}
