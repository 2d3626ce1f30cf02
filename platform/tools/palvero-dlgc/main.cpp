// palvero-dlgc: compiles a dialog template written in the text form of
// DialogTemplateText.h into the binary template the resource manifest embeds
// as a DIALOG resource.
//   palvero-dlgc INPUT.txt OUTPUT.dlg
#include <cstdio>
#include <string>
#include <vector>

#include "DialogTemplateText.h"
#include "StringTableText.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: palvero-dlgc INPUT.txt OUTPUT.dlg\n");
        return 2;
    }
    const std::string input = argv[1], output = argv[2];
    std::string content;
    if (!pal::tools::ReadWholeFile(input, content)) {
        std::fprintf(stderr, "palvero-dlgc: cannot read %s\n", input.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    const auto bytes = pal::tools::CompileDialogTemplateText(content, input, errors);
    if (!bytes) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    if (!pal::tools::WriteWholeFile(output, *bytes)) {
        std::fprintf(stderr, "palvero-dlgc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
