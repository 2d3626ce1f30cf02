// The text form of numbered texts that the build turns into language modules
// and program texts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "StringTableText.h"
#include "TempDevice.h"

namespace pal::testing {
namespace {

using pal::tools::ParseStringTableText;

TEST(StringTableText, ReadsTextsWithTheirEscapes) {
    const std::string text =
        "\xEF\xBB\xBF# comment\r\n"
        "@language 0407\r\n"
        "\r\n"
        "   # an indented comment\n"
        "1=Plain  text with  spaces \n"
        "2=Line\\nbreak, \\ttab and \\\\ backslash\n"
        "3=\n"
        "65535=Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x93\x85 = #not a comment\n";
    std::vector<std::string> errors;
    auto table = ParseStringTableText(text, "de-DE.txt", errors);
    ASSERT_TRUE(table) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(table->language, 0x0407);
    EXPECT_EQ(table->texts.at(1), u"Plain  text with  spaces ");
    EXPECT_EQ(table->texts.at(2), u"Line\nbreak, \ttab and \\ backslash");
    EXPECT_EQ(table->texts.at(3), u"");
    EXPECT_EQ(table->texts.at(65535), u"Grüße \U0001F4C5 = #not a comment");
}

TEST(StringTableText, MistakesAreReportedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1=a\n2=b\n1=c\n", "f.txt:3: number 1 was already given on line 1"},
        {"2=a\n1=b\n", "f.txt:2: number 1 comes after 2; keep the texts sorted by number"},
        {"1=bad \\q escape\n", "f.txt:1: unknown escape \\q"},
        {"1=ends with \\\n", "f.txt:1: a lone \\ at the end of the line"},
        {"x=text\n", "f.txt:1: expected NUMBER=Text"},
        {"65536=text\n", "f.txt:1: expected NUMBER=Text"},
        {"no equals sign\n", "f.txt:1: expected NUMBER=Text"},
        {"1=\xC3\n", "f.txt:1: text is not valid UTF-8"},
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

TEST(StringTableText, TheBuildStopsOnADuplicateNumber) {
    const char* build = std::getenv("PALVERO_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    TempFolder folder;
    std::string input = (folder.Path() / "xx.txt").string(), output = (folder.Path() / "out.mui").string();
    std::ofstream(input) << "@language 0409\n10=a\n20=b\n20=c\n";
    std::string command = std::string(build) + "/host-tools/palvero-langc '" + input + "' '" + output + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) said.append(buffer, n);
    int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_NE(said.find(input + ":4: number 20 was already given on line 3"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace pal::testing
