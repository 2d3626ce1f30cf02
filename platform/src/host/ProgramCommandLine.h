// The program's command line, made from the words that followed the host's
// own options: the words joined by single blanks, a word that holds a blank
// or a tab (or is empty) in double quotes, so that the program's parser
// splits it into the same words.
#pragma once

#include <string>
#include <vector>

namespace pal {

std::u16string ProgramCommandLine(const std::vector<std::string>& words);

}  // namespace pal
