/*
 * Folds accented Latin and Cyrillic letters to plain capitals from one table, read in both
 * directions: a search through the rows finds the capital of a character, and indexing a row lists
 * the characters of a capital. The row number is the letter's distance from 'A', so the order of
 * the rows carries the meaning and a letter without foldings still needs its empty row. Upper and
 * lower case need entries of their own, because the search compares characters exactly.
 */
#include "utilities/LetterFolding.h"

namespace {

// Row by row the capitals 'A' to 'Z', each with the characters that fold to
// it. A character appears in one row only.
constexpr const WCHAR* kFoldingRows[26] = {
    u"\u00C4\u00E4\u00C1\u00E1\u00C0\u00E0\u00C3\u00C5\u00E5\u00C6\u00E6\u0102\u0103\u00C2\u00E2\u0104\u0105",  // A
    u"\u0411\u0431",                                                                                            // B
    u"\u010C\u010D\u00C7\u00E7\u0106\u0107\u0426\u0446",                                                        // C
    u"\u010E\u010F\u0414\u0434",                                                                                // D
    u"\u0401\u0451\u00C9\u00E9\u00C8\u00E8\u011A\u011B\u00CA\u00EA\u0118\u0119\u042D\u044D",                    // E
    u"\u0424\u0444",                                                                                            // F
    u"\u011E\u011F\u0413\u0433",                                                                                // G
    u"\u0425\u0445",                                                                                            // H
    u"\u00CD\u00ED\u00CC\u00EC\u00CE\u00EE\u00CF\u00EF\u0130\u0418\u0438",                                      // I
    u"\u0419\u0439",                                                                                            // J
    u"\u041A\u043A",                                                                                            // K
    u"\u0139\u013A\u0141\u0142\u013D\u013E\u041B\u043B",                                                        // L
    u"\u041C\u043C",                                                                                            // M
    u"\u00D1\u00F1\u0147\u0148\u041D\u043D",                                                                    // N
    u"\u00D3\u00F3\u00D4\u00F4\u00D5\u00F5\u00D6\u00F6\u00D8\u00F8\u041E\u043E",                                // O
    u"\u041F\u043F",                                                                                            // P
    u"",                                                                                                        // Q
    u"\u0154\u0155\u0158\u0159\u0420\u0440",                                                                    // R
    u"\u0160\u0161\u015E\u015F\u015A\u015B\u00DF\u0421\u0441",                                                  // S
    u"\u0164\u0165\u0162\u0163\u0422\u0442",                                                                    // T
    u"\u00DC\u00FC\u00DA\u00FA\u00D9\u00F9\u016E\u016F\u00DB\u00FB\u0423\u0443",                                // U
    u"\u0412\u0432",                                                                                            // V
    u"",                                                                                                        // W
    u"",                                                                                                        // X
    u"\u00DD\u00FD\u042B\u044B",                                                                                // Y
    u"\u0179\u017A\u017B\u017C\u017D\u017E\u0417\u0437",                                                        // Z
};

}  // namespace

// Plain ASCII letters give 0 as well, so a caller has to deal with 'a' or 'A' itself. U+00E9 is
// found in row 4 and gives 'A' + 4 = 'E'.
WCHAR FoldToPlainCapital(WCHAR c) {
    // No row holds a character of this range, so the search can be skipped.
    if (c <= 0x7F) return 0;
    for (int row = 0; row < 26; ++row)
        for (const WCHAR* folding = kFoldingRows[row]; *folding; ++folding)
            if (*folding == c) return static_cast<WCHAR>(u'A' + row);
    // Reached by characters that stand in no row, such as U+0416.
    return 0;
}

// The result points to constant text: it stays valid for the life of the program and must be
// neither changed nor freed.
const WCHAR* CharactersFoldingTo(WCHAR base) {
    // Keeps the index within 0 to 25. A small letter such as 'b' is refused too, so pass capitals.
    if (base < u'A' || base > u'Z') return u"";
    return kFoldingRows[base - u'A'];
}
