// A dialog's loop while other threads of the process go on: a worker posts
// to the disabled owner and repaints it, and the owner takes its messages
// inside the loop; EndDialog from a worker ends the loop.
#include <atomic>
#include <thread>

#include "DialogTestSupport.h"

namespace pal::testing {
namespace {

using DialogThreadsTest = DialogTest;

// Runs a modal dialog on the test thread and starts a second thread from its WM_INITDIALOG, so the
// worker acts only once the dialog window exists. The callback writes what it sees into locals of
// the test, and the checks read them after the loop has ended. Each test joins its worker before
// those checks, so what the worker did is complete by then.
constexpr DWORD kPopup = WS_POPUP | WS_BORDER | DS_SETFONT;
constexpr UINT kWork = WM_APP + 7;
constexpr UINT kDone = WM_APP + 8;

TEST_F(DialogThreadsTest, AWorkersPostsReachTheDisabledOwnerWhileTheDialogRuns) {
    constexpr int kPosts = 200;
    HWND main = MakeOwnerWindow();
    std::size_t takenWhileRunning = 0;
    bool ownerDisabled = false;
    std::thread worker;
    const INT_PTR result = RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), main,
                                     [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
                                         if (message == WM_INITDIALOG) {
                                             // Both handles are copied into the worker: dialog is
                                             // a parameter of this callback and is gone once
                                             // WM_INITDIALOG has been answered, while the worker
                                             // may still be running.
                                             worker = std::thread([dialog, main] {
                                                 for (int i = 0; i < kPosts; ++i) {
                                                     PostMessageW(main, kWork, static_cast<WPARAM>(i), 0);
                                                     InvalidateRect(main, nullptr, FALSE);
                                                 }
                                                 // Posted by the same thread after its last kWork, so
                                                 // it comes out of the queue behind all 200 of them.
                                                 // The count taken at kDone is complete only if the
                                                 // dialog's loop dispatches the owner's messages too.
                                                 PostMessageW(dialog, kDone, 0, 0);
                                             });
                                         }
                                         if (message == kDone) {
                                             takenWhileRunning = Log().Of(main, kWork).size();
                                             // Read before EndDialog, which enables the owner
                                             // again; after RunDialog returns the state would be
                                             // lost.
                                             ownerDisabled = !IsWindowEnabled(main);
                                             EndDialog(dialog, 1);
                                         }
                                         return FALSE;
                                     });
    worker.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(takenWhileRunning, static_cast<std::size_t>(kPosts));
    EXPECT_TRUE(ownerDisabled);
}

TEST_F(DialogThreadsTest, EndDialogFromAWorkerWakesTheLoop) {
    HWND main = MakeOwnerWindow();
    std::thread worker;
    std::atomic<bool> ended{false};
    const INT_PTR result = RunDialog(TemplateBuilder(kPopup, 80, 89).Get(), main,
                                     [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
                                         if (message == WM_INITDIALOG) {
                                             worker = std::thread([dialog, &ended] {
                                                 // The first call's 21 must be what RunDialog
                                                 // returns; 22 would show that the later call
                                                 // replaced it.
                                                 ended = EndDialog(dialog, 21) != 0;
                                                 // A second end changes nothing.
                                                 EndDialog(dialog, 22);
                                             });
                                         }
                                         return FALSE;
                                     });
    worker.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, 21);
}

}  // namespace
}  // namespace pal::testing
