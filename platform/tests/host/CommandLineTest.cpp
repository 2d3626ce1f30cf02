// The host's pieces that need no second process: the program's command line
// from the words after the host's options, and which window is the
// program's main window.
#include <gtest/gtest.h>

#include "TempDevice.h"
#include "host/MainWindow.h"
#include "host/ProgramCommandLine.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"

namespace pal::testing {
namespace {

// Checks two of the host's helpers inside the test process itself. ProgramCommandLine is driven by
// a table: a row's words go in, the joined UTF-16 line must come out, and the row's name is
// printed on failure. FindProgramMainWindow is asked about one thread over and over while windows
// are made and destroyed, so each expectation rests on the windows made before it and the steps
// can't be reordered.
TEST(ProgramCommandLineTest, WordsWithBlanksKeepTheirQuotes) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::u16string line;
    };
    // Words are joined by one blank, and quotes go only around a word that is empty or holds a
    // blank or a tab. Without the quotes an empty word would vanish from the line.
    const Case cases[] = {
        {"nothing", {}, u""},
        {"plain words", {"goto", "month"}, u"goto month"},
        {"a word with a blank", {"open", "my file"}, u"open \"my file\""},
        {"a tab counts as a blank", {"a\tb"}, u"\"a\tb\""},
        {"an empty word", {"new", ""}, u"new \"\""},
        {"text beyond ASCII", {"goto", "m\xC3\xA5ned"}, u"goto m\u00E5ned"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramCommandLine(c.words), c.line) << c.name;
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(MainWindowTest, TheFirstUnownedWindowOfTheUiThreadThatIsNotTheShells) {
    TempDevice device;
    WNDCLASSW cls{};
    cls.lpfnWndProc = Plain;
    cls.lpszClassName = u"Test.Plain";
    RegisterClassW(&cls);
    const DWORD ui = GetCurrentThreadId();
    EXPECT_EQ(FindProgramMainWindow(ui), nullptr);
    SHInitExtraControls();  // the shell's top bar is no main window
    EXPECT_EQ(FindProgramMainWindow(ui), nullptr);
    // Style 0 leaves out WS_VISIBLE. A hidden window is the answer only as long as no shown one
    // exists.
    HWND hidden = CreateWindowExW(0, u"Test.Plain", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(FindProgramMainWindow(ui), hidden) << "hidden, but the only one";
    HWND main = CreateWindowExW(0, u"Test.Plain", u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    HWND later =
        CreateWindowExW(0, u"Test.Plain", u"Later", WS_VISIBLE, 0, 26, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND owned = CreateWindowExW(0, u"Test.Plain", u"Dialog", WS_VISIBLE | WS_POPUP, 0, 26, 50, 50, main, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(owned && later);
    EXPECT_EQ(FindProgramMainWindow(ui), main) << "shown, and made before the other shown one";
    EXPECT_EQ(FindProgramMainWindow(ui + 1000), nullptr) << "another thread made none";
    // With main gone the answer moves to the next shown window, not back to the hidden one,
    // although that was made first.
    DestroyWindow(main);
    EXPECT_EQ(FindProgramMainWindow(ui), later);
}

}  // namespace
}  // namespace pal::testing
