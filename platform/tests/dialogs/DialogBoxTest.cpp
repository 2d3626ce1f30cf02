// DialogBoxIndirectParam and DialogBoxParam: the dialog and its controls
// made from the template, WM_INITDIALOG, EndDialog from any handler, the
// owner disabled while the dialog runs, nested dialogs, and the dialog
// procedure's answers (DWL_MSGRESULT, brushes for WM_CTLCOLOR*).
#include "DialogTestSupport.h"
#include "TestResources.h"
#include "user/OpenDialogs.h"

namespace pal::testing {
namespace {

using DialogBoxTest = DialogTest;

// WS_VISIBLE is left out, so a test that is about showing the dialog adds it to the template
// itself.
constexpr DWORD kPopup = WS_POPUP | WS_BORDER | DS_SETFONT;
// Handlers post this from WM_INITDIALOG. A posted message is handled only once the dialog's loop
// runs, when the owner is disabled and the first focus is set, so the handler sees the settled
// state.
constexpr UINT kStep = WM_APP + 1;

TEST_F(DialogBoxTest, EndDialogInInitDialogReturnsItsResultWithoutShowingTheDialog) {
    HWND main = MakeOwnerWindow();
    // Starts as true so that the test also fails if WM_DESTROY never reaches the procedure.
    bool shownAtDestroy = true;
    std::vector<UINT> seen;
    // The template asks for a visible dialog, so it is the early EndDialog that keeps it hidden
    // until it is destroyed.
    const INT_PTR result = RunDialog(TemplateBuilder(kPopup | WS_VISIBLE, 80, 89).Get(), main,
                                     [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
                                         seen.push_back(message);
                                         if (message == WM_INITDIALOG) {
                                             EXPECT_TRUE(EndDialog(dialog, 42));
                                             return TRUE;
                                         }
                                         if (message == WM_DESTROY) shownAtDestroy = IsWindowVisible(dialog) != 0;
                                         return FALSE;
                                     });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(shownAtDestroy);
    EXPECT_NE(std::find(seen.begin(), seen.end(), WM_DESTROY), seen.end());
    EXPECT_TRUE(IsWindowEnabled(main));
    // A dialog that ended before its loop got going must not stay registered as open.
    EXPECT_TRUE(OpenDialogs::List().empty());
}

TEST_F(DialogBoxTest, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAgainAfterwards) {
    HWND main = MakeOwnerWindow();
    HWND child = CreateWindowExW(0, kRecordingClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, main, nullptr, nullptr,
                                 nullptr);
    Pump();
    bool ownerDisabled = false;
    bool dialogActive = false;
    HWND seenDialog = nullptr;
    // The owner given is a child: its top-level window is the one disabled.
    const INT_PTR result = RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), child,
                                     [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
                                         if (message == WM_INITDIALOG) PostMessageW(dialog, kStep, 0, 0);
                                         if (message == kStep) {
                                             seenDialog = dialog;
                                             // The call was given child, but the state is read
                                             // from main, its top-level window.
                                             ownerDisabled = !IsWindowEnabled(main);
                                             dialogActive = GetActiveWindow() == dialog;
                                             EndDialog(dialog, IDOK);
                                         }
                                         return FALSE;
                                     });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(dialogActive);
    // Both handle checks run after RunDialog has returned, when the dialog is destroyed and its
    // handle no longer names a window.
    EXPECT_EQ(GetParent(seenDialog), nullptr);
    EXPECT_FALSE(IsWindow(seenDialog));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
}

// The dialog may only undo a disabling that it did itself. Enabling the owner in every case would
// change a state that the program had set before the call.
TEST_F(DialogBoxTest, AnOwnerDisabledBeforeStaysDisabled) {
    HWND main = MakeOwnerWindow();
    EnableWindow(main, FALSE);
    RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), main, [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) EndDialog(dialog, 1);
        return FALSE;
    });
    EXPECT_FALSE(IsWindowEnabled(main));
}

TEST_F(DialogBoxTest, MakesTheControlsOfTheTemplateInDialogUnits) {
    HWND main = MakeOwnerWindow();
    TemplateBuilder builder(kPopup, 80, 89, u"Title");
    builder.Item(100, 0x0081, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, {4, 8, 76, 20}, u"first")
        .Item(101, u"edit", WS_VISIBLE | WS_TABSTOP, {4, 24, 76, 36}, u"second");
    RECT client{};
    // These are the same edges as those of control 100 in the template, so mapping them gives the
    // pixels where that control has to sit.
    RECT mapped{4, 8, 76, 20};
    RECT firstInDialog{};
    std::u16string text(32, u'\0');
    std::u16string changed(32, u'\0');
    int id = 0;
    HWND focusAfterInit = nullptr;
    HWND firstControl = nullptr;
    HFONT dialogFont = nullptr;
    HFONT controlFont = nullptr;
    const INT_PTR result = RunDialog(builder.Get(), main, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITDIALOG) {
            // For WM_INITDIALOG, wParam is the control that gets the focus if the procedure
            // returns TRUE. It is kept here and compared with the real focus later.
            firstControl = reinterpret_cast<HWND>(wParam);
            PostMessageW(dialog, kStep, 0, 0);
            return INT_PTR{TRUE};
        }
        if (message == kStep) {
            // Read in the later step because the dialog manager moves the focus only after
            // WM_INITDIALOG has been answered.
            focusAfterInit = GetFocus();
            GetClientRect(dialog, &client);
            MapDialogRect(dialog, &mapped);
            HWND first = GetDlgItem(dialog, 100);
            GetWindowRect(first, &firstInDialog);
            // GetWindowRect answers in screen coordinates. A null source window stands for the
            // screen, and the rectangle is mapped as two points, its top left and bottom right
            // corners.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&firstInDialog), 2);
            id = GetDlgCtrlID(first);
            GetDlgItemTextW(dialog, 100, text.data(), static_cast<int>(text.size()));
            SetDlgItemTextW(dialog, 101, u"changed");
            GetDlgItemTextW(dialog, 101, changed.data(), static_cast<int>(changed.size()));
            dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
            controlFont = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, 101, WM_GETFONT, 0, 0));
            EndDialog(dialog, 7);
        }
        return INT_PTR{FALSE};
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(firstControl, focusAfterInit) << "TRUE from WM_INITDIALOG focuses the first tab stop";
    EXPECT_EQ(id, 100);
    // The buffers are 32 characters long and filled with zeros. Going through c_str() cuts them at
    // the first zero, or the comparison would include the padding.
    EXPECT_EQ(std::u16string(text.c_str()), u"first");
    EXPECT_EQ(std::u16string(changed.c_str()), u"changed");
    EXPECT_NE(dialogFont, nullptr);
    // The font from the template has to reach the controls too, not only the dialog window.
    EXPECT_EQ(controlFont, dialogFont);
    // The client area is the template's size in units of its font, and the
    // controls sit where MapDialogRect puts them.
    RECT size{0, 0, 80, 89};
    const LONG base = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(base), 0);
    EXPECT_EQ(firstInDialog.left, mapped.left);
    EXPECT_EQ(firstInDialog.top, mapped.top);
    EXPECT_EQ(firstInDialog.right, mapped.right);
    EXPECT_EQ(firstInDialog.bottom, mapped.bottom);
    EXPECT_GT(client.right, size.right) << "80 units are wider than 80 pixels";
    // Both sides work back to the horizontal base unit. With a base of 6 pixels the client is 80 *
    // 6 / 4 = 120 wide and the right edge is 76 * 6 / 4 = 114, and both 120 * 4 / 80 and 114 * 4 /
    // 76 give 6.
    EXPECT_EQ(client.right * 4 / 80, mapped.right * 4 / 76);
}

TEST_F(DialogBoxTest, FalseFromInitDialogKeepsTheFocusTheProcedureChose) {
    HWND main = MakeOwnerWindow();
    TemplateBuilder builder(kPopup, 80, 89);
    builder.Item(100, 0x0081, WS_VISIBLE | WS_TABSTOP, {4, 8, 76, 20})
        .Item(101, 0x0081, WS_VISIBLE | WS_TABSTOP, {4, 24, 76, 36});
    int focused = 0;
    RunDialog(builder.Get(), main, [&](HWND dialog, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) {
            // Control 100 is the first tab stop, so the focus stays on 101 only if the FALSE
            // returned below keeps the dialog manager from moving it.
            SetFocus(GetDlgItem(dialog, 101));
            PostMessageW(dialog, kStep, 0, 0);
        }
        if (message == kStep) {
            focused = GetDlgCtrlID(GetFocus());
            EndDialog(dialog, 0);
        }
        return INT_PTR{FALSE};
    });
    EXPECT_EQ(focused, 101);
}

// Global because a dialog procedure is a plain function pointer and can capture nothing. It is
// never cleared, which works as long as a single test records into it.
std::vector<UINT> g_seen;

// Notes each message before passing it on, so messages that come ahead of WM_INITDIALOG, which
// carries the handler's address in lParam, are recorded too.
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(message);
    return HandlerProc(dialog, message, wParam, lParam);
}

TEST_F(DialogBoxTest, MessagesBeforeInitDialogReachTheProcedure) {
    HWND main = MakeOwnerWindow();
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) EndDialog(dialog, 3);
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, TemplateBuilder(kPopup, 80, 89).Get(), main, &RecordingDialogProc,
                                      reinterpret_cast<LPARAM>(&handler)),
              3);
    // Gives the index of the first such message, or the size of the list if it never came.
    auto at = [&](UINT message) { return std::find(g_seen.begin(), g_seen.end(), message) - g_seen.begin(); };
    const auto end = static_cast<std::ptrdiff_t>(g_seen.size());
    // A missing message would sit at the end index and could still pass as "later" than another
    // one, so presence is settled before the order is compared.
    ASSERT_LT(at(WM_CREATE), end);
    ASSERT_LT(at(WM_SETFONT), end);
    ASSERT_LT(at(WM_INITDIALOG), end);
    EXPECT_LT(at(WM_CREATE), at(WM_SETFONT));
    EXPECT_LT(at(WM_SETFONT), at(WM_INITDIALOG));
}

// Each case sends one message to a live dialog and compares the answer that comes back through
// SendMessage with the rule for that kind of message.
TEST_F(DialogBoxTest, TheProcedureAnswersThroughMsgResultOrDirectly) {
    struct Case {
        const char* name;
        UINT message;
        INT_PTR returned;  // what the dialog procedure returns
        LONG_PTR msgResult;
        bool answerIsMsgResult;  // else the returned value
    };
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const auto brushValue = reinterpret_cast<INT_PTR>(brush);
    const std::vector<Case> cases = {
        {"TRUE answers DWL_MSGRESULT", WM_NOTIFY, TRUE, 1234, true},
        {"FALSE leaves the message to the manager (0)", WM_APP + 5, FALSE, 1234, false},
        {"a brush for WM_CTLCOLORSTATIC is the answer", WM_CTLCOLORSTATIC, brushValue, 99, false},
        {"a brush for WM_CTLCOLORDLG is the answer", WM_CTLCOLORDLG, brushValue, 99, false},
    };
    HWND main = MakeOwnerWindow();
    for (const Case& c : cases) {
        // Starts at -1, which no case expects, so an answer that was never stored cannot pass as
        // the expected 0.
        LRESULT answer = -1;
        RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), main, [&](HWND dialog, UINT message, WPARAM, LPARAM) {
            if (message == WM_INITDIALOG) {
                HDC dc = GetDC(dialog);
                // Sent from within WM_INITDIALOG, so the handler is entered a second time, for
                // c.message, before this call returns. The device context is passed because the
                // colour messages carry one in wParam.
                answer = SendMessageW(dialog, c.message, reinterpret_cast<WPARAM>(dc), 0);
                ReleaseDC(dialog, dc);
                EndDialog(dialog, 0);
                return INT_PTR{TRUE};
            }
            if (message == c.message) {
                // Set in every case, also where it has to be ignored. If 99 came back for a colour
                // message, or 1234 for the FALSE case, the wrong source would have been used.
                SetWindowLongW(dialog, DWL_MSGRESULT, c.msgResult);
                return c.returned;
            }
            return INT_PTR{FALSE};
        });
        // Worked through the table: WM_NOTIFY gives 1234 from the message result, WM_APP + 5 gives
        // 0 because FALSE was returned, and both colour messages give the brush handle itself.
        EXPECT_EQ(answer, c.answerIsMsgResult ? c.msgResult : (c.returned == FALSE ? 0 : c.returned)) << c.name;
    }
    // The cases share this brush, so it is deleted only after the last dialog has ended.
    DeleteObject(brush);
}

TEST_F(DialogBoxTest, ColoursLeftToTheManagerAreTheWindowColour) {
    HWND main = MakeOwnerWindow();
    LRESULT answer = 0;
    RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), main, [&](HWND dialog, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) {
            HDC dc = GetDC(dialog);
            // The handler returns FALSE for this message, so the brush that comes back is the
            // dialog manager's own choice.
            answer = SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(dialog, dc);
            EndDialog(dialog, 0);
        }
        return INT_PTR{FALSE};
    });
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
}

TEST_F(DialogBoxTest, NestedDialogsDisableAndEnableTheirOwnersInTurn) {
    HWND main = MakeOwnerWindow();
    const DLGTEMPLATE* inner = nullptr;
    TemplateBuilder innerTemplate(kPopup, 60, 40);
    // innerTemplate is a named object that outlives the outer dialog, because inner is used only
    // later, from within the outer dialog's handler.
    inner = innerTemplate.Get();
    bool outerDisabledDuringInner = false;
    bool mainDisabledDuringInner = false;
    bool outerEnabledAfterInner = false;
    bool outerActiveAfterInner = false;
    INT_PTR innerResult = 0;
    const INT_PTR outerResult =
        RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), main, [&](HWND outer, UINT message, WPARAM, LPARAM) {
            if (message == WM_INITDIALOG) PostMessageW(outer, kStep, 0, 0);
            if (message == kStep) {
                // This runs a second modal loop inside the outer dialog's handler. The lines after
                // it are reached only when the inner dialog has ended, so they see the state that
                // it left behind.
                innerResult = RunDialog(inner, outer, [&](HWND dialog, UINT m, WPARAM, LPARAM) {
                    if (m == WM_INITDIALOG) PostMessageW(dialog, kStep, 0, 0);
                    if (m == kStep) {
                        outerDisabledDuringInner = !IsWindowEnabled(outer);
                        // main was disabled by the outer dialog and has to stay so, although the
                        // inner dialog's owner is outer and not main.
                        mainDisabledDuringInner = !IsWindowEnabled(main);
                        EXPECT_EQ(OpenDialogs::List().size(), 2u);
                        EndDialog(dialog, 5);
                    }
                    return INT_PTR{FALSE};
                });
                outerEnabledAfterInner = IsWindowEnabled(outer) != 0;
                outerActiveAfterInner = GetActiveWindow() == outer;
                // Passes the inner result on, raised by one: 5 becomes 6, which proves that the
                // two results are not mixed up.
                EndDialog(outer, innerResult + 1);
            }
            return INT_PTR{FALSE};
        });
    EXPECT_EQ(innerResult, 5);
    EXPECT_EQ(outerResult, 6);
    EXPECT_TRUE(outerDisabledDuringInner);
    EXPECT_TRUE(mainDisabledDuringInner);
    EXPECT_TRUE(outerEnabledAfterInner);
    EXPECT_TRUE(outerActiveAfterInner);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(DialogBoxTest, QuitEndsTheDialogUnansweredAndStaysForTheOuterLoop) {
    HWND main = MakeOwnerWindow();
    const INT_PTR result =
        RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), main, [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
            // The handler never calls EndDialog, so it is the quit message alone that ends the
            // loop, and the result is 0.
            if (message == WM_INITDIALOG) PostQuitMessage(9);
            return FALSE;
        });
    EXPECT_EQ(result, 0);
    MSG message{};
    // The dialog's loop has met WM_QUIT, yet it has to be in the queue again with its exit code 9
    // for the program's main loop. Removing it here also keeps it from ending a loop that runs
    // later on this thread.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 9u);
}

TEST_F(DialogBoxTest, RefusesWhatItCannotRun) {
    HWND main = MakeOwnerWindow();
    // For calls that have to fail before any window exists. It still ends the dialog, so that a
    // wrongly started one fails the test instead of blocking it.
    auto never = [](HWND dialog, UINT, WPARAM, LPARAM) -> INT_PTR {
        ADD_FAILURE() << "a dialog was made";
        EndDialog(dialog, 0);
        return FALSE;
    };
    EXPECT_EQ(RunDialog(nullptr, main, never), -1);
    TemplateBuilder unknownControl(kPopup, 80, 89);
    unknownControl.Item(1, u"No.Such.Class", WS_VISIBLE, {0, 0, 10, 10});
    // A harmless handler is used instead of never, since the dialog window can receive messages
    // before the unknown control class makes the call fail.
    EXPECT_EQ(RunDialog(unknownControl.Get(), main, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }), -1);
    EXPECT_TRUE(IsWindowEnabled(main)) << "a dialog that failed gives its owner back";
    HWND gone = MakeOwnerWindow();
    DestroyWindow(gone);
    // An owner that is no longer a window gives 0, unlike the -1 for a template that is missing or
    // cannot be built.
    EXPECT_EQ(RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), gone, never), 0);
    // main is a valid window, but no dialog loop is running for it, so there is nothing to end.
    EXPECT_FALSE(EndDialog(main, 1)) << "not a running dialog";
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), main, &HandlerProc, 0), -1);
}

TEST_F(DialogBoxTest, DialogBoxParamRunsATemplateOfTheProgramsResources) {
    TemplateBuilder builder(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT, 80, 89, u"Palvero");
    // Has to come before DialogBoxParamW, which looks up template 350 among the program's
    // resources. The lookup of 999 in the test above finds nothing and gives -1.
    UseProgramResources({{5 /* RT_DIALOG */, 350, builder.Bytes()}});
    HWND main = MakeOwnerWindow();
    std::u16string title(16, u'\0');
    // Only the address of this object travels through the init parameter, so it has to live until
    // DialogBoxParamW has returned.
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            GetWindowTextW(dialog, title.data(), static_cast<int>(title.size()));
            EndDialog(dialog, 350);
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(350), main, &HandlerProc,
                              reinterpret_cast<LPARAM>(&handler)),
              350);
    EXPECT_EQ(std::u16string(title.c_str()), u"Palvero");
}

}  // namespace
}  // namespace pal::testing
