/*
 * Keeps one UTF-16 text for the process; each access holds the same mutex, and Get returns a copy.
 */
#include "user/TextClipboard.h"

#include <mutex>

#include "platform/user.h"

namespace pal {

namespace {

std::mutex& Lock() {
    // Never deleted, like the text below, so both outlive static destruction.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::u16string& Text() {
    static std::u16string* text = new std::u16string;
    return *text;
}

}  // namespace

void TextClipboard::Set(std::u16string_view text) {
    std::lock_guard<std::mutex> guard(Lock());
    Text().assign(text);
}

std::u16string TextClipboard::Get() {
    std::lock_guard<std::mutex> guard(Lock());
    return Text();
}

bool TextClipboard::HasText() {
    std::lock_guard<std::mutex> guard(Lock());
    return !Text().empty();
}

}  // namespace pal

BOOL IsClipboardFormatAvailable(UINT format) {
    // The three text formats get the same answer, though only UTF-16 is stored.
    const bool text = format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
    return text && pal::TextClipboard::HasText() ? TRUE : FALSE;
}
