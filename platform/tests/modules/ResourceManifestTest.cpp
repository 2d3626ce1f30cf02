// The resource manifest: the program's embedded resources by type, number
// and name.
#include <gtest/gtest.h>

#include "ResourceManifest.h"

namespace pal::testing {
namespace {

using pal::tools::ParseResourceManifest;

// Parses manifests held in memory and checks the entries that come back or the first error
// reported. A good manifest gives its entries in the order of the file, each with its line number.
// One with a mistake gives no result and a message that starts with the manifest's name and the
// line. The name m.txt serves here as the label in those messages.
TEST(ResourceManifest, ReadsEachResourceWithItsNumberNameAndFile) {
    const std::string manifest =
        "# comment\n"
        "\n"
        "ICON    100  IDI_APP       images/app.ico\n"
        "  BITMAP 300 IDB_TILE tile with a blank.bmp  \r\n"
        "DIALOG  350  IDD_EMPTY     empty.dlg\n"
        "MENU    1    IDM_MAIN      main.menu\n"
        "RCDATA  65535 IDR_DATA_2   data.bin\n"
        "ACCELERATOR 9 IDR_KEYS     keys.acc\n"
        "STRING       texts.txt\n"
        "ICON    300  IDI_SAME_NUMBER_AS_THE_BITMAP other.ico\n";
    std::vector<std::string> errors;
    const auto entries = ParseResourceManifest(manifest, "m.txt", errors);
    ASSERT_TRUE(entries) << (errors.empty() ? "" : errors[0]);
    struct Expected {
        const char* type;
        unsigned id;
        const char* symbol;
        const char* file;
        int line;
    };
    // A STRING line has neither number nor name, so its entry holds 0, which is no valid ID, and
    // an empty symbol.
    const Expected expected[] = {
        {"ICON", 100, "IDI_APP", "images/app.ico", 3},
        {"BITMAP", 300, "IDB_TILE", "tile with a blank.bmp", 4},
        {"DIALOG", 350, "IDD_EMPTY", "empty.dlg", 5},
        {"MENU", 1, "IDM_MAIN", "main.menu", 6},
        {"RCDATA", 65535, "IDR_DATA_2", "data.bin", 7},
        {"ACCELERATOR", 9, "IDR_KEYS", "keys.acc", 8},
        {"STRING", 0, "", "texts.txt", 9},
        {"ICON", 300, "IDI_SAME_NUMBER_AS_THE_BITMAP", "other.ico", 10},
    };
    // Stops here on a wrong count, since the loop below indexes entries by the expected length.
    ASSERT_EQ(entries->size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& entry = (*entries)[i];
        EXPECT_EQ(entry.type, expected[i].type) << "line " << expected[i].line;
        EXPECT_EQ(entry.id, expected[i].id) << "line " << expected[i].line;
        EXPECT_EQ(entry.symbol, expected[i].symbol) << "line " << expected[i].line;
        EXPECT_EQ(entry.file, expected[i].file) << "line " << expected[i].line;
        EXPECT_EQ(entry.line, expected[i].line);
    }
}

TEST(ResourceManifest, MistakesAreReportedWithTheirLine) {
    struct Case {
        const char* manifest;
        const char* error;
    };
    // Numbers may not repeat within a type, names not even across types: IDR_A fails for an
    // accelerator after it was given to data. When a column is left out, the next one is judged in
    // its place, so "ICON 100 images/a.ico" is reported as a bad name and not as a missing file.
    const Case cases[] = {
        {"ICON 100 IDI_A a.ico\nICON 100 IDI_B b.ico\n", "m.txt:2: ICON 100 was already given on line 1"},
        {"ICON 100 IDI_A a.ico\nICON 101 IDI_A b.ico\n", "m.txt:2: name IDI_A was already given on line 1"},
        {"RCDATA 1 IDR_A a.bin\nACCELERATOR 2 IDR_A b.acc\n", "m.txt:2: name IDR_A was already given on line 1"},
        {"ICON 100 images/a.ico\n", "m.txt:1: expected TYPE ID NAME FILE: \"images/a.ico\" is not a name for an icon"},
        {"ICON 100 IDB_A a.ico\n", "m.txt:1: expected TYPE ID NAME FILE: \"IDB_A\" is not a name for an icon"},
        {"BITMAP 100 IDI_A a.bmp\n", "m.txt:1: expected TYPE ID NAME FILE: \"IDI_A\" is not a name for a bitmap"},
        {"DIALOG 100 IDR_A a.dlg\n",
         "m.txt:1: expected TYPE ID NAME FILE: \"IDR_A\" is not a name for a dialog template"},
        {"ICON 100 IDI_a a.ico\n", "m.txt:1: expected TYPE ID NAME FILE: \"IDI_a\" is not a name"},
        {"ICON 100 IDI_A\n", "m.txt:1: expected a file relative to the manifest's folder"},
        {"ICON 100 IDI_A /abs/a.ico\n", "m.txt:1: expected a file relative to the manifest's folder"},
        {"ICON 0 IDI_A a.ico\n", "m.txt:1: expected TYPE ID NAME FILE with an ID from 1 to 65535"},
        {"ICON 65536 IDI_A a.ico\n", "m.txt:1: expected TYPE ID NAME FILE with an ID from 1 to 65535"},
        {"ICON -1 IDI_A a.ico\n", "m.txt:1: expected TYPE ID NAME FILE with an ID from 1 to 65535"},
        {"ICON IDI_A a.ico\n", "m.txt:1: expected TYPE ID NAME FILE with an ID from 1 to 65535"},
        {"CURSOR 1 IDC_A a.cur\n", "m.txt:1: unknown type \"CURSOR\""},
        {"STRING\n", "m.txt:1: expected a file relative to the manifest's folder"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseResourceManifest(c.manifest, "m.txt", errors)) << c.manifest;
        ASSERT_FALSE(errors.empty()) << c.manifest;
        // rfind with position 0 looks only at the start, so this tests for a prefix. The expected
        // text may stop early, as "is not a name" does for IDI_a, and the message may go on.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
}

}  // namespace
}  // namespace pal::testing
