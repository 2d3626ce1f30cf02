// The text of a message as it waits in the outbox: an Internet message
// (RFC 5322) with a MIME (RFC 2045) plain-text body in UTF-8. Header lines
// end in CRLF and stay within 78 characters: a subject that is long or not
// ASCII is written as encoded words (RFC 2047); the body is quoted-printable,
// so that no line of it can be mistaken for a header or the message's end.
#pragma once

#include <string>

#include "mail/MailtoUrl.h"

namespace pal::mail {

struct MessageStamp {
    std::string date;       // RFC 5322 date-time: "Thu, 17 Dec 2026 22:41:00 +0000"
    std::string messageId;  // without the angle brackets: "left@right"
};

std::string ComposeOutboxMessage(const MailtoFields& fields, const MessageStamp& stamp);

// Encodes `text` (UTF-8) as quoted-printable lines of at most 76 characters;
// its line ends, whichever they are, become CRLF.
std::string QuotedPrintable(std::string_view text);

}  // namespace pal::mail
