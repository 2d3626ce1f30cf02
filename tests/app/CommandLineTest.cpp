/*
 * Checks how CCommandLine turns a UTF-16 command text into a command with its view, date, item id
 * and item kind, and how it splits the text into words. The table test gives each text a fresh
 * object, so its rows are independent of one another. Later tests look at the words themselves, at
 * the limits on their number and length, and at one object parsed more than once. The last test
 * looks up view keywords on their own, in both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "pim/PimDefs.h"
#include "views/ViewIdTable.h"

namespace {

TEST(CommandLine, CommandsAndTheirArguments) {
    struct Case {
        const char16_t* line;
        int command;
        int view;
        // A day number whose fraction is the time of day, so 39083.75 is 18:00 on day 39083. Zero
        // stands for a date that is absent, unreadable or refused.
        double date;
        // 3221225473 is 0xC0000001, above the largest signed 32-bit value, so the id has to be
        // read as unsigned.
        DWORD item;
        int kind;
    } cases[] = {
        {u"goto Week 39083", CMDLINE_GOTO, VIEW_WEEK, 39083.0, 0, 0},  // 1 January 2007
        {u"GOTO WEEK 39083", CMDLINE_GOTO, VIEW_WEEK, 39083.0, 0, 0},
        {u"goto week", CMDLINE_GOTO, VIEW_WEEK, 0.0, 0, 0},
        {u"goto month", CMDLINE_GOTO, VIEW_MONTH, 0.0, 0, 0},
        {u"goto calendar", CMDLINE_GOTO, VIEW_CALENDAR, 0.0, 0, 0},
        {u"goto hrweek", CMDLINE_GOTO, VIEW_HRWEEK, 0.0, 0, 0},
        {u"goto", CMDLINE_NONE, 0, 0.0, 0, 0},
        {u"goto nowhere", CMDLINE_NONE, 0, 0.0, 0, 0},
        {u"goto month 401768", CMDLINE_GOTO, VIEW_MONTH, 401768.0, 0, 0},  // 31 December 2999
        {u"goto month 401769", CMDLINE_GOTO, VIEW_MONTH, 0.0, 0, 0},       // past the last valid day
        {u"goto month 1", CMDLINE_GOTO, VIEW_MONTH, 0.0, 0, 0},            // before 1900
        {u"goto month 4294967295", CMDLINE_GOTO, VIEW_MONTH, 0.0, 0, 0},
        {u"goto month soon", CMDLINE_GOTO, VIEW_MONTH, 0.0, 0, 0},
        {u"next", CMDLINE_NEXT, 0, 0.0, 0, 0},
        {u"prev extra words", CMDLINE_PREV, 0, 0.0, 0, 0},
        {u"viewsel", CMDLINE_VIEWSEL, 0, 0.0, 0, 0},
        {u"about", CMDLINE_ABOUT, 0, 0.0, 0, 0},
        {u"ver", CMDLINE_VER, 0, 0.0, 0, 0},
        {u"config", CMDLINE_CONFIG, 0, 0.0, 0, 0},
        {u"exit", CMDLINE_EXIT, 0, 0.0, 0, 0},
        {u"Refresh", CMDLINE_REFRESH, 0, 0.0, 0, 0},
        {u"save", CMDLINE_SAVE, 0, 0.0, 0, 0},
        {u"load", CMDLINE_LOAD, 0, 0.0, 0, 0},
        {u"open", CMDLINE_NONE, 0, 0.0, 0, 0},
        {u"open 0", CMDLINE_OPEN, 0, 0.0, 0, 0},
        {u"open 1073741825 39083", CMDLINE_OPEN, 0, 39083.0, 0x40000001u, 0},
        {u"edit 3221225473", CMDLINE_EDIT, 0, 0.0, 0xC0000001u, 0},
        {u"open 99999999999", CMDLINE_OPEN, 0, 0.0, 0xFFFFFFFFu, 0},  // saturates, as the platform's does
        {u"new", CMDLINE_NONE, 0, 0.0, 0, 0},
        {u"new note", CMDLINE_NEW, 0, 0.0, 0, ITEMKIND_NOTE},
        {u"new voice", CMDLINE_NEW, 0, 0.0, 0, ITEMKIND_VOICE},
        {u"new Task 39083.75", CMDLINE_NEW, 0, 39083.75, 0, ITEMKIND_TASK},
        {u"new appointment", CMDLINE_NEW, 0, 0.0, 0, ITEMKIND_APPOINTMENT},
        {u"new contact 39083", CMDLINE_NEW, 0, 39083.0, 0, ITEMKIND_CONTACT},
        {u"new appointment 500000.5", CMDLINE_NEW, 0, 500000.5, 0, ITEMKIND_APPOINTMENT},  // start-up takes today
        {u"new appointment nan", CMDLINE_NEW, 0, 0.0, 0, ITEMKIND_APPOINTMENT},
        {u"new appointment inf", CMDLINE_NEW, 0, 0.0, 0, ITEMKIND_APPOINTMENT},
        {u"new thing 39083", CMDLINE_NEW, 0, 0.0, 0, 0},
        {u"find", CMDLINE_NONE, 0, 0.0, 0, 0},
        {u"find lunch", CMDLINE_FIND, 0, 0.0, 0, 0},
        {u"unknown", CMDLINE_NONE, 0, 0.0, 0, 0},
        {u"\"goto\" \"month\"", CMDLINE_GOTO, VIEW_MONTH, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        CCommandLine line;
        // Narrows each UTF-16 unit to a char for the failure messages, which works because the
        // table's texts are plain ASCII.
        const std::string name(c.line, c.line + std::char_traits<char16_t>::length(c.line));
        // Parse succeeds on any text with a word in it, so "unknown" and "open" return true and
        // show their failure only as CMDLINE_NONE.
        ASSERT_TRUE(line.Parse(c.line)) << name;
        EXPECT_EQ(line.GetCommand(), c.command) << name;
        EXPECT_EQ(line.GetViewId(), c.view) << name;
        // Exact comparison is sound here: the whole, .5 and .75 values in the table have exact
        // binary forms.
        EXPECT_EQ(line.GetDate(), c.date) << name;
        EXPECT_EQ(line.GetItemId(), c.item) << name;
        EXPECT_EQ(line.GetItemKind(), c.kind) << name;
    }
}

std::vector<std::u16string> Words(const CCommandLine& line) {
    std::vector<std::u16string> words;
    for (int i = 0; i < line.GetWordCount(); ++i) words.emplace_back(line.GetWord(i));
    // The index just past the last word must give null. EXPECT is used because the ASSERT macros
    // cannot stand in a function that returns a value.
    EXPECT_EQ(line.GetWord(line.GetWordCount()), nullptr);
    return words;
}

TEST(CommandLine, SplittingRules) {
    CCommandLine line;
    ASSERT_TRUE(line.Parse(u"  find  \"lunch with Ann\"\tlater "));
    EXPECT_EQ(Words(line), (std::vector<std::u16string>{u"find", u"lunch with Ann", u"later"}));
    // The find text is the second word without its quotes, not the rest of the line, so "later" is
    // left out.
    EXPECT_EQ(std::u16string(line.GetFindText()), u"lunch with Ann");

    ASSERT_TRUE(line.Parse(u"open \"12 34"));  // an unmatched quote runs to the end
    EXPECT_EQ(Words(line), (std::vector<std::u16string>{u"open", u"12 34"}));
    // The number is read up to the space inside the word, so "12 34" gives 12.
    EXPECT_EQ(line.GetItemId(), 12u);

    ASSERT_TRUE(line.Parse(u"a \"\" b"));  // an empty quoted word is a word
    EXPECT_EQ(Words(line), (std::vector<std::u16string>{u"a", u"", u"b"}));
}

TEST(CommandLine, EmptyTextsAreRefused) {
    CCommandLine line;
    EXPECT_FALSE(line.Parse(nullptr));
    EXPECT_FALSE(line.Parse(u""));
    EXPECT_FALSE(line.Parse(u" \t \r\n"));
    // After a refused text the getters can still be called and give the empty state.
    EXPECT_EQ(line.GetCommand(), CMDLINE_NONE);
    EXPECT_EQ(line.GetWordCount(), 0);
}

TEST(CommandLine, AtMost31WordsAreKept) {
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += static_cast<char16_t>(u'a' + i % 26) + std::u16string(u" ");
    CCommandLine line;
    ASSERT_TRUE(line.Parse(text.c_str()));
    ASSERT_EQ(line.GetWordCount(), 31);
    // Index 30 holds 'a' + 30 % 26, which is 'a' + 4, or 'e'.
    EXPECT_EQ(std::u16string(line.GetWord(30)), u"e");  // the 31st word
}

TEST(CommandLine, ALongTextIsCopiedBounded) {
    const std::u16string text = u"find " + std::u16string(400, u'x');
    CCommandLine line;
    ASSERT_TRUE(line.Parse(text.c_str()));
    EXPECT_EQ(line.GetCommand(), CMDLINE_FIND);
    // Of the 405 units given, 259 are kept; "find " takes 5 of them, which leaves 254 of the x's.
    EXPECT_EQ(std::u16string(line.GetFindText()).size(), 259u - 5u);
}

TEST(CommandLine, ParsingAgainStartsAfresh) {
    CCommandLine line;
    ASSERT_TRUE(line.Parse(u"find something"));
    ASSERT_TRUE(line.Parse(u"goto today 39083"));
    EXPECT_EQ(line.GetCommand(), CMDLINE_GOTO);
    EXPECT_EQ(std::u16string(line.GetFindText()), u"");
    // A refused text must also clear the view and the date 39083 that the goto before it left in
    // the object.
    EXPECT_FALSE(line.Parse(u""));
    EXPECT_EQ(line.GetViewId(), 0);
    EXPECT_EQ(line.GetDate(), 0.0);
}

TEST(ViewIdTable, KeywordsBothWays) {
    EXPECT_EQ(ViewIdFromKeyword(u"Contacts"), VIEW_CONTACTS);
    EXPECT_EQ(ViewIdFromKeyword(u"calendar"), VIEW_CALENDAR);
    EXPECT_EQ(ViewIdFromKeyword(u"nowhere"), 0);
    EXPECT_EQ(ViewIdFromKeyword(nullptr), 0);
    EXPECT_EQ(std::u16string(ViewIdToKeyword(VIEW_SEARCH)), u"search");
    // An id without a keyword gives an empty string, not null, so a caller can build a string from
    // it directly.
    EXPECT_EQ(std::u16string(ViewIdToKeyword(13)), u"");
}

}  // namespace
