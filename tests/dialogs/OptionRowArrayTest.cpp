// The settings list's rows: what a row keeps, finding rows, growing, and
// resetting every option of a page.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/OptionRowArray.h"
#include "options/OptionDword.h"

namespace {

// The values start at 1, so a current value of 0 can't be mistaken for one of the choices.
constexpr COptionChoice kChoices[] = {{1, 0, u"one"}, {2, 0, u"two"}, {3, 0, u"three"}};

// Both helpers pass on AddRow's result, which is the number of rows after the call.
int AddLink(COptionRowArray& rows, UINT rowId, const WCHAR* label) {
    return rows.AddRow(OptionRowKind::Link, nullptr, rowId, label, nullptr, TRUE, 0, FALSE, FALSE, 0);
}

int AddOption(COptionRowArray& rows, COption& option, UINT rowId) {
    return rows.AddRow(OptionRowKind::Option, &option, rowId, nullptr, nullptr, FALSE, 0, FALSE, FALSE, 0);
}

TEST(OptionRowArray, RowKeepsCopiesOfItsTexts) {
    COptionRowArray rows;
    std::u16string label = u"Week";
    std::u16string second = u"Mon";
    // The values passed are all distinguishable, so arguments mixed up inside AddRow would show in
    // the checks below.
    ASSERT_EQ(rows.AddRow(OptionRowKind::Link, nullptr, 9001, label.c_str(), second.c_str(), TRUE, 7, FALSE, TRUE, 8),
              1);
    // A row that had kept the caller's pointers would now show the new text or read freed memory.
    label = u"changed";
    second = u"changed";
    const COptionRow* row = rows.GetAt(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::u16string(row->GetLabel()), u"Week");
    EXPECT_EQ(std::u16string(row->GetSecondText()), u"Mon");
    EXPECT_EQ(row->GetKind(), OptionRowKind::Link);
    EXPECT_EQ(row->GetRowId(), 9001u);
    EXPECT_TRUE(row->HasChevron());
    EXPECT_TRUE(row->ShowsDescription());
    EXPECT_FALSE(row->IsHeading());
    EXPECT_EQ(row->GetCallerValue(), 7);
    EXPECT_EQ(row->GetSecondCallerValue(), 8);
    // Both stay at their starting values until a list window measures the row.
    EXPECT_FALSE(row->IsInline());
    EXPECT_EQ(row->GetValueWidth(), 0);
}

// Null is kept apart from an empty text, so callers of these getters have to allow for it.
TEST(OptionRowArray, NullTextsStayNull) {
    COptionRowArray rows;
    ASSERT_EQ(AddLink(rows, 0, nullptr), 1);
    EXPECT_EQ(rows.GetAt(0)->GetLabel(), nullptr);
    EXPECT_EQ(rows.GetAt(0)->GetSecondText(), nullptr);
}

TEST(OptionRowArray, OutOfRangeIndicesGiveNoRow) {
    COptionRowArray rows;
    EXPECT_EQ(rows.GetAt(0), nullptr);
    AddLink(rows, 1, u"a");
    EXPECT_EQ(rows.GetAt(-1), nullptr);
    // The array already has room for more rows here, so the limit must be the count and not the
    // capacity.
    EXPECT_EQ(rows.GetAt(1), nullptr);
    EXPECT_NE(rows.GetAt(0), nullptr);
}

// Ids need not be unique; a later row with the same id is reached only by its index.
TEST(OptionRowArray, FindGivesTheFirstRowWithTheId) {
    COptionRowArray rows;
    AddLink(rows, 5, u"first five");
    AddLink(rows, 6, u"six");
    AddLink(rows, 5, u"second five");
    ASSERT_NE(rows.Find(5), nullptr);
    EXPECT_EQ(std::u16string(rows.Find(5)->GetLabel()), u"first five");
    EXPECT_EQ(rows.Find(7), nullptr);
}

TEST(OptionRowArray, GrowsSixteenRowsAtATimeAndKeepsTheOrder) {
    COptionRowArray rows;
    EXPECT_EQ(rows.GetCapacity(), 0);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(AddLink(rows, static_cast<UINT>(100 + i), nullptr), i + 1);
        // With steps of 16, rows 1 to 16 give a capacity of 16, the 17th raises it to 32 and the
        // 33rd to 48.
        EXPECT_EQ(rows.GetCapacity(), (i / COptionRowArray::kGrowBy + 1) * COptionRowArray::kGrowBy) << i;
    }
    for (int i = 0; i < 40; ++i) EXPECT_EQ(rows.GetAt(i)->GetRowId(), static_cast<UINT>(100 + i));
}

TEST(OptionRowArray, FreeLeavesAnEmptyArray) {
    COptionRowArray rows;
    for (int i = 0; i < 20; ++i) AddLink(rows, 1, u"row");
    rows.Free();
    EXPECT_EQ(rows.GetCount(), 0);
    EXPECT_EQ(rows.GetCapacity(), 0);
    EXPECT_EQ(rows.GetAt(0), nullptr);
    // The array can be filled again after Free, and counting starts over.
    EXPECT_EQ(AddLink(rows, 1, u"again"), 1);
}

TEST(OptionRowArray, ResetAllResetsEveryOptionRowAndSkipsTheOthers) {
    COptionDword first;
    // The argument after the choices is the value that a reset returns to, 1 here and 2 for the
    // second option.
    first.Init(nullptr, FALSE, 1, u"Test.First", u"First", 3, kChoices, 1, FALSE);
    COptionDword second;
    second.Init(nullptr, FALSE, 2, u"Test.Second", u"Second", 3, kChoices, 2, FALSE);
    first.SetCurrent(3);
    second.SetCurrent(3);
    COptionRowArray rows;
    AddOption(rows, first, 100);
    AddLink(rows, 9109, u"link");
    // An option row without an option, placed before the second one on purpose: the reset has to
    // pass over it and carry on to the rows behind.
    rows.AddRow(OptionRowKind::Option, nullptr, 101, nullptr, nullptr, FALSE, 0, FALSE, FALSE, 0);
    AddOption(rows, second, 102);
    rows.ResetAll();
    EXPECT_EQ(first.GetCurrent(), 1u);
    EXPECT_EQ(second.GetCurrent(), 2u);
}

}  // namespace
