// The dialog base class driven through the platform's dialog manager: the
// empty templates, the end value, the Back key, the layout below the title
// bar, painting, the menu bar's soft keys, and what the procedure answers
// before the object is bound.
#include "ui/DialogWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTesting.h"
#include "ui/DlgTitleBar.h"
#include "utilities/ResourceIds.h"

namespace {

// Messages private to these tests, handled in TestDialog::OnMessage. The first starts the script.
// The second is posted by scripts that must let messages already in the queue be handled before
// the dialog ends.
constexpr UINT kRunScript = WM_APP + 1;
constexpr UINT kEndWithFive = WM_APP + 2;

// Runs its script once the dialog manager's loop runs, and records what
// reached its operations.
class TestDialog : public CDialogWnd {
public:
    // Must end the dialog, directly or by a posted message, or Run never returns. It is played
    // once per run and can be replaced between runs of the same object.
    std::function<void(TestDialog&, HWND)> script;
    // The area given to each Layout call, in order; the last entry is the one in force when the
    // dialog ended.
    std::vector<RECT> layouts;
    std::vector<UINT> commands;
    int paints = 0;
    int operationsCalled = 0;
    // What OnCtlColor answers; null means no brush of the dialog's own.
    HBRUSH ctlColorBrush = nullptr;

    // Blocks while the dialog is up and returns the value passed to EndModal, or -1 when the
    // template cannot be found.
    INT_PTR Run(HWND parent, int templateId = IDD_FULL_SCREEN, BOOL titleBar = FALSE) {
        return DoModal(parent, GetModuleHandleW(nullptr), templateId, u"Test", titleBar, 0);
    }

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override {
        const BOOL result = CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
        // Posted, not called, so that the script starts only when the modal loop takes messages,
        // after the initialisation is complete.
        PostMessageW(dialog, kRunScript, 0, 0);
        return result;
    }
    void OnSize(HWND dialog, UINT type, int width, int height) override {
        ++operationsCalled;
        CDialogWnd::OnSize(dialog, type, width, height);
    }
    void Layout(HWND, const RECT& area) override { layouts.push_back(area); }
    // Only records the command. Unlike a real screen it leaves the dialog open, so a test can see
    // which commands arrived and then end it with a value of its own.
    void OnCommand(HWND, int id, HWND, UINT) override {
        ++operationsCalled;
        commands.push_back(static_cast<UINT>(id));
    }
    HBRUSH OnCtlColor(HWND, HDC, HWND, int) override {
        ++operationsCalled;
        return ctlColorBrush;
    }
    BOOL OnPaint() override {
        ++paints;
        return TRUE;
    }
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM, LPARAM) override {
        if (message == kRunScript && script) script(*this, dialog);
        if (message == kEndWithFive) EndModal(5);
        return 0;
    }
};

class DialogWndTest : public uitest::ScreenFixture {
protected:
    void Make(const std::string& profile = "pocketpc") {
        Open(profile, 0, false);
        // The title bar's height and font are shared by all bars, so they are set before a dialog
        // creates one. The font comes from the fixture's shared services, which is why Open goes
        // first.
        CDlgTitleBar::SetMetrics(CDlgTitleBar::DefaultHeight(), shared->fonts.GetDefaultFont());
    }
    // A member that outlives each dialog window, so tests can read what it recorded after Run has
    // returned.
    TestDialog dialog;
};

// The two empty templates of the program's module, as the dialog manager
// reads them.
TEST(DialogTemplates, BothAreEmptyWithTheirStylesSizeAndFont) {
    struct Row {
        int id;
        DWORD style;
        std::u16string caption;
    };
    const Row rows[] = {{IDD_FULL_SCREEN, 0x90C00048u, u"Palvero"}, {IDD_POPUP, 0x80800048u, u""}};
    const HINSTANCE module = GetModuleHandleW(nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(row.id), RT_DIALOG);
        ASSERT_NE(resource, nullptr);
        const auto* header = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, resource)));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->style, row.style);
        EXPECT_EQ(header->dwExtendedStyle, WS_EX_CAPTIONOKBTN);
        EXPECT_EQ(header->cdit, 0);
        EXPECT_EQ(header->x, 0);
        EXPECT_EQ(header->y, 0);
        EXPECT_EQ(header->cx, 80);
        EXPECT_EQ(header->cy, 89);
        // The variable part follows the fixed header as 16-bit words: menu, window class, caption,
        // then font. A single zero word stands for no menu, and likewise for the standard dialog
        // class.
        const auto* words = reinterpret_cast<const WCHAR*>(header + 1);
        EXPECT_EQ(words[0], 0) << "no menu";
        EXPECT_EQ(words[1], 0) << "the dialog class";
        const std::u16string caption(words + 2);
        EXPECT_EQ(caption, row.caption);
        // Steps over the two leading words, the caption and its terminating zero. For "Palvero"
        // that is 2 + 7 + 1, so the font starts at word 10; for the empty caption it starts at
        // word 3. The point size comes first, then the face name.
        const WCHAR* font = words + 2 + caption.size() + 1;
        EXPECT_EQ(font[0], 8);
        EXPECT_EQ(std::u16string(font + 1), u"MS Shell Dlg");
    }
}

TEST_F(DialogWndTest, RunsFromTheFullScreenTemplateAndReturnsTheEndValue) {
    Make();
    HWND seen = nullptr;
    RECT placed{};
    LONG_PTR style = 0;
    // The window is destroyed before Run returns, so its rectangle and style are copied here and
    // compared afterwards.
    dialog.script = [&](TestDialog& self, HWND window) {
        seen = window;
        EXPECT_EQ(self.GetHandle(), window);
        EXPECT_EQ(self.GetMenuBar(), nullptr);
        EXPECT_EQ(self.GetTitleBar(), nullptr);
        GetWindowRect(window, &placed);
        style = GetWindowLongW(window, GWL_STYLE);
        self.EndModal(42);
    };
    EXPECT_EQ(dialog.Run(owner), 42);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(dialog.GetHandle(), seen) << "the handle outlives the window";
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(style & WS_CAPTION);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The template asks for only 80 by 89 dialog units, yet the dialog must fill the whole work
    // area.
    EXPECT_EQ(placed.left, work.left);
    EXPECT_EQ(placed.top, work.top);
    EXPECT_EQ(placed.right, work.right);
    EXPECT_EQ(placed.bottom, work.bottom);
}

TEST_F(DialogWndTest, RunsFromThePopupTemplate) {
    Make();
    LONG_PTR style = 0;
    dialog.script = [&](TestDialog& self, HWND window) {
        style = GetWindowLongW(window, GWL_STYLE);
        self.EndModal(3);
    };
    EXPECT_EQ(dialog.Run(owner, IDD_POPUP), 3);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_BORDER);
    // WS_CAPTION is made of two bits, one of them WS_BORDER. The popup has a border, so a plain
    // AND would be non-zero here and the full mask has to be compared.
    EXPECT_FALSE((style & WS_CAPTION) == WS_CAPTION);
}

// No window is created for an unknown template, so the object's handle stays null as well.
TEST_F(DialogWndTest, AMissingTemplateDoesNotRun) {
    Make();
    EXPECT_EQ(dialog.Run(owner, 9999), -1);
    EXPECT_EQ(dialog.GetHandle(), nullptr);
}

TEST_F(DialogWndTest, BackKeyDownDoesNothingAndItsReleaseEndsWithOne) {
    Make();
    dialog.script = [](TestDialog&, HWND window) {
        SendMessageW(window, WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
        // Waits in the queue behind the key press sent above. Had the press ended the dialog, Run
        // would return the Back key's value 1 and not 5.
        PostMessageW(window, kEndWithFive, 0, 0);
    };
    EXPECT_EQ(dialog.Run(owner), 5) << "the key-down left the dialog running";

    // The same object runs again.
    dialog.script = [](TestDialog&, HWND window) {
        SendMessageW(window, WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    };
    EXPECT_EQ(dialog.Run(owner), 1);
}

TEST_F(DialogWndTest, LayoutStartsBelowTheTitleBar) {
    Make();
    RECT barRect{};
    RECT client{};
    WCHAR barClass[32] = {};
    dialog.script = [&](TestDialog& self, HWND window) {
        ASSERT_NE(self.GetTitleBar(), nullptr);
        GetClassNameW(self.GetTitleBar(), barClass, 32);
        GetWindowRect(self.GetTitleBar(), &barRect);
        // Treats the rectangle as two points and turns them from screen into client coordinates,
        // so they can be compared with the client area.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&barRect), 2);
        GetClientRect(window, &client);
        self.EndModal(0);
    };
    dialog.Run(owner, IDD_FULL_SCREEN, TRUE);
    EXPECT_EQ(std::u16string(barClass), u"DlgBar.2");
    EXPECT_EQ(barRect.left, 0);
    EXPECT_EQ(barRect.top, 0);
    // The bar reaches one pixel beyond the right edge of the client area, while the layout area
    // below it ends exactly at that edge.
    EXPECT_EQ(barRect.right, client.right + 1);
    EXPECT_EQ(barRect.bottom, CDlgTitleBar::GetHeight());
    ASSERT_FALSE(dialog.layouts.empty());
    EXPECT_EQ(dialog.layouts.back().top, CDlgTitleBar::GetHeight());
    EXPECT_EQ(dialog.layouts.back().bottom, client.bottom);
    EXPECT_EQ(dialog.layouts.back().right, client.right);
}

TEST_F(DialogWndTest, LayoutWithoutATitleBarStartsAtTheTop) {
    Make();
    dialog.script = [](TestDialog& self, HWND) { self.EndModal(0); };
    dialog.Run(owner);
    ASSERT_FALSE(dialog.layouts.empty());
    EXPECT_EQ(dialog.layouts.back().top, 0);
}

TEST_F(DialogWndTest, PaintingLetsTheDialogManagerPaintToo) {
    Make();
    // Both results start as the opposite of what is expected, so the test fails if the script
    // never sets them.
    BOOL stillInvalid = TRUE;
    INT_PTR paintAnswer = TRUE;
    dialog.script = [&](TestDialog& self, HWND window) {
        // Drops the paints made while the dialog was opening.
        self.paints = 0;
        InvalidateRect(window, nullptr, TRUE);
        // Delivers the paint message at once, so the update region can be examined on the next
        // lines without returning to the loop.
        UpdateWindow(window);
        RECT update{};
        stillInvalid = GetUpdateRect(window, &update, FALSE);
        // Calls the procedure directly to see its own answer. OnPaint returns TRUE, but the
        // procedure must still answer FALSE, which is what lets the dialog manager do its default
        // painting.
        paintAnswer = CDialogWnd::DialogProc(window, WM_PAINT, 0, 0);
        self.EndModal(0);
    };
    dialog.Run(owner);
    EXPECT_GE(dialog.paints, 1);
    EXPECT_FALSE(stillInvalid) << "the dialog manager painted and validated the dialog";
    EXPECT_EQ(paintAnswer, FALSE);
}

TEST_F(DialogWndTest, ControlColoursComeFromTheOperationOnceBound) {
    Make();
    dialog.ctlColorBrush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    LRESULT answer = 0;
    dialog.script = [&](TestDialog& self, HWND window) {
        HDC dc = GetDC(window);
        // For the control colour messages a dialog procedure's return value is itself the brush,
        // so the sender gets the handle from OnCtlColor back unchanged.
        answer = SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(window, dc);
        self.EndModal(0);
    };
    dialog.Run(owner);
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH)));
}

// What the procedure answers for a dialog whose object is not bound yet,
// asked on the real dialog at WM_INITDIALOG, before the object binds.
struct UnboundAnswers {
    // The answers start at -1, which is none of the expected values, so a question that was never
    // asked shows up as a failure.
    INT_PTR initWithoutObject = -1;
    LONG_PTR userDataAfterIt = -1;
    INT_PTR command = -1;
    INT_PTR size = -1;
    std::vector<INT_PTR> ctlColors;
};
// Reaches ProbeProc through a global because the dialog's one creation parameter already carries
// the TestDialog.
UnboundAnswers* g_answers = nullptr;

// Stands in front of CDialogWnd::DialogProc. At the real WM_INITDIALOG it first puts its questions
// to the unbound procedure, then passes the message on with its true lParam, so the dialog binds
// its object and runs as usual.
INT_PTR CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG && g_answers != nullptr) {
        // An initialisation with no object in lParam: it must be declined and leave the window's
        // user data at zero, so that nothing is taken for a bound object afterwards.
        g_answers->initWithoutObject = CDialogWnd::DialogProc(window, WM_INITDIALOG, 0, 0);
        g_answers->userDataAfterIt = GetWindowLongPtrW(window, GWL_USERDATA);
        g_answers->command = CDialogWnd::DialogProc(window, WM_COMMAND, CMD_DONE, 0);
        g_answers->size = CDialogWnd::DialogProc(window, WM_SIZE, 0, MAKELPARAM(10, 10));
        HDC dc = GetDC(window);
        // The control colour messages have consecutive numbers, so this loop covers all seven of
        // them.
        for (UINT kind = WM_CTLCOLORMSGBOX; kind <= WM_CTLCOLORSTATIC; ++kind)
            g_answers->ctlColors.push_back(
                CDialogWnd::DialogProc(window, kind, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
        ReleaseDC(window, dc);
        // The questions are asked once; later messages go straight through.
        g_answers = nullptr;
    }
    return CDialogWnd::DialogProc(window, message, wParam, lParam);
}

TEST_F(DialogWndTest, MessagesBeforeTheObjectIsBoundAreLeftAlone) {
    Make();
    // A real brush, so that any call reaching OnCtlColor too early would give a non-zero answer.
    dialog.ctlColorBrush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    dialog.script = [](TestDialog& self, HWND) { self.EndModal(8); };
    UnboundAnswers answers;
    g_answers = &answers;
    const HINSTANCE module = GetModuleHandleW(nullptr);
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(IDD_FULL_SCREEN), RT_DIALOG);
    ASSERT_NE(resource, nullptr);
    const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, resource)));
    // Goes to the dialog manager directly instead of through DoModal, since ProbeProc has to be
    // the dialog's procedure. The object travels in the creation parameter, and the 8 from its
    // script shows that it was bound after the probing.
    EXPECT_EQ(DialogBoxIndirectParamW(module, dialogTemplate, owner, ProbeProc, reinterpret_cast<LPARAM>(&dialog)), 8);

    EXPECT_EQ(answers.initWithoutObject, FALSE);
    EXPECT_EQ(answers.userDataAfterIt, 0);
    // Early commands and sizes are reported as handled although nothing acts on them.
    EXPECT_EQ(answers.command, TRUE);
    EXPECT_EQ(answers.size, TRUE);
    ASSERT_EQ(answers.ctlColors.size(), 7u);
    // The caller takes a non-zero answer for a brush handle, so the TRUE given to the other early
    // messages would be wrong here.
    for (INT_PTR brush : answers.ctlColors) EXPECT_EQ(brush, 0) << "no brush, never the value 1";
    EXPECT_TRUE(dialog.commands.empty()) << "the early command reached no operation";
}

TEST_F(DialogWndTest, MenuBarSoftKeysSendTheirCommands) {
    Make();
    HWND firstBar = nullptr;
    BOOL firstBarAlive = TRUE;
    dialog.script = [&](TestDialog& self, HWND window) {
        // Builds a fresh menu for each bar, because the first bar is replaced by the second and
        // they must not share one.
        auto makeMenu = [] {
            HMENU menu = CreateMenu();
            AppendMenuW(menu, MF_STRING, CMD_DONE, u"Done");
            AppendMenuW(menu, MF_STRING, CMD_CANCEL, u"Cancel");
            return reinterpret_cast<UINT_PTR>(menu);
        };
        firstBar = self.CreateMenuBar(window, nullptr, makeMenu(), FALSE, SHCMBF_HMENU);
        const HWND bar = self.CreateMenuBar(window, nullptr, makeMenu(), FALSE, SHCMBF_HMENU);
        firstBarAlive = IsWindow(firstBar);
        EXPECT_EQ(SHFindMenuBar(window), bar);
        EXPECT_EQ(self.GetMenuBar(), bar);
        // The left soft key, as the user presses it; its command is posted
        // before the end.
        SendMessageW(bar, WM_HOTKEY, VK_TSOFT1, MAKELPARAM(0, VK_TSOFT1));
        // Queued behind the soft key's command, so that the command is recorded before the dialog
        // ends.
        PostMessageW(window, kEndWithFive, 0, 0);
    };
    EXPECT_EQ(dialog.Run(owner), 5);
    ASSERT_NE(firstBar, nullptr);
    EXPECT_FALSE(firstBarAlive) << "a new bar replaces the old one";
    ASSERT_EQ(dialog.commands.size(), 1u);
    EXPECT_EQ(dialog.commands.front(), CMD_DONE);
}

TEST_F(DialogWndTest, SetMenuBarWithoutADescriptionLeavesNoBar) {
    Make();
    HWND bar = nullptr;
    // A non-null start value, so that the null expected below can only come from SetMenuBar.
    HWND after = reinterpret_cast<HWND>(1);
    dialog.script = [&](TestDialog& self, HWND window) {
        SHMENUBARINFO info{};
        info.cbSize = sizeof info;
        info.hwndParent = window;
        info.dwFlags = SHCMBF_EMPTYBAR;
        bar = self.SetMenuBar(&info);
        after = self.SetMenuBar(nullptr);
        self.EndModal(0);
    };
    dialog.Run(owner);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(dialog.GetMenuBar(), nullptr);
}

TEST_F(DialogWndTest, TitleBarIconsGoToTheBar) {
    Make();
    int countWithBar = -1;
    dialog.script = [&](TestDialog& self, HWND) {
        // Null icons are enough, as only the number handed to the bar is checked.
        HICON icons[2] = {};
        self.SetTitleBarIcons(16, 2, icons);
        // Read while the dialog is up, because the bar's data belongs to a window that is gone
        // after Run.
        countWithBar = CDlgTitleBar::GetData(self.GetTitleBar())->rightIconCount;
        self.EndModal(0);
    };
    dialog.Run(owner, IDD_FULL_SCREEN, TRUE);
    EXPECT_EQ(countWithBar, 2);

    // Without a title bar there is nothing to hand them to.
    dialog.script = [](TestDialog& self, HWND) {
        HICON icon = nullptr;
        self.SetTitleBarIcons(16, 1, &icon);
        EXPECT_EQ(self.GetTitleBar(), nullptr);
        self.EndModal(0);
    };
    dialog.Run(owner);
}

}  // namespace
