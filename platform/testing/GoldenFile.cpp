/*
 * Compares a test's text or picture with a file in the source tree and turns the result into a
 * gtest assertion. Both comparisons take the same path: read the expected file, pass on equality,
 * otherwise either rewrite it when updating is switched on, or save the output beside it and
 * describe the first difference. The difference helpers run only after equality has failed, and
 * they rely on that. A pass also deletes any output saved by an earlier failure.
 */
#include "GoldenFile.h"
#include "BuildPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

namespace pal::testing {

namespace {

namespace fs = std::filesystem;

bool Updating() {
    const char* update = std::getenv("PALVERO_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// "a/b.dat.txt" -> "a/b.dat.actual.txt"
fs::path ActualPath(const fs::path& golden) {
    // The stem loses only the last extension, so "b.dat.txt" splits into "b.dat" and ".txt" and
    // becomes "b.dat.actual.txt".
    return golden.parent_path() / (golden.stem().string() + ".actual" + golden.extension().string());
}

// Binary mode keeps the bytes as stored. No value means the file could not be opened, which
// differs from an empty file, returned as an empty string.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFile(const fs::path& file, const std::string& content) {
    std::error_code ec;
    // A failure to create the directory is not reported here, because opening the stream then
    // fails and the result below turns false.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << content;
    // The flush pushes buffered bytes out before the state is tested, so a failed write shows in
    // the result.
    return static_cast<bool>(out.flush());
}

void RemoveStaleActual(const fs::path& golden) {
    // The error code overload keeps a missing file, the usual case, from throwing.
    std::error_code ec;
    fs::remove(ActualPath(golden), ec);
}

::testing::AssertionResult Rewritten(const fs::path& golden, bool written) {
    if (!written) return ::testing::AssertionFailure() << "cannot write the golden file " << golden;
    RemoveStaleActual(golden);
    // Says on stderr that this pass came from rewriting the file and not from a match.
    std::cerr << "PALVERO_UPDATE_GOLDEN: rewrote " << golden.string() << "\n";
    return ::testing::AssertionSuccess();
}

std::string Quoted(const std::string& line) {
    constexpr std::size_t kShown = 160;
    std::string shown = line.size() > kShown ? line.substr(0, kShown) + "..." : line;
    return "\"" + shown + "\"";
}

// Line `number` (1-based) of the first difference, with both lines or where
// one text ended.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::size_t e = 0;
    std::size_t a = 0;
    for (int number = 1;; ++number) {
        const bool expectedEnded = e >= expected.size();
        const bool actualEnded = a >= actual.size();
        // find gives npos on a last line without a newline; min turns that into the text's size.
        const std::size_t eEnd = expectedEnded ? e : std::min(expected.find('\n', e), expected.size());
        const std::size_t aEnd = actualEnded ? a : std::min(actual.find('\n', a), actual.size());
        const std::string eLine = expected.substr(e, eEnd - e);
        const std::string aLine = actual.substr(a, aEnd - a);
        if (expectedEnded || actualEnded || eLine != aLine) {
            std::string out = "line " + std::to_string(number) + ": ";
            if (expectedEnded) return out + "the golden file has ended, the output has " + Quoted(aLine);
            if (actualEnded) return out + "the output has ended, the golden file has " + Quoted(eLine);
            if (eLine == aLine) return out + "the line ends differently";
            return out + "expected " + Quoted(eLine) + ", got " + Quoted(aLine);
        }
        // Equal lines: one text may end here without its last newline.
        if ((eEnd < expected.size()) != (aEnd < actual.size()))
            return "line " + std::to_string(number) + ": only one of the two texts ends it with a newline";
        // Steps over the newline. An offset equal to the size then means that the text ended after
        // a complete line.
        e = eEnd + 1;
        a = aEnd + 1;
    }
}

std::string Colour(std::uint32_t pixel) {
    // Exactly '#', six digits and the terminator; the mask below keeps the number within six
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(pixel & 0xFFFFFFu));
    return text;
}

std::string PictureDifference(const Picture& expected, const Picture& actual) {
    if (expected.width != actual.width || expected.height != actual.height)
        return "the output is " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
               ", the golden picture " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
    // The sizes are equal from here on, so one index serves both pixel arrays, and at least one
    // pixel differs because the caller found the pictures unequal.
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        if (actual.pixels[i] == expected.pixels[i]) continue;
        if (differing++ == 0) first = i;
    }
    // Turns the row-by-row index back into a position: index 25 in a picture 10 wide is x 5, y 2.
    const int x = static_cast<int>(first % static_cast<std::size_t>(actual.width));
    const int y = static_cast<int>(first / static_cast<std::size_t>(actual.width));
    return std::to_string(differing) + " of " + std::to_string(actual.pixels.size()) +
           " pixels differ; the first at (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
           Colour(expected.pixels[first]) + ", got " + Colour(actual.pixels[first]);
}

}  // namespace

::testing::AssertionResult MatchesGoldenText(const std::string& actual, const std::string& golden) {
    const fs::path file = SourceDir() / golden;
    const std::optional<std::string> expected = ReadFile(file);
    if (expected && *expected == actual) {
        RemoveStaleActual(file);
        return ::testing::AssertionSuccess();
    }
    // Reached only on a mismatch or a missing file, so updating leaves matching golden files
    // untouched.
    if (Updating()) return Rewritten(file, WriteFile(file, actual));
    const fs::path saved = ActualPath(file);
    const bool kept = WriteFile(saved, actual);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (!expected)
        failure << "there is no golden file " << file.string();
    else
        failure << golden << " differs from the output at " << FirstDifference(*expected, actual);
    if (kept)
        failure << "\nthe output is in " << saved.string();
    else
        failure << "\nthe output could not be saved as " << saved.string();
    return failure << "\n(PALVERO_UPDATE_GOLDEN=1 rewrites the golden file from the output)";
}

::testing::AssertionResult MatchesGoldenPicture(const Picture& actual, const std::string& golden) {
    const fs::path file = SourceDir() / golden;
    const std::optional<Picture> expected = ReadPng(file);
    if (expected && *expected == actual) {
        RemoveStaleActual(file);
        return ::testing::AssertionSuccess();
    }
    if (Updating()) {
        std::error_code ec;
        // WritePng does not create directories as WriteFile does, so a golden picture in a new
        // directory needs this first.
        fs::create_directories(file.parent_path(), ec);
        return Rewritten(file, WritePng(actual, file));
    }
    const fs::path saved = ActualPath(file);
    const bool kept = WritePng(actual, saved);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (!expected)
        failure << "there is no golden picture " << file.string() << " (or it is not a PNG file)";
    else
        failure << golden << " differs from the output: " << PictureDifference(*expected, actual);
    if (kept)
        failure << "\nthe output is in " << saved.string();
    else
        failure << "\nthe output could not be saved as " << saved.string();
    return failure << "\n(PALVERO_UPDATE_GOLDEN=1 rewrites the golden picture from the output)";
}

}  // namespace pal::testing
