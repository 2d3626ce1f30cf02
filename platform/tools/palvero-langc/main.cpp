// palvero-langc: builds a language module ("Palvero.exe.%04x.mui") from its
// text form (resources/lang/<language>.txt).
//   palvero-langc INPUT.txt OUTPUT.mui
#include <cstdio>
#include <string>
#include <vector>

#include "StringTableText.h"
#include "modules/ResourceModuleFormat.h"

// Reads the text file, parses it into a table and writes the module built from that table. Parse
// errors and a missing language line are gathered and printed together, and nothing is written
// unless the list is empty. Wrong usage exits with 2, a failure with 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: palvero-langc INPUT.txt OUTPUT.mui\n");
        return 2;
    }
    std::string input = argv[1], output = argv[2], content;
    if (!pal::tools::ReadWholeFile(input, content)) {
        std::fprintf(stderr, "palvero-langc: cannot read %s\n", input.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    auto table = pal::tools::ParseStringTableText(content, input, errors);
    // Checked here because a parsed table may still lack a language, which the build below
    // dereferences.
    if (table && !table->language) errors.push_back(input + ":1: the file needs an \"@language XXXX\" line");
    if (!errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    if (!pal::tools::WriteWholeFile(output, pal::BuildResourceModule(*table->language, table->texts))) {
        std::fprintf(stderr, "palvero-langc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
