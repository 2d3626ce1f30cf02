// The application option schema: the first start's file (golden), values
// read back, the computed defaults and the schema's helpers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "../support/LanguageModule.h"
#include "SchemaTesting.h"
#include "Utf8.h"
#include "options/AppOptions.h"

namespace {

// Exercises CAppOptions on a temporary device whose profile and facts stand for the screen, locale
// and phone of the hardware. A test registers the options on such a device, which computes the
// defaults and reads the option file if there is one. It then checks values through the typed
// fields, through the general COption interface, or as a text map that lets two sets be compared
// whole. Sources and file are set before the keys are registered, and a test that needs another
// device opens it before it creates the options. Destroying the options saves them, so a value can
// pass from one instance to the next.
constexpr const WCHAR* kFile = u"\\Program Files\\Palvero\\palvero.dat";
constexpr const char* kHostFile = "Program Files/Palvero/palvero.dat";

// Reads a choice's text through a buffer of 128 characters. A length of zero or less becomes an
// empty string, as a negative one cast to size_t would be a huge count.
std::u16string ChoiceText(const COption& option, int index) {
    WCHAR text[128];
    const int n = option.GetChoiceText(index, text, 128);
    return std::u16string(text, static_cast<size_t>(n > 0 ? n : 0));
}

// The value of every option as text, by key.
std::map<std::u16string, std::u16string> Values(const COptionSet& set) {
    std::map<std::u16string, std::u16string> values;
    for (int i = 0; i < set.GetCount(); ++i) {
        const COption* option = set.GetAt(i);
        VARIANT value, text;
        VariantInit(&value);
        VariantInit(&text);
        option->GetValue(&value);
        // Numbers and texts alike are turned into a BSTR, so options of different kinds fit in one
        // map and two whole sets compare with a single ==.
        VariantChangeType(&text, &value, 0, VT_BSTR);
        // An option without a text has a null bstrVal, which a u16string can't be built from. It
        // is stored as empty, so the map doesn't tell an absent text from an empty one.
        values[option->GetName()] = text.bstrVal ? std::u16string(text.bstrVal) : std::u16string();
        VariantClear(&value);
        VariantClear(&text);
    }
    return values;
}

class AppOptionsTest : public ::testing::Test {
protected:
    // SetUp calls this with the plain Pocket PC, and a test may call it again for another device.
    // The language module is then installed anew, so module_ goes with the device now in device_.
    // Options registered before such a call would still be tied to the earlier device.
    void Open(const char* profile = "pocketpc", const pal::testing::ProfileFacts& facts = {}) {
        device_ = std::make_unique<pal::testing::TempDevice>(profile, facts);
        module_ = programtest::InstallLanguageModule(*device_);
    }
    void SetUp() override { Open(); }
    // The order matters: the sources feed the computed defaults and the file is read during
    // registration, so both have to be in place before RegisterKeys.
    void Register(CAppOptions& options, const CAppOptionSources& sources = CAppOptionSources()) {
        options.SetSources(sources);
        options.SetFile(kFile);
        options.RegisterKeys(module_, u"Palvero", u"1.0.3910");
    }
    std::string FileText() { return programtest::Utf16FileToUtf8(programtest::ReadDeviceFile(*device_, kHostFile)); }
    // Writes the text as UTF-16 with its byte order mark FF FE and the low byte of each character
    // first: 'A' (U+0041) becomes 41 00. Call it before Register, which is when the file is read.
    void WriteFile(const std::u16string& text) {
        std::string bytes("\xFF\xFE", 2);
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        device_->WriteHostFile(kHostFile, bytes);
    }

    std::unique_ptr<pal::testing::TempDevice> device_;
    HMODULE module_ = nullptr;
};

TEST_F(AppOptionsTest, FirstStartWritesEveryOptionInRegistrationOrder) {
    {
        CAppOptions options;
        Register(options);
        EXPECT_FALSE(options.IsLoaded());  // no file: a first run
        EXPECT_EQ(options.GetCount(), 174);
    }  // the destructor saves
    // The raw bytes are kept for the check of the byte order mark; the text compared below has
    // gone through the conversion to UTF-8.
    const std::string bytes = programtest::ReadDeviceFile(*device_, kHostFile);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::string text = FileText();
    schematest::ExpectMatchesGolden(text, "palvero.dat.txt");
    size_t lines = 0;
    // Steps two characters past each hit, so every CR LF is counted once.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    // Three lines come on top of one for each of the 174 options. A line break written raw inside
    // a value would raise the count.
    EXPECT_EQ(lines, 3u + 174u);

    // The next start reads it and finds every value again.
    CAppOptions again;
    Register(again);
    EXPECT_TRUE(again.IsLoaded());
    // Given no file, this set holds nothing but computed defaults. Equal maps therefore show that
    // writing and reading the file changed no value.
    CAppOptions fresh;
    fresh.SetSources(CAppOptionSources());
    fresh.RegisterKeys(module_, u"Palvero", u"1.0.3910");  // no file: the defaults
    EXPECT_EQ(Values(again), Values(fresh));
}

TEST_F(AppOptionsTest, KindsTypesAndRanges) {
    CAppOptions options;
    Register(options);
    // A kind not seen before starts at 0 through operator[]. The six counts below add up to 174,
    // and so do the 23 texts and 151 numbers, so a new option has to be entered in both groups as
    // well as in the total.
    std::map<DWORD, int> kinds;
    int texts = 0, numbers = 0;
    for (int i = 0; i < options.GetCount(); ++i) {
        const COption* option = options.GetAt(i);
        ++kinds[option->GetKind()];
        (option->GetValueType() == VT_BSTR ? texts : numbers)++;
    }
    EXPECT_EQ(kinds[OPTKIND_YESNO], 86);
    EXPECT_EQ(kinds[OPTKIND_CHOICE], 62);
    EXPECT_EQ(kinds[OPTKIND_TEXT], 22);
    EXPECT_EQ(kinds[OPTKIND_TEXTPICK], 1);
    EXPECT_EQ(kinds[OPTKIND_TIME], 1);
    EXPECT_EQ(kinds[OPTKIND_DURATION], 2);
    EXPECT_EQ(texts, 23);
    EXPECT_EQ(numbers, 151);
    // Both ends of a range count: 0 to 5000 gives 5001 choices.
    EXPECT_EQ(options.app.splashDelay.GetChoiceCount(), 5001);
    EXPECT_EQ(options.app.viewLast.GetChoiceCount(), 9999);
    EXPECT_EQ(options.month.goToView.GetChoiceCount(), 10000);
    EXPECT_EQ(options.month.days.GetChoiceCount(), 256);
    EXPECT_EQ(options.hourlyDay.altTimeZone.GetChoiceCount(), 100000);
    // An option that takes any 32-bit value reports no choices, as their number, 4294967296,
    // wouldn't fit a 32-bit count. Zero here doesn't mean that nothing is allowed.
    EXPECT_EQ(options.app.userTips.GetChoiceCount(), 0);
    EXPECT_EQ(options.tasks.groupExp.GetChoiceCount(), 0);
    // Comparing addresses shows that a lookup returns the member itself, so a change made through
    // the result reaches the typed field.
    EXPECT_EQ(options.FindById(OPTID_VIEWMENU), &options.app.viewMenu);
    EXPECT_EQ(options.FindByName(u"rmd.event"), &options.rmd.event);
}

TEST_F(AppOptionsTest, ChangedValuesReadBack) {
    // Declared outside the block because it must outlive the first options object, whose
    // destructor writes the file.
    std::map<std::u16string, std::u16string> saved;
    {
        CAppOptions options;
        Register(options);
        options.cal.weekOne.SelectIndex(3);
        // The high bit is set, so the value is above the signed 32-bit range and would come back
        // changed if it were written or read as a signed number that isn't converted back.
        options.app.userTips.SetCurrent(0x80000004u);
        options.tasks.groupExp.SetCurrent(0xFFFFFFFFu);
        // The file form writes a line break as two bars. This text holds two real bars and a bar
        // right before a real break, the two cases that need escaping to read back unchanged.
        options.app.apptSubj.SetText(u"Meeting,A || B,C|\r\nD");
        options.agenda.categories.SetText(u"Work, Personal");
        options.week.textBold.Toggle();
        // 20160 minutes are 14 days; 1439 in the next line is the last minute of a day, 23:59.
        options.rmd.appt.SetCurrent(20160);
        options.rmd.task.SetCurrent(1439);
        options.app.font.SetText(u"DejaVu Sans");
        options.hourlyDay.altTimeZone.SetCurrent(99999);
        saved = Values(options);
    }
    CAppOptions options;
    Register(options);
    EXPECT_EQ(Values(options), saved);
    EXPECT_EQ(options.app.userTips.GetCurrent(), 0x80000004u);
    EXPECT_EQ(std::u16string(options.app.apptSubj.GetText()), u"Meeting,A || B,C|\r\nD");
}

TEST_F(AppOptionsTest, ComputedDefaultsOfAnEnglishPocketPc) {
    CAppOptions options;
    Register(options);
    const COptionDword& startup = options.app.viewStartup;
    ASSERT_EQ(startup.GetChoiceCount(), 8);
    const char16_t* names[] = {u"Last view used", u"Today", u"Agenda",   u"Week",
                               u"Month",          u"Tasks", u"Contacts", u"Search"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ChoiceText(startup, i), names[i]);
    DWORD value;
    // An index and its value are different things: entry 4, Month, stores 6, which is also the
    // fourth number in the view order below.
    ASSERT_TRUE(startup.GetChoiceValue(4, value));
    EXPECT_EQ(value, 6u);
    EXPECT_EQ(std::u16string(options.app.viewOrder.GetText()), u"2,1,3,6,8,9,11");
    EXPECT_EQ(std::u16string(options.week.titleDate.GetText()), u"MMM yyyy");
    EXPECT_EQ(std::u16string(options.week.boxDate.GetText()), u"ddd M'/'d");
    EXPECT_EQ(std::u16string(options.agenda.date.GetText()), u"dddd MMM d");
    EXPECT_EQ(std::u16string(options.month.titleDate.GetText()), u"MMM yyyy");
    EXPECT_EQ(ChoiceText(options.cal.hrStatBegin, 6), u"6 AM");
    // Index 12 stands for hour 24, so unlike the list of begin hours, where index 6 is 6 AM, this
    // one doesn't start at hour 0.
    EXPECT_EQ(ChoiceText(options.cal.hrStatEnd, 12), u"12 AM");  // 24 is midnight
    EXPECT_EQ(ChoiceText(options.week.contentSize, 0), u"6 pt");
    EXPECT_EQ(options.month.textSize.GetChoiceCount(), 4);
    EXPECT_EQ(std::u16string(options.calTask.order1.GetLabel()), u"  Order");
    EXPECT_EQ(std::u16string(options.rmd.appt.GetDescription()), u"Reminder for appointments");
    EXPECT_EQ(options.app.previewSize.GetCurrent(), 9u);
    EXPECT_EQ(options.app.ppcNavBar.GetCurrent(), 1u);
    EXPECT_EQ(options.contacts.oneTouchDial.GetCurrent(), 1u);
    EXPECT_EQ(options.month.prevPosn.GetChoiceCount(), 4);
    EXPECT_EQ(options.month.prevPosn.GetCurrent(), 0u);
    EXPECT_EQ(std::u16string(options.app.font.GetCurrent()), u"Tahoma");
    EXPECT_EQ(std::u16string(options.app.imgNoItems.GetText()), u"");
}

TEST_F(AppOptionsTest, PicturesInTheImagesFolder) {
    // With both a .jpg and a .gif of the same name present, the .jpg is chosen.
    device_->WriteHostFile("Program Files/Palvero/Images/apptbkg.jpg", "jpeg");
    device_->WriteHostFile("Program Files/Palvero/Images/apptbkg.gif", "gif");
    // The name is found whatever its case, but the option holds the lower-case spelling and not
    // the one on the device.
    device_->WriteHostFile("Program Files/Palvero/Images/TaskBkg.GIF", "gif");
    CAppOptions options;
    Register(options);
    EXPECT_EQ(std::u16string(options.app.imgApptPrv.GetText()), u"\\Program Files\\Palvero\\Images\\apptbkg.jpg");
    EXPECT_EQ(std::u16string(options.app.imgTaskPrv.GetText()), u"\\Program Files\\Palvero\\Images\\taskbkg.gif");
    EXPECT_EQ(std::u16string(options.app.imgNoItems.GetText()), u"");
}

TEST_F(AppOptionsTest, FileValuesOutsideTheirChoicesGoBackToTheDefault) {
    // WeekOne=7, Days=0, InputModePref=12 and HrStatEnd=25 match no choice and fall back to 1, 5,
    // 7 and 20. The other four are valid and must stay, among them a SplashDelay of 0, which is a
    // real value and not a missing one.
    WriteFile(
        u"Cal.WeekOne=7\r\nAgenda.Days=0\r\nApp.InputModePref=12\r\nMonth.SMTWRFS=3\r\n"
        u"Cal.HrStatEnd=25\r\nHourlyDay.Resolution=15\r\nApp.SplashDelay=0\r\nApp.UserTips=4294967295\r\n");
    CAppOptions options;
    Register(options);
    EXPECT_TRUE(options.IsLoaded());
    EXPECT_EQ(options.cal.weekOne.GetCurrent(), 1u);
    EXPECT_EQ(options.agenda.days.GetCurrent(), 5u);
    EXPECT_EQ(options.app.inputModePref.GetCurrent(), 7u);
    EXPECT_EQ(options.cal.hrStatEnd.GetCurrent(), 20u);
    EXPECT_EQ(options.month.smtwrfs.GetCurrent(), 3u);
    EXPECT_EQ(options.hourlyDay.resolution.GetCurrent(), 15u);
    EXPECT_EQ(options.app.splashDelay.GetCurrent(), 0u);
    // An option without a choice list has nothing to be outside of, so even the largest DWORD is
    // kept.
    EXPECT_EQ(options.app.userTips.GetCurrent(), 0xFFFFFFFFu);
}

TEST_F(AppOptionsTest, ExtraSearchFieldsAndTips) {
    CAppOptions options;
    Register(options);
    EXPECT_EQ(options.GetExtraSearchField(0), 0x008A001Fu);  // company
    EXPECT_EQ(options.GetExtraSearchField(1), 0x00C2001Fu);
    EXPECT_EQ(options.GetExtraSearchField(2), 0u);
    EXPECT_EQ(options.GetExtraSearchField(3), 0u);
    EXPECT_TRUE(options.IsExtraSearchField(0x00C2001F));
    options.contacts.exSrch1.SetCurrent(0);
    EXPECT_EQ(options.GetExtraSearchField(0), 0u);
    // A slot set to no field holds 0, so asking for 0 finds it. A true result for 0 therefore
    // doesn't stand for a real field.
    EXPECT_TRUE(options.IsExtraSearchField(0));
    // The option stores a choice number, 9, which the getter turns into a field tag. exSrch3 is
    // slot 2, since slots count from 0.
    options.contacts.exSrch3.SetCurrent(9);
    EXPECT_EQ(options.GetExtraSearchField(2), 0x00A9001Fu);

    options.app.userTips.SetCurrent(1);
    // The argument is a bit mask that is added to the shown tips, and the earlier mask is
    // returned: 1 with 4 gives 5, and the call returns 1. Bit 2 isn't in 5, so that tip counts as
    // not shown.
    EXPECT_EQ(options.SetTipShown(4), 1u);
    EXPECT_EQ(options.app.userTips.GetCurrent(), 5u);
    EXPECT_TRUE(options.IsTipShown(4));
    EXPECT_FALSE(options.IsTipShown(2));
}

TEST_F(AppOptionsTest, InputModes) {
    CAppOptions options;
    Register(options);
    // Preferences 0 to 2 give mode 0 and 3 to 5 mode 1, each time with no capitals, upcase, then
    // upcase with words. Preferences 6 to 8 repeat the three but take the mode from the last one
    // used, where 3 gives mode 1 while 0 and 1 give mode 0. The unknown preference 12 gives all
    // zeros, even with a last mode of 3.
    const struct {
        DWORD preference, last, mode;
        WPARAM upcase, words;
    } cases[] = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {2, 0, 0, 1, 1}, {3, 0, 1, 0, 0}, {4, 0, 1, 1, 0}, {5, 0, 1, 1, 1},
        {6, 0, 0, 0, 0}, {6, 3, 1, 0, 0}, {7, 3, 1, 1, 0}, {8, 1, 0, 1, 1}, {8, 3, 1, 1, 1}, {12, 3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        options.app.inputModePref.SetCurrent(c.preference);
        options.app.inputModeLast.SetCurrent(c.last);
        const CAppOptions::InputModeSettings s = options.GetInputModeSettings();
        EXPECT_EQ(s.inputMode, c.mode) << c.preference << "/" << c.last;
        EXPECT_EQ(s.upcase, c.upcase) << c.preference;
        EXPECT_EQ(s.upcaseWords, c.words) << c.preference;
    }
    options.RememberInputMode(0x00020001);
    // 3 is the stored value that leads to mode 1 in the table above, and the 0 below leads back to
    // mode 0.
    EXPECT_EQ(options.app.inputModeLast.GetCurrent(), 3u);
    options.RememberInputMode(2);
    EXPECT_EQ(options.app.inputModeLast.GetCurrent(), 0u);
}

TEST_F(AppOptionsTest, SquareTouchScreenPutsThePreviewRight) {
    // Replaces the device made by SetUp; the options are created afterwards, so they see only this
    // one.
    Open("pocketpc", {{"ScreenWidth", "320"}, {"ScreenHeight", "320"}, {"Phone", "0"}});
    CAppOptionSources sources;
    // The resolution comes in through the sources and not through the device facts.
    sources.screenDpi = 128;
    CAppOptions options;
    Register(options, sources);
    EXPECT_EQ(options.month.prevPosn.GetChoiceCount(), 4);
    // The four positions are the same as on the plain Pocket PC; only the default moves from 0 to
    // 3.
    EXPECT_EQ(options.month.prevPosn.GetCurrent(), 3u);
    EXPECT_EQ(options.app.previewSize.GetCurrent(), 11u);
    EXPECT_EQ(options.contacts.oneTouchDial.GetCurrent(), 0u);
}

TEST_F(AppOptionsTest, SmartphoneInLandscape) {
    Open("smartphone-landscape");
    CAppOptions options;
    Register(options);
    ASSERT_EQ(options.month.prevPosn.GetChoiceCount(), 2);
    EXPECT_EQ(ChoiceText(options.month.prevPosn, 0), u"Left");
    EXPECT_EQ(ChoiceText(options.month.prevPosn, 1), u"Right");
    // GetCurrent returns the stored value and not an index: 3 is valid although the list has just
    // the indexes 0 and 1.
    EXPECT_EQ(options.month.prevPosn.GetCurrent(), 3u);
    EXPECT_EQ(options.app.ppcNavBar.GetCurrent(), 0u);
}

TEST_F(AppOptionsTest, GermanLocaleDefaults) {
    Open("pocketpc", {{"LocaleName", "de-DE"}, {"UserLocale", "0x0407"}});
    CAppOptions options;
    Register(options);
    // The same language module is installed as for the English tests, so the day order and the
    // separators follow the device's locale.
    EXPECT_EQ(std::u16string(options.week.boxDate.GetText()), u"ddd dd'.'MM");
    EXPECT_EQ(std::u16string(options.agenda.date.GetText()), u"dddd dd MMM");
    EXPECT_EQ(ChoiceText(options.cal.hrStatBegin, 6), u"06");
    EXPECT_EQ(ChoiceText(options.cal.firstDayOfWeek, 1), u"Montag");
}

}  // namespace
