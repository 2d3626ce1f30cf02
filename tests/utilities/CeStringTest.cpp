/*
 * Checks a reference-counted string: copies share one block, and a change to one of them must
 * leave the others' text and counts right. The cases build strings, copy or alter them, then
 * compare content, count and block identity. Several feed a string its own text, which works out
 * only if the old block outlives the copying. The last two move the count from several threads at
 * once, where a lost update or a double free would show.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/crt.h"
#include "utilities/CeString.h"

namespace {

// Builds a std::u16string up to the first terminator, so comparisons go by content; a wrong stored
// length would not show here, which is why some cases check GetLength as well.
std::u16string Text(const CeString& s) { return std::u16string(s.c_str()); }

TEST(CeString, CopiesShareOneCountedBlock) {
    CeString a(u"hello");
    CeString b(a);
    CeString c;
    c = a;
    EXPECT_TRUE(a.SharesBlockWith(b));
    EXPECT_TRUE(a.SharesBlockWith(c));
    EXPECT_EQ(a.RefCount(), 3);

    // Changing one through assignment leaves the other two with the old text.
    b = u"other";
    EXPECT_EQ(Text(b), u"other");
    EXPECT_EQ(b.RefCount(), 1);
    EXPECT_EQ(Text(a), u"hello");
    EXPECT_EQ(Text(c), u"hello");
    // Three holders less b, which moved to a block of its own.
    EXPECT_EQ(a.RefCount(), 2);
}

TEST(CeString, AssigningToItselfOrASharerKeepsTheCount) {
    CeString a(u"same");
    CeString b(a);
    CeString& alias = a;
    // Both sides are one object: taking and dropping the same block must cancel out, leaving a and
    // b as its two holders.
    a = alias;
    EXPECT_EQ(a.RefCount(), 2);
    a = b;
    EXPECT_EQ(a.RefCount(), 2);
    // Assigning the string's own text through its pointer copies before releasing.
    a = a.c_str();
    EXPECT_EQ(Text(a), u"same");
    EXPECT_EQ(Text(b), u"same");
}

TEST(CeString, EmptyTextIsSharedAndNeverCounted) {
    // Three ways to no text: nothing given, a null pointer and a zero-length literal.
    CeString a, b(static_cast<const WCHAR*>(nullptr)), c(u"");
    EXPECT_TRUE(a.IsEmpty() && b.IsEmpty() && c.IsEmpty());
    EXPECT_TRUE(a.SharesBlockWith(b));
    EXPECT_EQ(a.RefCount(), 0);
    a = b;
    // The empty text has a count of 0, so releasing it must not take the count below zero.
    a.Release();
    EXPECT_EQ(a.RefCount(), 0);
    EXPECT_EQ(Text(a), u"");
    EXPECT_EQ(a.GetLength(), 0);
}

TEST(CeString, ResourceNumbersPassedAsPointersGiveTheEmptyText) {
    // A resource number is no readable address, so it has to be told apart by its value before
    // anything is read through it. 0xFFFF below is the highest such number.
    CeString fromNumber(reinterpret_cast<const WCHAR*>(static_cast<UINT_PTR>(0x1234)));
    EXPECT_TRUE(fromNumber.IsEmpty());
    CeString assigned(u"x");
    assigned = MAKEINTRESOURCEW(0xFFFF);
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST(CeString, InitTakesALengthOrMeasures) {
    CeString s;
    EXPECT_EQ(s.Init(u"abcdef", 3), 3);
    EXPECT_EQ(Text(s), u"abc");
    s.Release();
    EXPECT_EQ(s.Init(u"abcdef", -1), 6);
    EXPECT_EQ(s.GetLength(), 6);
    s.Release();
    // Zero is a real length and gives the empty text; -1 is what asks for measuring.
    EXPECT_EQ(s.Init(u"abc", 0), 0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CeString, AppendBuildsANewBlock) {
    CeString a(u"abc");
    CeString shared(a);
    a.Append(u"");
    a.Append(u"zzz", 0);
    EXPECT_TRUE(a.SharesBlockWith(shared));  // nothing appended: same block

    // Takes two of the five characters: "abc" and "de" give "abcde". The new block leaves `shared`
    // alone on the old one, so both counts are 1.
    a.Append(u"defgh", 2);
    EXPECT_EQ(Text(a), u"abcde");
    EXPECT_EQ(a.RefCount(), 1);
    EXPECT_EQ(Text(shared), u"abc");
    EXPECT_EQ(shared.RefCount(), 1);

    CeString empty;
    empty.Append(u"first");
    EXPECT_EQ(Text(empty), u"first");
    EXPECT_EQ(empty.RefCount(), 1);

    // Appending the string's own text.
    a.Append(a.c_str());
    // The source lay in the block being replaced, which had to last until its characters were
    // copied.
    EXPECT_EQ(Text(a), u"abcdeabcde");
}

TEST(CeString, TrimRemovesBlanksAndTabsOnly) {
    struct Case {
        const WCHAR* in;
        const WCHAR* left;
        const WCHAR* right;
        const WCHAR* both;
    } cases[] = {
        {u"  word\t ", u"word\t ", u"  word", u"word"},       {u"   ", u"", u"", u""},
        {u"\t\tx y\t", u"x y\t", u"\t\tx y", u"x y"},         {u"plain", u"plain", u"plain", u"plain"},
        {u"\nline\n", u"\nline\n", u"\nline\n", u"\nline\n"}, {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        // Each trim gets a string of its own, so one result cannot hide a fault in another.
        CeString left(c.in), right(c.in), both(c.in);
        left.TrimLeft();
        right.TrimRight();
        both.Trim();
        EXPECT_EQ(Text(left), c.left);
        EXPECT_EQ(Text(right), c.right);
        EXPECT_EQ(Text(both), c.both);
    }
}

TEST(CeString, TrimNeverWritesASharedBlock) {
    CeString a(u"  word \t");
    CeString b(a);
    // b still reads the untrimmed block, so a must move to a new one, leaving b as sole holder.
    a.Trim();
    EXPECT_EQ(Text(a), u"word");
    EXPECT_EQ(Text(b), u"  word \t");
    EXPECT_EQ(b.RefCount(), 1);
    CeString blanks(u" \t ");
    blanks.Trim();
    EXPECT_TRUE(blanks.IsEmpty());
}

TEST(CeString, FormatMayUseItsOwnText) {
    CeString s(u"abc");
    // The argument points into the text being replaced, so the result must be complete before the
    // old block goes.
    s.Format(u"%s%c", s.c_str(), u'!');
    EXPECT_EQ(Text(s), u"abc!");
    s.Format(u"%d-%s", 42, u"x");
    EXPECT_EQ(Text(s), u"42-x");
    s.Format(u"");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CeString, FormatKeepsLongResultsWhole) {
    // Longer than the old 1024-character buffer: neither cut nor read past.
    std::u16string longText(3000, u'x');
    CeString s;
    s.Format(u"[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 3002);
    EXPECT_EQ(Text(s), u"[" + longText + u"]");
}

TEST(CeString, AssignIntUsesTheRadix) {
    CeString s;
    s.AssignInt(-255, 10);
    EXPECT_EQ(Text(s), u"-255");
    s.AssignInt(255, 16);
    EXPECT_EQ(Text(s), u"ff");
}

TEST(CeString, MakeUniqueGivesAPrivateBlock) {
    CeString a(u"text");
    CeString b(a);
    a.MakeUnique();
    EXPECT_FALSE(a.SharesBlockWith(b));
    EXPECT_EQ(a.RefCount(), 1);
    EXPECT_EQ(b.RefCount(), 1);
    // A write through GetBuffer reaches every holder of the block; after MakeUnique that is a
    // alone.
    a.GetBuffer()[0] = u'n';
    EXPECT_EQ(Text(a), u"next");
    EXPECT_EQ(Text(b), u"text");

    const WCHAR* before = a.c_str();
    a.MakeUnique();  // already private: unchanged
    EXPECT_EQ(a.c_str(), before);
}

// A MakeUnique racing with the other holder's release must still free the old
// block exactly once (LeakSanitizer and ThreadSanitizer watch this test). One
// releasing thread serves every round: both sides wait for the round's number
// and then go at once, closer together than a thread just started would be.
TEST(CeString, MakeUniqueRacingAReleaseFreesTheOldBlock) {
    constexpr int kRounds = 2000;
    std::atomic<int> round{-1};     // the round whose copy may be released
    std::atomic<int> released{-1};  // the last round whose copy was
    // A plain pointer is enough: it is written before `round` is stored and read after `round` is
    // loaded, and not written again until `released` has caught up.
    CeString* copy = nullptr;       // handed over with `round`
    std::thread other([&] {
        for (int r = 0; r < kRounds; ++r) {
            while (round.load() < r) std::this_thread::yield();
            delete copy;
            released.store(r);
        }
    });
    for (int r = 0; r < kRounds; ++r) {
        CeString a(u"shared text");
        copy = new CeString(a);
        round.store(r);
        // The count starts at 2 and both sides let go at once. Either a copies and drops the old
        // block, or it finds itself the last holder and keeps it.
        a.MakeUnique();
        while (released.load() < r) std::this_thread::yield();
        EXPECT_EQ(Text(a), u"shared text");
        EXPECT_EQ(a.RefCount(), 1);
    }
    other.join();
}

TEST(CeString, CopiesAcrossThreadsKeepTheCountRight) {
    CeString source(u"option text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&source] {
            for (int i = 0; i < 5000; ++i) {
                // Each pass adds two holders to the source's block and drops them again, so after
                // 4 x 5000 passes just the source's own count may remain.
                CeString copy(source);
                CeString another;
                another = copy;
                EXPECT_EQ(another.GetLength(), 11);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(source.RefCount(), 1);
}

}  // namespace
