// Option sets and their files: loading, saving, the header lines, the safe
// save, and values from outside checked on the way in.
#include <gtest/gtest.h>

#include <string>

#include "../support/LanguageModule.h"
#include "Utf8.h"
#include "options/OptionColor.h"
#include "options/OptionDate.h"
#include "options/OptionDword.h"
#include "options/OptionSet.h"
#include "options/OptionText.h"
#include "options/OptionYesNo.h"
#include "utilities/DateTime.h"

namespace {

constexpr COptionChoice kRules[] = {{0, 0, u"a"}, {1, 0, u"b"}, {2, 0, u"c"}, {3, 0, u"d"}};

// A small schema of one option of each kind that files hold.
class CTestSet : public COptionSet {
public:
    explicit CTestSet(const WCHAR* path, DWORD setFlags = OPTSET_SAVE_DEFAULTS) {
        SetFlags(setFlags);
        weekOne.Init(this, TRUE, 9999, u"Cal.WeekOne", nullptr, 4, kRules, 1, TRUE);
        days.InitRange(this, TRUE, 9999, u"Agenda.Days", nullptr, 1, 7, 5, TRUE);
        tips.InitRange(this, TRUE, 9999, u"App.UserTips", nullptr, 0, 0xFFFFFFFFu, 0, TRUE);
        bold.Init(this, TRUE, 9999, u"Week.TextBold", nullptr, 0, TRUE);
        subjects.Init(this, TRUE, 9999, u"App.ApptSubj", nullptr, u"Meeting,Lunch", FALSE, FALSE);
        color.Init(this, TRUE, 9999, u"Appt", 0, RGB(37, 79, 129), 0);
        date.Init(this, TRUE, 9999, u"Test.Date", 0, 39453.0, nullptr, FALSE, nullptr, nullptr);
        SetFile(path);
    }
    COptionDword weekOne;
    COptionDword days;
    COptionDword tips;
    COptionYesNo bold;
    COptionText subjects;
    COptionColor color;
    COptionDate date;
};

class OptionSets : public pal::testing::DeviceTest {
protected:
    std::string Utf16(const std::u16string& text) {
        std::string bytes("\xFF\xFE", 2);
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return bytes;
    }
    std::string FileText(const std::string& relative) {
        return programtest::Utf16FileToUtf8(programtest::ReadDeviceFile(device_, relative));
    }
    bool HostExists(const std::string& relative) { return std::filesystem::exists(device_.HostPath(relative)); }
};

TEST_F(OptionSets, SaveWritesEveryKindAndLoadReadsItBack) {
    CTestSet set(u"\\options.dat");
    EXPECT_FALSE(set.Load());  // no file yet: a first run
    set.weekOne.SelectIndex(3);
    set.tips.SetCurrent(0x80000001u);
    set.bold.Toggle();
    set.subjects.SetText(u"Call||Write,Pipe|!\r\nNext");
    set.color.SetCurrent(RGB(255, 128, 0));
    ASSERT_TRUE(set.Save());
    EXPECT_EQ(programtest::ReadDeviceFile(device_, "options.dat").substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(FileText("options.dat"),
              "Cal.WeekOne=3\r\nAgenda.Days=5\r\nApp.UserTips=2147483649\r\nWeek.TextBold=1\r\n"
              "App.ApptSubj=Call|!|Write,Pipe|!!||Next\r\nAppt=00ff8000\r\n");
    EXPECT_FALSE(HostExists("options.dat.new"));
    EXPECT_FALSE(HostExists("options.dat.old"));

    CTestSet again(u"\\options.dat");
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(again.IsLoaded());
    EXPECT_EQ(again.weekOne.GetCurrent(), 3u);
    EXPECT_EQ(again.tips.GetCurrent(), 0x80000001u);  // bit 31 survives
    EXPECT_EQ(again.bold.GetCurrent(), 1u);
    EXPECT_EQ(pal::testing::ToUtf8(again.subjects.GetText()), "Call||Write,Pipe|!\r\nNext");
    EXPECT_EQ(again.color.GetCurrent(), RGB(255, 128, 0));
}

TEST_F(OptionSets, HeaderLinesAndDefaults) {
    CTestSet set(u"\\options.dat", 0);
    set.SetSource(nullptr, u"Palvero", u"1.0");
    set.days.SetCurrent(3);
    ASSERT_TRUE(set.Save());
    const std::string text = FileText("options.dat");
    EXPECT_EQ(text.rfind("Application=Palvero\r\nVersion=1.0\r\nDevice=PocketPC ", 0), 0u) << text;
    // With flag bit 0 clear only the option away from its default is written.
    EXPECT_NE(text.find("\r\nAgenda.Days=3\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Cal.WeekOne"), std::string::npos);
}

TEST_F(OptionSets, LoadResetsThenAppliesTheFile) {
    device_.WriteHostFile("options.dat", Utf16(u"Application=Palvero\r\nDevice=X\r\nUnknown.Key=1\r\n"
                                               u" cal.weekone = 2 \r\nCal.WeekOne=0\nweek.textbold=1\n"
                                               u"Agenda.Days=9\r\nApp.UserTips=-1\r\nAppt=zz\r\nTest.Date=nan"));
    CTestSet set(u"\\options.dat");
    set.subjects.SetText(u"changed before the load");
    ASSERT_TRUE(set.Load());
    EXPECT_EQ(set.weekOne.GetCurrent(), 0u);  // keys ignore case; the later line wins
    EXPECT_EQ(set.bold.GetCurrent(), 1u);
    EXPECT_EQ(set.days.GetCurrent(), 5u);           // out of its range: the default
    EXPECT_EQ(set.tips.GetCurrent(), 0xFFFFFFFFu);  // a signed mask of old files
    EXPECT_EQ(set.color.GetCurrent(), RGB(0, 0, 0));
    EXPECT_EQ(set.date.GetCurrent(), DATE_NONE);
    EXPECT_EQ(std::u16string(set.subjects.GetText()), u"Meeting,Lunch");  // not in the file: its default

    device_.WriteHostFile("options.dat", Utf16(u"Cal.WeekOne=7\r\nWeek.TextBold=2\r\nAgenda.Days=x"));
    ASSERT_TRUE(set.Load());
    EXPECT_EQ(set.weekOne.GetCurrent(), 1u);  // no choice has 7
    EXPECT_EQ(set.bold.GetCurrent(), 0u);
    EXPECT_EQ(set.days.GetCurrent(), 5u);
}

TEST_F(OptionSets, ShortAndForeignFiles) {
    CTestSet set(u"\\options.dat");
    device_.WriteHostFile("options.dat", std::string("\xFF\xFE", 2) + "A");
    EXPECT_TRUE(set.Load());  // only the mark and a byte: read, nothing in it
    device_.WriteHostFile("options.dat", "Cal.WeekOne=3\r\n");
    EXPECT_FALSE(set.Load());  // 8-bit text is refused whole
    EXPECT_EQ(set.weekOne.GetCurrent(), 1u);
    CTestSet unbound(u"");
    COptionSet none;
    EXPECT_FALSE(none.Load());
    EXPECT_FALSE(none.Save());
}

TEST_F(OptionSets, AFileThatCouldNotBeReadIsNotOverwrittenWithDefaults) {
    const std::string foreign = "Cal.WeekOne=3\r\nWeek.TextBold=1\r\n";
    device_.WriteHostFile("options.dat", foreign);
    {
        CTestSet set(u"\\options.dat");
        EXPECT_FALSE(set.Load());
        EXPECT_TRUE(set.Save());  // every option at its default: nothing written
        EXPECT_EQ(programtest::ReadDeviceFile(device_, "options.dat"), foreign);
        // A change is saved, and the unread file kept beside.
        set.days.SetCurrent(2);
        ASSERT_TRUE(set.Save());
        EXPECT_EQ(programtest::ReadDeviceFile(device_, "options.dat.bak"), foreign);
        EXPECT_NE(FileText("options.dat").find("Agenda.Days=2"), std::string::npos);
    }
}

TEST_F(OptionSets, AFailedSaveIsReportedAndKeepsTheOldFile) {
    CTestSet set(u"\\options.dat");
    set.days.SetCurrent(6);
    ASSERT_TRUE(set.Save());
    const std::string saved = programtest::ReadDeviceFile(device_, "options.dat");
    // The new file cannot be created: a folder is in its way.
    CreateDirectoryW(u"\\options.dat.new", nullptr);
    set.days.SetCurrent(2);
    EXPECT_FALSE(set.Save());
    EXPECT_EQ(programtest::ReadDeviceFile(device_, "options.dat"), saved);
    RemoveDirectoryW(u"\\options.dat.new");
    EXPECT_FALSE(set.WriteFile(u"\\no such folder\\options.dat"));
    EXPECT_FALSE(set.WriteFile(u""));
}

TEST_F(OptionSets, ASaveCutShortBetweenItsMovesLeavesTheOldFileToLoad) {
    {
        CTestSet set(u"\\options.dat");
        set.days.SetCurrent(4);
        ASSERT_TRUE(set.Save());
    }
    // As after a power loss between the two moves: only the old file is left,
    // beside a new one whose write a kill cut short.
    ASSERT_TRUE(MoveFileW(u"\\options.dat", u"\\options.dat.old"));
    device_.WriteHostFile("options.dat.new", std::string("\xFF\xFE"
                                                         "A\0g\0",
                                                         6));
    CTestSet set(u"\\options.dat");
    EXPECT_TRUE(set.Load());
    EXPECT_EQ(set.days.GetCurrent(), 4u);
    set.days.SetCurrent(3);
    ASSERT_TRUE(set.Save());
    CTestSet again(u"\\options.dat");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.days.GetCurrent(), 3u);
    // Nothing is left beside the file once a save has put it in place.
    EXPECT_FALSE(HostExists("options.dat.new"));
    EXPECT_FALSE(HostExists("options.dat.old"));
}

TEST_F(OptionSets, FindingOptionsAndBuffers) {
    CTestSet set(u"\\options.dat");
    EXPECT_EQ(set.GetCount(), 7);
    EXPECT_EQ(set.FindByName(u"agenda.DAYS"), &set.days);
    EXPECT_EQ(set.FindByName(u""), nullptr);
    EXPECT_EQ(set.FindByName(nullptr), nullptr);
    EXPECT_EQ(set.FindById(9999), &set.weekOne);
    EXPECT_EQ(set.GetAt(6), &set.date);
    EXPECT_EQ(set.GetAt(7), nullptr);
    EXPECT_FALSE(set.Add(nullptr));
    set.days.SetCurrent(2);
    set.bold.SetCurrent(1);
    set.ResetToDefaults(0);
    EXPECT_EQ(set.days.GetCurrent(), 5u);
    EXPECT_EQ(set.bold.GetCurrent(), 0u);

    const std::u16string update = u"Agenda.Days=7\nWeek.TextBold=1";
    EXPECT_EQ(set.LoadFromBuffer(update.data(), static_cast<int>(update.size() * 2)), 2);
    EXPECT_EQ(set.days.GetCurrent(), 7u);
    EXPECT_EQ(set.LoadFromBuffer(nullptr, 0), 0);
    EXPECT_EQ(std::u16string(set.GetString(723)), u"");  // no module
    EXPECT_FALSE(COptionSet::ApplyPair(u"A", u"1", nullptr));
}

}  // namespace
