// palvero-resids: the program's header of resource ids from the names in the
// language texts and the resource manifest, and the checks that keep one
// number to one name across them and every language.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BuildPaths.h"
#include "ModulesTestSupport.h"

namespace pal::testing {
namespace {

// Runs the generator as a separate process on small sample files in a temporary folder, then
// checks its exit code, its messages and the header it writes. The manifest names the icon and the
// bitmap, and its STRING line brings in own.txt. The first language file, en.txt, sets the names
// of the texts, and de.txt has to agree with it. Before each test SetUp writes a set that is
// accepted; a test then replaces single files, calls Generate and reads the results from the same
// folder.
const char kManifest[] =
    "ICON    100  IDI_APP   app.ico\n"
    "BITMAP  300  IDB_TILE  tile.bmp\n"
    "STRING                 own.txt\n";
const char kNaming[] =
    "@language 0409\n"
    "391 IDS_PRODUCT=Palvero\n"
    "400 IDS_YES=Yes\n";
// 391 repeats the language's number and name with another text, which is allowed, since only
// numbers and names must agree.
const char kOwnTexts[] =
    "# The program's own texts: one it shares with the language, one of its own.\n"
    "391 IDS_PRODUCT=Palvero (built in)\n"
    "500 IDS_OWN=Own\n";
// Leaves out 391: a further language may lack a text of the naming file, but may not add one.
const char kGerman[] =
    "@language 0407\n"
    "400 IDS_YES=Ja\n";

class ResourceIdsGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = (BuildDir() / "host-tools" / "palvero-resids").string();
        WriteSamples();
    }

    // Also called before each case of the table of mistakes, to undo the file the case before it
    // replaced.
    void WriteSamples() const {
        Write("manifest.txt", kManifest);
        Write("en.txt", kNaming);
        Write("own.txt", kOwnTexts);
        Write("de.txt", kGerman);
    }

    std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }
    // The stream is a temporary that closes at the end of the statement, so the content is
    // complete on disk before the tool runs. Earlier content is replaced.
    void Write(const std::string& name, const std::string& content) const { std::ofstream(PathOf(name)) << content; }
    std::string Read(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // palvero-resids ResourceIds.h manifest.txt en.txt de.txt --depfile ResourceIds.h.d
    ToolRun Generate() const {
        // Each path is in single quotes so that the shell does not split it at a blank.
        return RunTool("'" + tool_ + "' '" + PathOf("ResourceIds.h") + "' '" + PathOf("manifest.txt") + "' '" +
                       PathOf("en.txt") + "' '" + PathOf("de.txt") + "' --depfile '" + PathOf("ResourceIds.h.d") + "'");
    }

    TempFolder folder_;
    std::string tool_;
};

TEST_F(ResourceIdsGenerator, NamesEveryTextAndResourceOnce) {
    const ToolRun run = Generate();
    ASSERT_EQ(run.exitCode, 0) << run.said;
    const std::string header = Read("ResourceIds.h");
    // The three text ids are searched for as one string, which also fixes their order and that
    // nothing stands between them.
    const char* const lines[] = {
        "#pragma once\n",
        "#include \"platform/types.h\"\n",
        "constexpr UINT IDS_PRODUCT = 391;\nconstexpr UINT IDS_YES = 400;\nconstexpr UINT IDS_OWN = 500;\n",
        "constexpr UINT IDI_APP = 100;\n",
        "constexpr UINT IDB_TILE = 300;\n",
        "    {ResourceKind::text, IDS_PRODUCT, \"IDS_PRODUCT\"},\n",
        "    {ResourceKind::text, IDS_OWN, \"IDS_OWN\"},\n",
        "    {ResourceKind::icon, IDI_APP, \"IDI_APP\"},\n",
        "    {ResourceKind::bitmap, IDB_TILE, \"IDB_TILE\"},\n",
    };
    for (const char* line : lines) EXPECT_NE(header.find(line), std::string::npos) << line << "\nin\n" << header;
    // The text shared with the language is named once.
    EXPECT_EQ(header.find("IDS_PRODUCT = "), header.rfind("IDS_PRODUCT = ")) << header;
    // The build runs it again when the program's own texts change.
    EXPECT_NE(Read("ResourceIds.h.d").find(PathOf("own.txt")), std::string::npos) << Read("ResourceIds.h.d");
}

TEST_F(ResourceIdsGenerator, TheHeaderIsWrittenOnlyWhenANameOrNumberChanges) {
    ASSERT_EQ(Generate().exitCode, 0);
    const auto header = folder_.Path() / "ResourceIds.h";
    // Set back by an hour so that a rewrite shows even where file times are coarse. The time is
    // then read back, since the file system may round what was set.
    std::filesystem::last_write_time(header, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto past = std::filesystem::last_write_time(header);

    // A text changes, not its name or number: the program need not be built again.
    Write("en.txt", "@language 0409\n391 IDS_PRODUCT=Palvero\n400 IDS_YES=Yes, please\n");
    ASSERT_EQ(Generate().exitCode, 0);
    EXPECT_EQ(std::filesystem::last_write_time(header), past);

    // A new name and number do change the header, which proves that the unchanged time above was
    // not just a tool that never rewrites.
    Write("en.txt", "@language 0409\n391 IDS_PRODUCT=Palvero\n400 IDS_YES=Yes\n401 IDS_NO=No\n");
    ASSERT_EQ(Generate().exitCode, 0);
    EXPECT_NE(std::filesystem::last_write_time(header), past);
    EXPECT_NE(Read("ResourceIds.h").find("constexpr UINT IDS_NO = 401;\n"), std::string::npos);
}

TEST_F(ResourceIdsGenerator, ANumberWithTwoNamesOrANameWithTwoNumbersStopsTheBuild) {
    struct Case {
        const char* name;
        const char* file;
        const char* content;
        const char* where;  // the file the message names, and the message
        const char* error;
    };
    const Case cases[] = {
        {"a name for a second number", "own.txt", "391 IDS_PRODUCT=Palvero\n392 IDS_YES=Yes\n", "own.txt",
         ":2: name IDS_YES was already given to text 400 at "},
        {"a shared number under another name", "own.txt", "391 IDS_NAME=Palvero\n", "own.txt",
         ":1: text 391 is named IDS_PRODUCT at "},
        {"a language's text the naming file lacks", "de.txt", "@language 0407\n400 IDS_YES=Ja\n401 IDS_NO=Nein\n",
         "de.txt", ":3: text 401 (IDS_NO) is not in "},
        {"a language's text under another name", "de.txt", "@language 0407\n400 IDS_JA=Ja\n", "de.txt",
         ":2: text 400 is named IDS_YES in "},
        {"a number named twice in the naming file", "en.txt",
         "@language 0409\n391 IDS_PRODUCT=Palvero\n391 IDS_YES=Yes\n", "en.txt",
         ":3: number 391 was already given on line 2"},
        {"a name given twice in the manifest", "manifest.txt", "ICON 100 IDI_APP a.ico\nICON 101 IDI_APP b.ico\n",
         "manifest.txt", ":2: name IDI_APP was already given on line 1"},
        {"a name of the wrong kind", "manifest.txt", "BITMAP 300 IDI_TILE tile.bmp\n", "manifest.txt",
         ":1: expected TYPE ID NAME FILE: \"IDI_TILE\" is not a name for a bitmap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSamples();
        // Removed so that a header written by an earlier case cannot be taken for one written by
        // this run.
        std::filesystem::remove(folder_.Path() / "ResourceIds.h");
        Write(c.file, c.content);
        const ToolRun run = Generate();
        EXPECT_EQ(run.exitCode, 1) << run.said;
        // Searched for within the output, because several messages go on with the path and place
        // of the other entry.
        EXPECT_NE(run.said.find(PathOf(c.where) + c.error), std::string::npos) << run.said;
        EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "ResourceIds.h"));
    }
}

}  // namespace
}  // namespace pal::testing
