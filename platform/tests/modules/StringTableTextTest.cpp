// The text form of numbered and named texts that the build turns into
// language modules, program texts and the program's resource ids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "ModulesTestSupport.h"
#include "StringTableText.h"

namespace pal::testing {
namespace {

using pal::tools::ParseStringTableText;

TEST(StringTableText, ReadsTextsWithTheirNamesAndEscapes) {
    const std::string text =
        "\xEF\xBB\xBF# comment\r\n"
        "@language 0407\r\n"
        "\r\n"
        "   # an indented comment\n"
        "1 IDS_PLAIN=Plain  text with  spaces \n"
        "2\tIDS_ESCAPES =Line\\nbreak, \\ttab and \\\\ backslash\n"
        "3 IDS_EMPTY=\n"
        "65535   IDS_LAST_2=Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x93\x85 = #not a comment\n";
    std::vector<std::string> errors;
    auto table = ParseStringTableText(text, "de-DE.txt", errors);
    ASSERT_TRUE(table) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(table->language, 0x0407);
    EXPECT_EQ(table->texts.at(1), u"Plain  text with  spaces ");
    EXPECT_EQ(table->texts.at(2), u"Line\nbreak, \ttab and \\ backslash");
    EXPECT_EQ(table->texts.at(3), u"");
    EXPECT_EQ(table->texts.at(65535), u"Grüße \U0001F4C5 = #not a comment");
    // Each text's name, with the line that gives it.
    ASSERT_EQ(table->symbols.size(), 4u);
    EXPECT_EQ(table->symbols.at(1).symbol, "IDS_PLAIN");
    EXPECT_EQ(table->symbols.at(1).line, 5);
    EXPECT_EQ(table->symbols.at(2).symbol, "IDS_ESCAPES");
    EXPECT_EQ(table->symbols.at(3).symbol, "IDS_EMPTY");
    EXPECT_EQ(table->symbols.at(65535).symbol, "IDS_LAST_2");
    EXPECT_EQ(table->symbols.at(65535).line, 8);
}

TEST(StringTableText, MistakesAreReportedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 IDS_A=a\n2 IDS_B=b\n1 IDS_C=c\n", "f.txt:3: number 1 was already given on line 1"},
        {"1 IDS_A=a\n2 IDS_B=b\n3 IDS_A=c\n", "f.txt:3: name IDS_A was already given on line 1"},
        {"2 IDS_A=a\n1 IDS_B=b\n", "f.txt:2: number 1 comes after 2; keep the texts sorted by number"},
        {"1 IDS_A=bad \\q escape\n", "f.txt:1: unknown escape \\q"},
        {"1 IDS_A=ends with \\\n", "f.txt:1: a lone \\ at the end of the line"},
        {"x IDS_A=text\n", "f.txt:1: expected NUMBER NAME=Text"},
        {"65536 IDS_A=text\n", "f.txt:1: expected NUMBER NAME=Text"},
        {"1 IDS_A no equals sign\n", "f.txt:1: expected NUMBER NAME=Text"},
        {"1=a text without its name\n", "f.txt:1: expected NUMBER NAME=Text with the text's name"},
        {"1 IDS_A IDS_B=two names\n", "f.txt:1: expected NUMBER NAME=Text with the text's name"},
        {"1IDS_A=no blank after the number\n", "f.txt:1: expected NUMBER NAME=Text"},
        {"1 IDI_A=an icon's name\n", "f.txt:1: \"IDI_A\" is not a name for a text"},
        {"1 IDS_lower=small letters\n", "f.txt:1: \"IDS_lower\" is not a name for a text"},
        {"1 IDS_=only the prefix\n", "f.txt:1: \"IDS_\" is not a name for a text"},
        {"1 IDS_A-B=a dash\n", "f.txt:1: \"IDS_A-B\" is not a name for a text"},
        {"1 IDS_A=\xC3\n", "f.txt:1: text is not valid UTF-8"},
        {"@language 409\n", "f.txt:1: @language takes a language id of 4 hexadecimal digits"},
        {"@language 0409\n@language 0407\n", "f.txt:2: a second @language line"},
        {"@lang 0409\n", "f.txt:1: unknown directive"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseStringTableText(c.text, "f.txt", errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
}

TEST(StringTableText, TheBuildStopsOnADuplicateNumberOrName) {
    const std::string langc = (BuildDir() / "host-tools" / "palvero-langc").string();
    struct Case {
        const char* texts;
        const char* error;
    };
    const Case cases[] = {
        {"@language 0409\n10 IDS_A=a\n20 IDS_B=b\n20 IDS_C=c\n", ":4: number 20 was already given on line 3"},
        {"@language 0409\n10 IDS_A=a\n20 IDS_B=b\n30 IDS_A=c\n", ":4: name IDS_A was already given on line 2"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string input = (folder.Path() / "xx.txt").string();
        const std::string output = (folder.Path() / "out.mui").string();
        std::ofstream(input) << c.texts;
        const ToolRun run = RunTool(langc + " '" + input + "' '" + output + "'");
        EXPECT_EQ(run.exitCode, 1) << run.said;
        EXPECT_NE(run.said.find(input + c.error), std::string::npos) << run.said;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

}  // namespace
}  // namespace pal::testing
