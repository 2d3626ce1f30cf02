/*
 * Turns an ICU pattern into tokens and tokens into a picture string. A first pass removes the
 * quoting and maps each run of letters to a platform field, marking a field without a counterpart
 * with letter 0; a second pass drops the marked ones together with a joining literal. In between,
 * callers can inspect the tokens, whose literal text is plain. Joining puts quotes back where that
 * text could be taken for fields.
 */
#include "locale/IcuPicture.h"

namespace pal {

namespace {

// ICU reserves all ASCII letters for fields, so an unquoted one is a field even if ConvertField
// does not know it.
bool IsAsciiLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The platform's field for an ICU field, or a token with letter 0 for a field
// it cannot show.
PictureToken ConvertField(char16_t letter, int count, bool fullYear) {
    PictureToken t;
    t.field = true;
    auto make = [&](char16_t l, int n) {
        t.letter = l;
        t.count = n;
    };
    switch (letter) {
        case 'G': make('g', 2); break;
        case 'y':
        case 'Y':
        // A single "y" is the whole year to ICU but the last digit in a platform picture, so it
        // has to become "yyyy". Only "yy" can stay short, and only without fullYear.
        case 'u': make('y', count == 2 && !fullYear ? 2 : 4); break;
        case 'M':
        // Five letters ask ICU for a narrow, one-letter name; the abbreviated name is the nearest
        // the platform has.
        case 'L': make('M', count >= 5 ? 3 : count); break;
        case 'd': make('d', count >= 2 ? 2 : 1); break;
        // One to three letters all mean the abbreviated weekday in ICU, so they become "ddd", as
        // does the narrow form.
        case 'E': make('d', count == 4 ? 4 : 3); break;
        case 'c':
        case 'e':
            // Shorter runs are weekday numbers, which no picture letter shows, so the letter stays
            // 0 and the field is dropped later.
            if (count >= 3) make('d', count == 4 ? 4 : 3);
            break;
        case 'h':
        // "K" counts hours from 0 to 11 and "k" from 1 to 24; they take the platform's field for
        // the same kind of clock, with its own numbering.
        case 'K': make('h', count >= 2 ? 2 : 1); break;
        case 'H':
        case 'k': make('H', count >= 2 ? 2 : 1); break;
        case 'm': make('m', count >= 2 ? 2 : 1); break;
        case 's': make('s', count >= 2 ? 2 : 1); break;
        case 'a':
        case 'b':
        case 'B': make('t', 2); break;
        default: break;
    }
    return t;
}

// Spaces the platform's pictures never hold (ICU puts a narrow no-break space
// before "a") become plain ones.
char16_t PlainSpace(char16_t c) { return c == u'\u202F' || c == u'\u2009' ? u' ' : c; }

void AppendLiteral(std::vector<PictureToken>& tokens, char16_t c) {
    // Starting a token only after a field keeps literals whole, so the second pass can remove a
    // joining text as one token.
    if (tokens.empty() || tokens.back().field) tokens.push_back(PictureToken{});
    tokens.back().text.push_back(PlainSpace(c));
}

}  // namespace

std::vector<PictureToken> ConvertIcuPattern(std::u16string_view pattern, bool fullYear) {
    std::vector<PictureToken> tokens;
    size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        if (c == '\'') {
            // '' is an apostrophe, 'text' literal text ('' inside it too).
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                AppendLiteral(tokens, '\'');
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == '\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                        AppendLiteral(tokens, '\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                AppendLiteral(tokens, pattern[i++]);
            }
            continue;
        }
        if (IsAsciiLetter(c)) {
            int count = 0;
            while (i < pattern.size() && pattern[i] == c) {
                ++count;
                ++i;
            }
            PictureToken t = ConvertField(c, count, fullYear);
            tokens.push_back(t);
            continue;
        }
        AppendLiteral(tokens, c);
        ++i;
    }
    // Leave out the fields the platform cannot show, each with the literal
    // that joins it to the field before (or, at the start, to the one after).
    std::vector<PictureToken> kept;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const PictureToken& t = tokens[k];
        if (!t.field || t.letter != 0) {
            kept.push_back(t);
            continue;
        }
        // In "HH:mm:ss zzzz" the zone takes the space before it along and "HH:mm:ss" is left. In
        // "zzzz HH:mm" nothing has been kept yet, so the space after it is skipped instead.
        if (!kept.empty() && !kept.back().field) {
            kept.pop_back();
        } else if (k + 1 < tokens.size() && !tokens[k + 1].field) {
            ++k;
        }
    }
    return kept;
}

std::u16string JoinPicture(const std::vector<PictureToken>& tokens) {
    std::u16string picture;
    for (const PictureToken& t : tokens) {
        if (t.field) {
            picture.append(static_cast<size_t>(t.count), t.letter);
            continue;
        }
        // The whole literal is quoted, spaces included: " de " between day and month gives "d' de
        // 'MMMM". An apostrophe inside is doubled, as the picture parser expects, while signs such
        // as "." or "/" stay bare.
        bool quote = false;
        for (char16_t c : t.text)
            if (IsAsciiLetter(c) || c == '\'') quote = true;
        if (!quote) {
            picture += t.text;
            continue;
        }
        picture += u'\'';
        for (char16_t c : t.text) {
            picture += c;
            if (c == '\'') picture += u'\'';
        }
        picture += u'\'';
    }
    return picture;
}

}  // namespace pal
