// Category item lists: splitting a categories text, joining it again, adding
// names, and the category filter of the day queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PimTestSupport.h"
#include "pim/CategoryItems.h"
#include "pim/CategoryItems2.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/PimDefs.h"

namespace {

std::vector<std::u16string> Names(const CCategoryItemsBase& list) {
    std::vector<std::u16string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.emplace_back(list.GetItem(i));
    return names;
}

using Names_t = std::vector<std::u16string>;

TEST(CategoryItems, SplitsAsTheStoreWritesTheText) {
    struct Case {
        const char* edge;
        const WCHAR* text;
        Names_t names;
    };
    const Case cases[] = {
        {"a blank after the comma is dropped", u"Business, Personal", {u"Business", u"Personal"}},
        {"no blank", u"Business,Personal", {u"Business", u"Personal"}},
        {"only one blank is dropped", u"Business,  Personal", {u"Business", u" Personal"}},
        {"blanks before a comma stay", u"Work ,Home", {u"Work ", u"Home"}},
        {"the character after a separator starts a name", u"a,,b", {u"a", u",b"}},
        {"a trailing comma gives an empty name", u"Work,", {u"Work", u""}},
        {"a trailing comma and blank too", u"Work, ", {u"Work", u""}},
        {"a leading comma gives an empty first name", u",a", {u"", u"a"}},
        {"one name", u"Solo", {u"Solo"}},
        {"empty text", u"", {}},
        {"no text", nullptr, {}},
    };
    for (const Case& c : cases) {
        CCategoryItemsVariable list;
        list.Parse(c.text);
        EXPECT_EQ(Names(list), c.names) << c.edge;
        EXPECT_EQ(list.IsParsed(), c.text && *c.text ? TRUE : FALSE) << c.edge;
    }
}

TEST(CategoryItems, CapacityKeepsTheFirstNames) {
    const WCHAR* seven = u"a, b, c, d, e, f, g";
    CCategoryItems six;
    six.Parse(seven);
    EXPECT_EQ(Names(six), (Names_t{u"a", u"b", u"c", u"d", u"e", u"f"}));
    // The wrappers' list keeps every name the store can hold.
    CCategoryItemsVariable all;
    all.Parse(seven);
    EXPECT_EQ(all.GetCount(), 7);
    CCategoryItems2 many;
    std::u16string text;
    for (int i = 0; i < 130; ++i) text += (i ? u", n" : u"n") + pal::testing::FromUtf8(std::to_string(i));
    many.Parse(text.c_str());
    EXPECT_EQ(many.GetCount(), 128);
    EXPECT_EQ(std::u16string(many.GetItem(127)), u"n127");
}

TEST(CategoryItems, ItemsOutsideTheRangeAreNull) {
    CCategoryItems list;
    list.Parse(u"A, B");
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_NE(list.GetItem(1), nullptr);
}

TEST(CategoryItems, JoinNeverEndsWithASeparator) {
    CCategoryItemsVariable list;
    list.Parse(u"Alpha, Beta, Gamma");
    WCHAR out[64];
    EXPECT_EQ(list.Join(out, 64), 18);
    EXPECT_EQ(std::u16string(out), u"Alpha, Beta, Gamma");
    // Room for "Alpha, Beta, " but not for Gamma: the text ends with Beta, so
    // it never reads back with an empty last name.
    WCHAR small[20];
    EXPECT_EQ(list.Join(small, 20), 11);
    EXPECT_EQ(std::u16string(small), u"Alpha, Beta");
    CCategoryItemsVariable back;
    back.Parse(small);
    EXPECT_EQ(Names(back), (Names_t{u"Alpha", u"Beta"}));
    // Without names nothing is written.
    CCategoryItems empty;
    WCHAR untouched[8] = u"keep";
    EXPECT_EQ(empty.Join(untouched, 8), 0);
    EXPECT_EQ(std::u16string(untouched), u"keep");
}

TEST(CategoryItems, GetStringJoinsEveryNameUncut) {
    CCategoryItemsVariable list;
    std::u16string text;
    for (int i = 0; i < 60; ++i) text += (i ? u", " : u"") + std::u16string(30, static_cast<char16_t>(u'a' + i % 26));
    list.Parse(text.c_str());
    ASSERT_EQ(list.GetCount(), 60);
    EXPECT_EQ(std::u16string(list.GetString()), text);
    EXPECT_GT(text.size(), 1024u);
    EXPECT_EQ(list.GetJoinedLength(), 60 * 33 + 16);
}

TEST(CategoryItems, AddKeepsNamesUniqueAndWithinCapacity) {
    CCategoryItems list;
    list.Parse(u"Business");
    list.Add(u"business");
    list.Add(nullptr);
    EXPECT_EQ(Names(list), (Names_t{u"Business"}));
    list.Add(u"Personal");
    EXPECT_EQ(Names(list), (Names_t{u"Business", u"Personal"}));
    for (const WCHAR* name : {u"c", u"d", u"e", u"f", u"g"}) list.Add(name);
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_FALSE(list.Contains(u"g"));
    EXPECT_TRUE(list.Contains(u"PERSONAL"));
    EXPECT_FALSE(list.Contains(nullptr));

    CCategoryItems empty;
    empty.Add(u"First");
    EXPECT_EQ(Names(empty), (Names_t{u"First"}));
}

TEST(CategoryItems, AssignCopiesAndSortFollowsTheLocale) {
    CCategoryItemsVariable source;
    source.Parse(u"zeta, Alpha, beta, alpha");
    CCategoryItems copy;
    copy.Assign(&source);
    // The duplicate (ignoring case) is dropped.
    EXPECT_EQ(Names(copy), (Names_t{u"zeta", u"Alpha", u"beta"}));
    copy.Assign(nullptr);
    EXPECT_EQ(copy.GetCount(), 3);
    copy.Sort();
    EXPECT_EQ(Names(copy), (Names_t{u"Alpha", u"beta", u"zeta"}));
}

TEST(CategoryItems, FilterModes) {
    CCategoryItemsVariable work, none, filter, emptyFilter;
    work.Parse(u"Work, Travel");
    filter.Parse(u"travel");
    struct Case {
        const char* edge;
        const CCategoryItemsBase* item;
        const CCategoryItemsBase* filter;
        int mode;
        BOOL passes;
    };
    const Case cases[] = {
        {"none keeps all", &work, &filter, CATFILTER_NONE, TRUE},
        {"uncategorized drops categorised", &work, &filter, CATFILTER_UNCATEGORIZED, FALSE},
        {"uncategorized keeps uncategorised", &none, &filter, CATFILTER_UNCATEGORIZED, TRUE},
        {"any keeps a listed category ignoring case", &work, &filter, CATFILTER_ANY, TRUE},
        {"any drops an item without categories", &none, &filter, CATFILTER_ANY, FALSE},
        {"any with an empty filter keeps all", &none, &emptyFilter, CATFILTER_ANY, TRUE},
        {"any with no filter keeps all", &none, nullptr, CATFILTER_ANY, TRUE},
        {"exclude drops a listed category", &work, &filter, CATFILTER_EXCLUDE, FALSE},
        {"exclude keeps others", &none, &filter, CATFILTER_EXCLUDE, TRUE},
        {"exclude with an empty filter keeps all", &work, &emptyFilter, CATFILTER_EXCLUDE, TRUE},
        {"mode 3 keeps none", &work, &emptyFilter, 3, FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(PassesCategoryFilter(*c.item, c.filter, c.mode), c.passes) << c.edge;
}

}  // namespace
