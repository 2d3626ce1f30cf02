// Feeds the program's command line what a shell entry, a shortcut or
// another program could pass it, the input as UTF-16 text. The line is split
// and interpreted, every word and argument asked for, and what was read
// checked against what the start-up and the running instance trust: at most
// 31 words, each inside the copy; a day number only from 1900 to 2999; a
// date of "new" a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "app/CommandLine.h"
#include "platform/crt.h"
#include "utilities/DateTime.h"
#include "views/ViewIdTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzz::Terminated(fuzz::Utf16Text(data, size));
    static CCommandLine line;
    if (!line.Parse(text.c_str())) return 0;
    const int words = line.GetWordCount();
    if (words < 1 || words > CCommandLine::kMaxWords) fuzz::Fail();
    size_t characters = 0;
    for (int i = 0; i < words; ++i) characters += wcslen(line.GetWord(i)) + 1;
    if (characters > CCommandLine::kMaxChars || line.GetWord(words) != nullptr) fuzz::Fail();
    const DATE date = line.GetDate();
    if (!std::isfinite(date)) fuzz::Fail();
    switch (line.GetCommand()) {
        case CMDLINE_GOTO:
            if (ViewIdToKeyword(line.GetViewId())[0] == 0) fuzz::Fail();
            [[fallthrough]];
        case CMDLINE_OPEN:
        case CMDLINE_EDIT:
            if (date != 0.0 && (date < 2.0 || date > DATE_LAST_DAY)) fuzz::Fail();
            break;
        case CMDLINE_FIND: wcslen(line.GetFindText()); break;
        default: break;
    }
    return 0;
}
