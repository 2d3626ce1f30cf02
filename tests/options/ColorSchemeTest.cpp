// The colour schema: the first start's file (golden), colours read back, the
// byte order of the file's colours and the weekend labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/LanguageModule.h"
#include "SchemaTesting.h"
#include "options/ColorScheme.h"

namespace {

// Takes CColorScheme through its colour file on a test device: first write, reading, saving and
// reloading. Registering the keys loads the file if it exists, so a test that needs certain
// contents writes them first. The file spells a colour as hex digits in the order red, green,
// blue, while memory holds a COLORREF with red in the lowest byte, and the tests follow values
// across that swap in both directions. A handler for the contact event colour has to be set before
// registration to be told of the loaded value.
constexpr const WCHAR* kFile = u"\\Program Files\\Palvero\\palverocolors.dat";
constexpr const char* kHostFile = "Program Files/Palvero/palverocolors.dat";

class ColorSchemeTest : public pal::testing::DeviceTest {
protected:
    void SetUp() override { module_ = programtest::InstallLanguageModule(device_); }
    void Register(CColorScheme& colors) {
        colors.SetFile(kFile);
        colors.RegisterKeys(module_);
    }
    void WriteFile(const std::u16string& text) {
        std::string bytes("\xFF\xFE", 2);
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        device_.WriteHostFile(kHostFile, bytes);
    }
    HMODULE module_ = nullptr;
};

TEST_F(ColorSchemeTest, FirstStartWritesEveryColour) {
    {
        CColorScheme colors;
        Register(colors);
        EXPECT_EQ(colors.GetCount(), CColorScheme::kColorCount);
    }
    const std::string bytes = programtest::ReadDeviceFile(device_, kHostFile);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::string text = programtest::Utf16FileToUtf8(bytes);
    // rfind from position 0 can only match at the very start, so this is a test for the first
    // line.
    EXPECT_EQ(text.rfind("Appt=00254f81\r\n", 0), 0u);  // no header lines
    schematest::ExpectMatchesGolden(text, "palverocolors.dat.txt");

    CColorScheme again;
    Register(again);
    EXPECT_TRUE(again.IsLoaded());
    // Every colour reading back as its default shows that the byte swap on writing is undone on
    // reading.
    for (int i = 0; i < again.GetCount(); ++i) EXPECT_TRUE(again.GetAt(i)->IsDefault()) << i;
}

TEST_F(ColorSchemeTest, OneLineChangesOneColour) {
    WriteFile(u"Week.Date=00000000\r\n");
    CColorScheme colors;
    Register(colors);
    EXPECT_EQ(colors.weekDate.GetCurrent(), RGB(0, 0, 0));
    for (int i = 0; i < colors.GetCount(); ++i) {
        const COption* option = colors.GetAt(i);
        // Compares addresses, so exactly the one changed member is left out of the check.
        if (option != &colors.weekDate) {
            EXPECT_TRUE(option->IsDefault()) << i;
        }
    }
}

TEST_F(ColorSchemeTest, ByteOrderOfFileColours) {
    // 00FF0000 is red 255 and becomes the COLORREF 0x000000FF. The digits may be in either case.
    // Text that isn't hex, such as xyz, gives black and not the default colour.
    WriteFile(
        u"Appt=00FF0000\r\nAppt.Busy=0000ff00\r\nAppt.Free=000000FF\r\nTask.Normal=xyz\r\n"
        u"Task.Overdue=00a0B0c0\r\n");
    CColorScheme colors;
    Register(colors);
    EXPECT_EQ(colors.appt.GetCurrent(), 0x000000FFu);  // COLORREF 0x00BBGGRR: pure red
    EXPECT_EQ(colors.apptBusy.GetCurrent(), RGB(0, 255, 0));
    EXPECT_EQ(colors.apptFree.GetCurrent(), 0x00FF0000u);  // blue
    EXPECT_EQ(colors.taskNormal.GetCurrent(), RGB(0, 0, 0));
    EXPECT_EQ(colors.taskOverdue.GetCurrent(), RGB(0xA0, 0xB0, 0xC0));
    colors.Save();
    const std::string text = programtest::Utf16FileToUtf8(programtest::ReadDeviceFile(device_, kHostFile));
    // Saving swaps the bytes back and writes lower-case digits, so 0000FF in memory is 00ff0000 in
    // the file again.
    EXPECT_EQ(text.rfind("Appt=00ff0000\r\nAppt.Busy=0000ff00\r\nAppt.Free=000000ff\r\n", 0), 0u);
    // The breaks on both sides make this match a whole line and not the end of a longer key.
    EXPECT_NE(text.find("\r\nTask.Overdue=00a0b0c0\r\n"), std::string::npos);
}

TEST_F(ColorSchemeTest, LabelsAndTheContactEventColour) {
    CColorScheme colors;
    std::vector<COLORREF> handed;
    // Set before Register, because the loaded colour is handed over during registration.
    colors.SetContactEventHandler([&](COLORREF color) { handed.push_back(color); });
    WriteFile(u"Contact.Event=00102030\r\n");
    Register(colors);
    EXPECT_EQ(std::u16string(colors.monthDateSat.GetLabel()), u"Month: Date text (Saturday)");
    EXPECT_EQ(std::u16string(colors.monthHeaderSun.GetLabel()), u"Month: Heading text (Sunday)");
    // The label puts the group in front, here "Month: "; the description leaves it out.
    EXPECT_EQ(std::u16string(colors.monthHeaderSun.GetDescription()), u"Heading text (Sunday)");
    EXPECT_EQ(std::u16string(colors.apptBusy.GetLabel()), u"Status: Busy");
    EXPECT_EQ(std::u16string(colors.appt.GetLabel()), u"Appointments");
    EXPECT_EQ(colors.FindById(COLORID_APPT_TODAYPAST), &colors.apptTodayPast);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], RGB(0x10, 0x20, 0x30));
    // This file has no Contact.Event line. The reload puts that colour back to its default,
    // 00254f81 in the file's form (37, 79, 129), and calls the handler a second time.
    WriteFile(u"Appt=00000000\r\n");
    colors.Reload();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1], RGB(37, 79, 129));  // reset to its default by the reload
}

}  // namespace
