// Golden files: a test's large output (an option file's text, a recurrence
// expansion, a rendered frame) compared with a file kept in the source tree
// under tests/<area>/golden/ or platform/tests/<area>/golden/.
//
// A golden file is named by its path in the tree ("tests/app/golden/
// palvero.dat.txt") and found at run time under $PALVERO_SOURCE_DIR, which
// ctest sets. On a difference the comparison fails saying where the two
// part, and saves the output beside the golden file with ".actual" before
// its extension ("palvero.dat.actual.txt", "agenda.actual.png"; git ignores
// them), to compare and, once reviewed, to copy over it. With
// PALVERO_UPDATE_GOLDEN=1 the output is written to the golden file instead
// and the comparison passes.
//
//   EXPECT_TRUE(MatchesGoldenText(text, "tests/app/golden/palvero.dat.txt"));
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Picture.h"

namespace pal::testing {

// Byte for byte; a failure names the first line that differs.
::testing::AssertionResult MatchesGoldenText(const std::string& actual, const std::string& golden);

// Pixel for pixel against a PNG file; a failure gives the sizes when they
// differ, else how many pixels differ and the first of them. Text in the
// picture is drawn with the fonts TempDevice pins (PinnedFonts.h).
::testing::AssertionResult MatchesGoldenPicture(const Picture& actual, const std::string& golden);

}  // namespace pal::testing
