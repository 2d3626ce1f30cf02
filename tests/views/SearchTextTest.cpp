// What a typed search text becomes: nothing for an empty edit, the
// three-character rule applied after trailing blanks go, the cut at 63
// characters, and the upper case the search compares in.
#include "views/SearchText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SearchTextCase {
    const char* edge;
    std::u16string typed;
    SearchTextCheck check;
    std::u16string trimmed;
    std::u16string upper;
};

TEST(SearchTextTest, TheRulesOfATypedText) {
    const std::u16string long64(64, u'x');
    const SearchTextCase cases[] = {
        {"nothing typed", u"", SearchTextCheck::Empty, u"", u""},
        {"two letters", u"ab", SearchTextCheck::TooShort, u"", u""},
        {"two letters and a blank: trimmed back, then too short", u"ab ", SearchTextCheck::TooShort, u"ab", u""},
        {"three lower-case letters, searched in upper case", u"bud", SearchTextCheck::Ready, u"bud", u"BUD"},
        {"trailing blanks and tabs go, inner ones stay", u"new york \t ", SearchTextCheck::Ready, u"new york",
         u"NEW YORK"},
        {"cut to 63 characters", long64, SearchTextCheck::Ready, std::u16string(63, u'x'), std::u16string(63, u'X')},
        {"letters beyond ASCII", u"äöü", SearchTextCheck::Ready, u"äöü", u"ÄÖÜ"},
    };
    for (const SearchTextCase& c : cases) {
        SCOPED_TRACE(c.edge);
        CeString trimmed;
        CeString upper;
        EXPECT_EQ(CheckSearchText(c.typed.c_str(), trimmed, upper), c.check);
        EXPECT_EQ(std::u16string(trimmed.c_str()), c.trimmed);
        EXPECT_EQ(std::u16string(upper.c_str()), c.upper);
    }
}

}  // namespace
