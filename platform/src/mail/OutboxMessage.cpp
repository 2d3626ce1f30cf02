/*
 * Builds the complete text of an outbox message from parsed mailto fields and a stamp.
 * ComposeOutboxMessage writes the header fields, a blank line and then the body. AddressList folds
 * recipients between addresses, HeaderValue turns a subject that cannot stand as it is into
 * encoded words, and QuotedPrintable encodes the body. Addresses and stamp are inserted unchanged,
 * so they must arrive without line ends; ParseMailtoUrl ensures this for the addresses.
 */
#include "mail/OutboxMessage.h"

namespace pal::mail {

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr size_t kMaxLine = 78;              // RFC 5322, 2.1.1: should not exceed
constexpr size_t kQuotedPrintableLine = 76;  // RFC 2045, 6.7 (5), the "=" included
// 56 characters of base64: a word of 68 fits after "Subject: " within 78.
constexpr size_t kEncodedWordBytes = 42;

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        unsigned value = 0;
        for (size_t k = 0; k < 3; ++k) value = (value << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes give n + 1 digits and the rest is '='. The single byte 'A' (65) gives the digits
        // 16 and 16, hence "QQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(value >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

bool IsPlainAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}

// A header field's value: as it is when short and ASCII, else encoded words
// on folded lines. Words never split a UTF-8 sequence.
std::string HeaderValue(std::string_view name, std::string_view value) {
    // The 2 is for ": ", which leaves a plain subject 78 - 9 = 69 characters. Text containing "=?"
    // is encoded even when short, or a reader could take it for an encoded word.
    if (IsPlainAscii(value) && name.size() + 2 + value.size() <= kMaxLine && value.find("=?") == std::string_view::npos)
        return std::string(value);
    std::string out;
    size_t i = 0;
    while (i < value.size()) {
        // If the cut falls on a continuation byte (10xxxxxx), end moves back to the start of that
        // character. For "a" followed by two-byte characters, byte 42 is a continuation and the
        // word ends at 41. Valid UTF-8 needs at most three steps back, so each word makes
        // progress.
        size_t end = std::min(value.size(), i + kEncodedWordBytes);
        while (end < value.size() && end > i && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(value.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

std::string AddressList(std::string_view name, const std::vector<std::string>& addresses) {
    std::string out = std::string(name) + ": ";
    size_t lineLength = out.size();
    for (size_t i = 0; i < addresses.size(); ++i) {
        std::string piece = addresses[i] + (i + 1 < addresses.size() ? "," : "");
        if (i > 0) {
            // Breaks come only between addresses, and the blank after CRLF marks the continuation.
            // With three addresses of 30 characters, "To: " and two of them reach 67; the third
            // would make 98 and starts a new line.
            if (lineLength + 1 + piece.size() > kMaxLine) {
                out += "\r\n";
                lineLength = 0;
            }
            out += ' ';
            ++lineLength;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out + std::string(kCrlf);
}

}  // namespace

std::string QuotedPrintable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::string line;
    // Ends the current line. A hard end is a line end of the text; a soft one adds "=", which the
    // reader removes with the break. A blank before a soft end needs no escape, because the "="
    // follows it.
    auto endLine = [&](bool hard) {
        // A blank at the end of a line would be lost in transport (RFC 2045, 6.7 (3)).
        if (hard && !line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            const unsigned char blank = static_cast<unsigned char>(line.back());
            line.pop_back();
            line += '=';
            line += kHex[blank >> 4];
            line += kHex[blank & 0xF];
        }
        out += line;
        out += hard ? "\r\n" : "=\r\n";
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            // CRLF counts as one line end; a lone CR or LF counts as one too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endLine(true);
            continue;
        }
        std::string piece;
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
            piece = static_cast<char>(c);
        } else {
            // Every other byte becomes three characters, so "é" (C3 A9) is written "=C3=A9". The
            // piece is built whole before the length test, so a soft break cannot cut an escape
            // apart.
            piece = {'=', kHex[c >> 4], kHex[c & 0xF]};
        }
        // Room is kept for a soft break's "=" and for a final blank's escape.
        if (line.size() + piece.size() > kQuotedPrintableLine - 3) endLine(false);
        line += piece;
    }
    // Text without a final line end gets one; empty text stays empty.
    if (!line.empty()) endLine(true);
    return out;
}

std::string ComposeOutboxMessage(const MailtoFields& fields, const MessageStamp& stamp) {
    std::string m;
    m += "Date: " + stamp.date + "\r\n";
    m += "From: device-owner@localhost.invalid\r\n";
    if (!fields.to.empty()) m += AddressList("To", fields.to);
    if (!fields.cc.empty()) m += AddressList("Cc", fields.cc);
    m += "Subject: " + HeaderValue("Subject", fields.subject) + "\r\n";
    m += "Message-ID: <" + stamp.messageId + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    m += "\r\n";
    m += QuotedPrintable(fields.body);
    return m;
}

}  // namespace pal::mail
