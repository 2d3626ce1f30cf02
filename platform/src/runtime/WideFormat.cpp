// The platform's printf rules on UTF-16 text, bounded and always terminated.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/crt.h"
#include "runtime/Utf.h"

namespace {

// Collects output up to a limit; counts everything so that the untruncated
// length is known too.
class Sink {
public:
    Sink(WCHAR* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void Put(WCHAR c) {
        // One slot is held back for the terminator: with capacity 4, "abcdef" stores "abc" while
        // total_ reaches 6.
        if (buffer_ && written_ + 1 < capacity_) buffer_[written_++] = c;
        ++total_;
    }
    void Repeat(WCHAR c, int n) {
        for (int i = 0; i < n; ++i) Put(c);
    }
    void Put(const WCHAR* s, size_t n) {
        for (size_t i = 0; i < n; ++i) Put(s[i]);
    }
    // Terminates; a high surrogate cut from its partner is dropped.
    int Finish() {
        if (!buffer_ || capacity_ == 0) return 0;
        // Only cut output is trimmed; a lone high surrogate that ends complete output came from
        // the caller's text and stays.
        if (written_ < total_ && written_ > 0 && buffer_[written_ - 1] >= 0xD800 && buffer_[written_ - 1] <= 0xDBFF)
            --written_;
        buffer_[written_] = 0;
        return static_cast<int>(written_);
    }
    size_t Total() const { return total_; }

private:
    // Not owned. Null makes the sink count without storing, which is how _vscwprintf uses it.
    WCHAR* buffer_;
    size_t capacity_;
    size_t written_ = 0;
    size_t total_ = 0;
};

// A va_list that can be passed on by reference (a va_list parameter decays
// to a pointer on some ABIs).
struct ArgList {
    va_list ap;
};

// One parsed directive. ParseSpec only adds to these defaults, so each directive needs a fresh
// object.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    // -1 means that no precision was given, which differs from 0: integers then print at least one
    // digit and floats use 6.
    int precision = -1;
    enum class Size { Default, Char, Short, Long, LongLong, Ptr, Wide, LongDouble } size = Size::Default;
};

// The width is a minimum counted in UTF-16 units; longer text is not cut.
void PadAndPut(Sink& out, const Spec& spec, const WCHAR* body, size_t n) {
    int pad = spec.width > static_cast<int>(n) ? spec.width - static_cast<int>(n) : 0;
    if (!spec.left) out.Repeat(u' ', pad);
    out.Put(body, n);
    if (spec.left) out.Repeat(u' ', pad);
}

// Digits are collected lowest first and printed backwards. Prefix, zeros and digits are all
// measured before any output, because left padding depends on their sum. For -42 with %06d, np is
// 1, nd is 2 and pad is 3, which gives -00042.
void FormatInteger(Sink& out, const Spec& spec, ULONGLONG magnitude, bool negative, int radix, bool upper, WCHAR conv) {
    const char* digitsSet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    WCHAR digits[80];
    int nd = 0;
    ULONGLONG v = magnitude;
    // Zero yields no digits here; the minimum digit count below then supplies the "0".
    while (v != 0) {
        digits[nd++] = static_cast<WCHAR>(digitsSet[v % static_cast<unsigned>(radix)]);
        v /= static_cast<unsigned>(radix);
    }
    // C rules: precision is the minimum digit count; precision 0 with value 0 prints nothing.
    int minDigits = spec.precision >= 0 ? spec.precision : 1;
    if (minDigits > 64) minDigits = 64;
    int zeros = nd < minDigits ? minDigits - nd : 0;
    WCHAR prefix[3];
    int np = 0;
    if (conv == u'd' || conv == u'i') {
        if (negative)
            prefix[np++] = u'-';
        else if (spec.plus)
            prefix[np++] = u'+';
        else if (spec.space)
            prefix[np++] = u' ';
    } else if (spec.alt && magnitude != 0) {
        if (radix == 16) {
            prefix[np++] = u'0';
            prefix[np++] = upper ? u'X' : u'x';
        } else if (radix == 8 && zeros == 0) {
            // The alternate octal form needs one leading 0, added only when the precision has not
            // already produced one.
            zeros = 1;
        }
    }
    int len = np + zeros + nd;
    int pad = spec.width > len ? spec.width - len : 0;
    // A precision or left alignment switches the zero flag off: %08.3d of 7 gives five spaces and
    // then 007.
    bool zeroPad = spec.zero && !spec.left && spec.precision < 0;
    if (!spec.left && !zeroPad) out.Repeat(u' ', pad);
    // The sign or 0x must precede the zero padding, or it would land between the zeros and the
    // digits.
    out.Put(prefix, static_cast<size_t>(np));
    if (zeroPad) out.Repeat(u'0', pad);
    out.Repeat(u'0', zeros);
    for (int i = nd - 1; i >= 0; --i) out.Put(digits[i]);
    if (spec.left) out.Repeat(u' ', pad);
}

// Rebuilds the directive as a narrow format and leaves the digits to snprintf; width and precision
// travel as star arguments once they are limited.
void FormatFloat(Sink& out, const Spec& spec, double value, WCHAR conv) {
    char fmt[32];
    char* p = fmt;
    *p++ = '%';
    if (spec.left) *p++ = '-';
    if (spec.plus) *p++ = '+';
    if (spec.space) *p++ = ' ';
    if (spec.alt) *p++ = '#';
    if (spec.zero) *p++ = '0';
    *p++ = '*';
    *p++ = '.';
    *p++ = '*';
    *p++ = static_cast<char>(conv);
    *p = 0;
    // These limits keep the result inside text: the largest double has 309 digits before the
    // point, so with 300 decimals %f needs about 611 characters, and the width adds padding up to
    // 4096 at most.
    int precision = spec.precision < 0 ? 6 : (spec.precision > 300 ? 300 : spec.precision);
    int width = spec.width > 4096 ? 4096 : spec.width;
    char text[4500];
    int n = std::snprintf(text, sizeof text, fmt, width, precision, value);
    if (n < 0) return;
    if (n >= static_cast<int>(sizeof text)) n = sizeof text - 1;
    for (int i = 0; i < n; ++i) out.Put(static_cast<WCHAR>(static_cast<unsigned char>(text[i])));
}

void FormatWideString(Sink& out, const Spec& spec, const WCHAR* s) {
    static const WCHAR kNull[] = u"(null)";
    if (!s) s = kNull;
    // The scan stops at the precision, so %.5s can print five units that have no terminator after
    // them.
    size_t n = spec.precision >= 0 ? wcsnlen(s, static_cast<size_t>(spec.precision)) : wcslen(s);
    PadAndPut(out, spec, s, n);
}

void FormatNarrowString(Sink& out, const Spec& spec, const char* s) {
    if (!s) s = "(null)";
    // The precision counts source bytes, while the width is applied to the UTF-16 units after
    // conversion.
    size_t n = spec.precision >= 0 ? strnlen(s, static_cast<size_t>(spec.precision)) : std::strlen(s);
    std::u16string wide = pal::NarrowToUtf16(std::string_view(s, n));
    PadAndPut(out, spec, wide.data(), wide.size());
}

// Reads the next format directive after '%'; returns the position after it.
const WCHAR* ParseSpec(const WCHAR* f, Spec& spec, ArgList& args) {
    // Flags may come in any order and may repeat. A 0 is a flag only here; after another digit it
    // belongs to the width.
    for (;; ++f) {
        if (*f == u'-')
            spec.left = true;
        else if (*f == u'+')
            spec.plus = true;
        else if (*f == u' ')
            spec.space = true;
        else if (*f == u'#')
            spec.alt = true;
        else if (*f == u'0')
            spec.zero = true;
        else
            break;
    }
    // Star arguments are taken from the shared list in the order width, precision, and before
    // FormatTo fetches the value itself.
    if (*f == u'*') {
        int w = va_arg(args.ap, int);
        // By the C rule a negative star width means left alignment, so -8 acts like %-8.
        if (w < 0) {
            spec.left = true;
            w = -w;
        }
        spec.width = w;
        ++f;
    } else {
        while (*f >= u'0' && *f <= u'9') {
            // Growth stops once the width reaches 100000, so the int cannot overflow; the
            // remaining digits are still consumed, or one would be taken for the conversion
            // letter.
            if (spec.width < 100000) spec.width = spec.width * 10 + (*f - u'0');
            ++f;
        }
    }
    if (*f == u'.') {
        ++f;
        spec.precision = 0;
        if (*f == u'*') {
            int p = va_arg(args.ap, int);
            // A negative star precision counts as none given, whereas a bare point leaves 0.
            spec.precision = p < 0 ? -1 : p;
            ++f;
        } else {
            while (*f >= u'0' && *f <= u'9') {
                if (spec.precision < 100000) spec.precision = spec.precision * 10 + (*f - u'0');
                ++f;
            }
        }
    }
    if (spec.width > 100000) spec.width = 100000;
    using Size = Spec::Size;
    if (f[0] == u'I' && f[1] == u'6' && f[2] == u'4') {
        spec.size = Size::LongLong;
        f += 3;
    } else if (f[0] == u'I' && f[1] == u'3' && f[2] == u'2') {
        spec.size = Size::Long;
        f += 3;
    } else if (f[0] == u'I') {
        spec.size = Size::Ptr;
        f += 1;
    } else if (f[0] == u'h' && f[1] == u'h') {
        spec.size = Size::Char;
        f += 2;
    } else if (f[0] == u'h') {
        spec.size = Size::Short;
        f += 1;
    } else if (f[0] == u'l' && f[1] == u'l') {
        spec.size = Size::LongLong;
        f += 2;
    } else if (f[0] == u'l') {
        spec.size = Size::Long;
        f += 1;
    } else if (f[0] == u'w') {
        spec.size = Size::Wide;
        f += 1;
    } else if (f[0] == u'L') {
        spec.size = Size::LongDouble;
        f += 1;
    } else if (f[0] == u'j') {
        spec.size = Size::LongLong;
        f += 1;
    } else if (f[0] == u'z' || f[0] == u't') {
        spec.size = Size::Ptr;
        f += 1;
    }
    return f;
}

// Returns the untruncated length. A null format puts out nothing, and Finish then leaves an empty
// string.
size_t FormatTo(Sink& out, const WCHAR* format, ArgList& args) {
    if (!format) return 0;
    using Size = Spec::Size;
    const WCHAR* f = format;
    while (*f) {
        if (*f != u'%') {
            out.Put(*f++);
            continue;
        }
        // Remembers the % so that an unknown directive can be copied whole.
        const WCHAR* start = f++;
        if (*f == u'%') {
            out.Put(u'%');
            ++f;
            continue;
        }
        Spec spec;
        f = ParseSpec(f, spec, args);
        WCHAR conv = *f;
        // The format ended inside a directive, whose partial text is dropped: "50%" prints 50.
        if (conv == 0) break;
        ++f;
        switch (conv) {
            case u'd':
            case u'i': {
                LONGLONG v;
                switch (spec.size) {
                    case Size::LongLong: v = va_arg(args.ap, long long); break;
                    case Size::Ptr: v = static_cast<LONGLONG>(va_arg(args.ap, intptr_t)); break;
                    // Small types arrive promoted to int; the cast cuts them back, so %hd of 65535
                    // prints -1.
                    case Size::Short: v = static_cast<short>(va_arg(args.ap, int)); break;
                    case Size::Char: v = static_cast<signed char>(va_arg(args.ap, int)); break;
                    // %ld also lands here and reads an int, because the device's LONG has 32 bits
                    // whatever the host's long is.
                    default: v = va_arg(args.ap, int); break;
                }
                // Negating as unsigned also covers the lowest value, whose magnitude of 2^63 does
                // not fit a LONGLONG.
                ULONGLONG mag = v < 0 ? ULONGLONG(0) - static_cast<ULONGLONG>(v) : static_cast<ULONGLONG>(v);
                FormatInteger(out, spec, mag, v < 0, 10, false, conv);
                break;
            }
            case u'u':
            case u'x':
            case u'X':
            case u'o': {
                ULONGLONG v;
                switch (spec.size) {
                    case Size::LongLong: v = va_arg(args.ap, unsigned long long); break;
                    case Size::Ptr: v = static_cast<ULONGLONG>(va_arg(args.ap, uintptr_t)); break;
                    case Size::Short: v = static_cast<unsigned short>(va_arg(args.ap, unsigned)); break;
                    case Size::Char: v = static_cast<unsigned char>(va_arg(args.ap, unsigned)); break;
                    default: v = va_arg(args.ap, unsigned); break;
                }
                int radix = conv == u'o' ? 8 : (conv == u'u' ? 10 : 16);
                FormatInteger(out, spec, v, false, radix, conv == u'X', conv);
                break;
            }
            case u'p': {
                Spec p = spec;
                // Two hex digits per byte: an 8-byte pointer prints as 16 digits with leading
                // zeros. Passing X as the conversion keeps the plus and space flags out of the
                // prefix.
                p.precision = static_cast<int>(sizeof(void*) * 2);
                FormatInteger(out, p, reinterpret_cast<uintptr_t>(va_arg(args.ap, void*)), false, 16, true, u'X');
                break;
            }
            case u'c':
            case u'C': {
                // Plain %c is wide and becomes narrow with h; plain %C is narrow and becomes wide
                // with l or w.
                bool narrow =
                    (conv == u'C') ? spec.size != Size::Long && spec.size != Size::Wide : spec.size == Size::Short;
                int v = va_arg(args.ap, int);
                WCHAR ch = narrow ? static_cast<WCHAR>(static_cast<unsigned char>(v)) : static_cast<WCHAR>(v);
                // The length is given as 1, so a zero character is stored and counted like any
                // other.
                PadAndPut(out, spec, &ch, 1);
                break;
            }
            case u's':
            case u'S': {
                // The same rule as for characters. It decides the pointer type read, so %S or %hs
                // needs a char string.
                bool narrow =
                    (conv == u'S') ? spec.size != Size::Long && spec.size != Size::Wide : spec.size == Size::Short;
                if (narrow)
                    FormatNarrowString(out, spec, va_arg(args.ap, const char*));
                else
                    FormatWideString(out, spec, va_arg(args.ap, const WCHAR*));
                break;
            }
            case u'e':
            case u'E':
            case u'f':
            case u'F':
            case u'g':
            case u'G':
            case u'a':
            case u'A': FormatFloat(out, spec, va_arg(args.ap, double), conv); break;
            default:
                // Unknown or refused (%n) directives are copied as they stand.
                out.Put(start, static_cast<size_t>(f - start));
                break;
        }
    }
    return out.Total();
}

}  // namespace

// Returns the number of units stored, without the terminator; cut output therefore returns its
// shortened length, and _vscwprintf gives the full one. A null buffer or zero count returns 0 and
// writes nothing.
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    if (!buffer || count == 0) return 0;
    Sink out(buffer, count);
    ArgList copy;
    // Working on a copy leaves the caller's list unread, so it can be measured with _vscwprintf
    // and then formatted.
    va_copy(copy.ap, args);
    FormatTo(out, format, copy);
    va_end(copy.ap);
    return out.Finish();
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    return _vsnwprintf(buffer, count, format, args);
}

int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

// The caller passes no size, so output is held to 1024 units plus the terminator.
int wvsprintfW(WCHAR* buffer, const WCHAR* format, va_list args) { return _vsnwprintf(buffer, 1025, format, args); }

int wsprintfW(WCHAR* buffer, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, 1025, format, args);
    va_end(args);
    return n;
}

int _vscwprintf(const WCHAR* format, va_list args) {
    // With no buffer the sink just counts. The result leaves out the terminator, so a buffer needs
    // one unit more.
    Sink out(nullptr, 0);
    ArgList copy;
    va_copy(copy.ap, args);
    size_t total = FormatTo(out, format, copy);
    va_end(copy.ap);
    return total > 0x7fffffff ? 0x7fffffff : static_cast<int>(total);
}

int _scwprintf(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vscwprintf(format, args);
    va_end(args);
    return n;
}
