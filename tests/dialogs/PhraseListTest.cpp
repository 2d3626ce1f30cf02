// The saved phrases of the subject and location editor as their option text
// holds them: splitting and joining, what Add makes of a typed text (the
// separators and the characters the option file cannot keep), the limits
// of 20 added phrases and 255 characters, moves at the ends, and hostile
// texts that must read back as they were stored.
#include "dialogs/PhraseList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests CPhraseList as plain data, without a window: Parse splits a comma-separated text,
// AddFirst, Move and Remove change the list, and Join makes the text again. Phrases copies a list
// into a vector, so that one comparison covers both content and order. Table rows each start with
// a new list, so no row depends on the one before.
std::vector<std::u16string> Phrases(const CPhraseList& list) {
    std::vector<std::u16string> out;
    for (int index = 0; index < list.GetCount(); ++index) out.emplace_back(list.GetAt(index));
    return out;
}

using Texts = std::vector<std::u16string>;

// Parse drops a single blank after a comma and Join writes none, so "Office, Home" comes back as
// "Office,Home". Only the second of two blanks belongs to the phrase.
TEST(PhraseListTest, SplitsAsACategoryListAndJoinsWithoutBlanks) {
    struct Row {
        const char* name;
        const WCHAR* text;
        Texts phrases;
        const WCHAR* joined;
    };
    const Row rows[] = {
        {"the defaults", u"Meeting,Lunch,Call", {u"Meeting", u"Lunch", u"Call"}, u"Meeting,Lunch,Call"},
        {"one blank after a comma is skipped", u"Office, Home", {u"Office", u"Home"}, u"Office,Home"},
        {"a second blank stays", u"Office,  Home", {u"Office", u" Home"}, u"Office, Home"},
        {"one phrase", u"Gym", {u"Gym"}, u"Gym"},
        {"empty", u"", {}, u""},
        {"a trailing comma makes no empty phrase", u"Gym,", {u"Gym"}, u"Gym"},
        {"inner blanks stay", u"Conference room B", {u"Conference room B"}, u"Conference room B"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPhraseList list;
        list.Parse(row.text);
        EXPECT_EQ(Phrases(list), row.phrases);
        EXPECT_EQ(std::u16string(list.Join().c_str()), row.joined);
    }
    CPhraseList none;
    // A null text counts as an empty one, and GetAt answers null for an index outside the list.
    none.Parse(nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetAt(0), nullptr);
}

// A comma would split the phrase at the next Parse, so it becomes a semicolon, and an equals sign
// becomes a hyphen. CR and LF turn into one blank each, hence two between the lines. Blanks at the
// ends are cut; what is then empty is refused, while ",," survives as ";;".
TEST(PhraseListTest, AddStoresWhatTheOptionTextCanKeep) {
    struct Row {
        const char* name;
        const WCHAR* typed;
        const WCHAR* stored;  // null: nothing added
    };
    const Row rows[] = {
        {"a comma and an equals sign", u"Lunch, 12=noon", u"Lunch; 12-noon"},
        {"trailing blanks and tabs", u"Lunch \t ", u"Lunch"},
        {"leading blanks and tabs", u" \t Lunch", u"Lunch"},
        {"a line break", u"Line one\r\nLine two", u"Line one  Line two"},
        {"bars the option file escapes", u"a||b|!c|", u"a||b|!c|"},
        {"outside the basic plane", u"Caf\u00e9 \U0001F600", u"Caf\u00e9 \U0001F600"},
        {"only blanks", u"   \t", nullptr},
        {"only commas turn into text", u",,", u";;"},
        {"empty", u"", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPhraseList list;
        list.Parse(u"Call");
        const BOOL added = list.AddFirst(row.typed);
        EXPECT_EQ(added != FALSE, row.stored != nullptr);
        if (row.stored == nullptr) {
            // A refused text leaves the list as it was.
            EXPECT_EQ(Phrases(list), Texts{u"Call"});
            continue;
        }
        EXPECT_EQ(Phrases(list), (Texts{row.stored, u"Call"}));
        // What is stored reads back as it was.
        CPhraseList again;
        // This holds only because AddFirst cuts leading blanks: Parse would drop one after a
        // comma, and the phrase would come back changed.
        again.Parse(list.Join().c_str());
        EXPECT_EQ(Phrases(again), Phrases(list));
    }
}

// The limit depends on the present count, so removing one phrase makes room for one more.
TEST(PhraseListTest, AddStopsAtTwentyPhrases) {
    CPhraseList list;
    for (int n = 0; n < CPhraseList::kMaxAdded; ++n) {
        EXPECT_TRUE(list.CanAdd()) << n;
        EXPECT_TRUE(
            list.AddFirst(std::u16string(u"Phrase " + std::u16string(1, static_cast<char16_t>(u'A' + n))).c_str()));
    }
    EXPECT_EQ(list.GetCount(), 20);
    EXPECT_FALSE(list.CanAdd());
    EXPECT_FALSE(list.AddFirst(u"One more"));
    EXPECT_EQ(list.GetCount(), 20);
    EXPECT_TRUE(list.Remove(3));
    EXPECT_TRUE(list.CanAdd());
    EXPECT_TRUE(list.AddFirst(u"One more"));
    EXPECT_EQ(std::u16string(list.GetAt(0)), u"One more");
}

// The limit of 20 holds for adding, not for reading: a longer stored text must not lose phrases
// when it is written back. From n = 26 the letters start again, so "Pa" to "Pd" occur twice, and
// the repeats are kept too.
TEST(PhraseListTest, ALongerListFromTheFileIsKeptWhole) {
    std::u16string text;
    for (int n = 0; n < 30; ++n) {
        if (n > 0) text += u",";
        text += u"P" + std::u16string(1, static_cast<char16_t>(u'a' + n % 26));
    }
    CPhraseList list;
    list.Parse(text.c_str());
    EXPECT_EQ(list.GetCount(), 30);
    EXPECT_FALSE(list.CanAdd());
    EXPECT_EQ(std::u16string(list.Join().c_str()), text);
}

// Lengths count UTF-16 units, and the smile takes two. After 254 letters its halves are units 255
// and 256; a cut at 255 would keep half of it, so the whole pair goes and 254 remain. After 253
// letters it just fits. Parse and AddFirst cut alike.
TEST(PhraseListTest, PhrasesAreCutAt255CharactersNeverInsideASurrogatePair) {
    struct Row {
        const char* name;
        std::u16string text;
        size_t length;
    };
    const std::u16string smile = u"\U0001F600";
    const Row rows[] = {
        {"exactly 255", std::u16string(255, u'x'), 255},
        {"256", std::u16string(256, u'x'), 255},
        {"a pair across the cut", std::u16string(254, u'x') + smile + u"y", 254},
        {"a pair just before the cut", std::u16string(253, u'x') + smile + u"y", 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPhraseList parsed;
        parsed.Parse(row.text.c_str());
        // Stops the test here if there is no phrase, as building a string from a null GetAt is not
        // allowed.
        ASSERT_EQ(parsed.GetCount(), 1);
        EXPECT_EQ(std::u16string(parsed.GetAt(0)).size(), row.length);
        EXPECT_EQ(std::u16string(parsed.GetAt(0)), row.text.substr(0, row.length));
        CPhraseList added;
        ASSERT_TRUE(added.AddFirst(row.text.c_str()));
        EXPECT_EQ(std::u16string(added.GetAt(0)), row.text.substr(0, row.length));
    }
}

// Both the index and its target must lie in the list. For "none selected" the target -1 + 1 = 0 is
// valid, so checking the target alone would not be enough.
TEST(PhraseListTest, MovesSwapNeighboursAndStopAtTheEnds) {
    struct Row {
        const char* name;
        int index;
        int by;
        bool moved;
        Texts after;
    };
    const Row rows[] = {
        {"up", 1, -1, true, {u"B", u"A", u"C"}},
        {"down", 1, 1, true, {u"A", u"C", u"B"}},
        {"the first up", 0, -1, false, {u"A", u"B", u"C"}},
        {"the last down", 2, 1, false, {u"A", u"B", u"C"}},
        {"outside", 5, -1, false, {u"A", u"B", u"C"}},
        {"none selected", -1, 1, false, {u"A", u"B", u"C"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPhraseList list;
        list.Parse(u"A,B,C");
        EXPECT_EQ(list.Move(row.index, row.by) != FALSE, row.moved);
        EXPECT_EQ(Phrases(list), row.after);
    }
}

// Index 2 is one past the end. The second Remove(0) takes B, which moved up when A went.
TEST(PhraseListTest, RemovingEveryPhraseJoinsToAnEmptyText) {
    CPhraseList list;
    list.Parse(u"A,B");
    EXPECT_FALSE(list.Remove(2));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_FALSE(list.Remove(0));
    EXPECT_EQ(std::u16string(list.Join().c_str()), u"");
}

}  // namespace
