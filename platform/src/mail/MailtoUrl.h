// A "mailto:" address (RFC 6068) taken apart into the fields of a message:
// the recipients of the path and of "to" and "cc" header fields, the subject
// and the body, percent-decoded as UTF-8. Other header fields are ignored.
//
// Everything that ends up in a header line is checked here, so that no text
// from the address can start a header of its own: a decoded CR, LF or other
// control character in a recipient or the subject refuses the address, and a
// recipient must be one plain address (local part, "@", domain) of printable
// ASCII without the characters that would start another address or a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Result.h"

namespace pal::mail {

struct MailtoFields {
    std::vector<std::string> to;  // plain addresses, ASCII
    std::vector<std::string> cc;
    std::string subject;  // UTF-8, one line
    std::string body;     // UTF-8; any line ends
};

// ERROR_INVALID_PARAMETER for an address that is not a mailto address, whose
// percent-escapes or UTF-8 are broken, whose recipient or subject is unsafe,
// or that names no recipient at all.
Result<MailtoFields> ParseMailtoUrl(std::u16string_view address);

}  // namespace pal::mail
