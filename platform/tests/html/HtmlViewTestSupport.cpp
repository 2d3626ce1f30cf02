/*
 * Runs a parent window and its HTML view for the tests. SetUp registers both window classes and
 * shows the parent, MakeView puts a view in it, and Load sends a page through the view's messages
 * and paints it. Notifications from the view arrive in the parent's window procedure, which
 * records link targets and passes the rest to the handler a test has set. Both the record and the
 * handler are file-level variables, so they are reset around each test.
 */
#include "HtmlViewTestSupport.h"

#include "runtime/Utf.h"

namespace pal::testing {

namespace {

constexpr LPCWSTR kParentClass = u"Test.HtmlParent";

// Shared at file level because the window procedure is a plain function with no fixture to reach.
std::vector<std::u16string> heard;
std::function<LRESULT(const NM_HTMLVIEW&)> others;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* note = reinterpret_cast<const NM_HTMLVIEW*>(lParam);
        if (note->hdr.code == NM_HOTSPOT) {
            EXPECT_EQ(note->hdr.idFrom, static_cast<UINT_PTR>(kViewId));
            // Stored as a string of its own, and a null target is recorded as an empty one, so the
            // notification still counts.
            heard.push_back(note->szTarget ? note->szTarget : u"");
            return TRUE;
        }
        // With no handler set, the answer is 0.
        return others ? others(*note) : 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

std::vector<std::u16string>& HtmlViewTest::Hotspots() { return heard; }

void HtmlViewTest::SetNotifyHandler(std::function<LRESULT(const NM_HTMLVIEW&)> handler) { others = std::move(handler); }

void HtmlViewTest::SetUp() {
    Hotspots().clear();
    others = nullptr;
    RegisterTestClass(kParentClass, ParentProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Registers the view's class, which must happen before MakeView creates a window of it.
    ASSERT_TRUE(InitHTMLControl(nullptr));
    parent_ = MakeWindow(kParentClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    Pump();
}

void HtmlViewTest::TearDown() {
    // Destroying the parent takes its child views along, so tests need not destroy them.
    if (parent_) DestroyWindow(parent_);
    others = nullptr;
}

HWND HtmlViewTest::MakeView(int width, int height) {
    // A child is clipped to its parent, which starts 240 wide; a wider view would otherwise be cut
    // off on screen.
    if (width > 240) MoveWindow(parent_, 0, 0, width, height + 10, TRUE);
    // For a child window the menu argument carries its identifier, which comes back as idFrom in
    // notifications.
    HWND view = CreateWindowExW(0, DISPLAYCLASS, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                                parent_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kViewId)), nullptr, nullptr);
    EXPECT_NE(view, nullptr);
    SendMessageW(view, DTM_ENABLESHRINK, 0, TRUE);
    SendMessageW(view, DTM_ENABLECONTEXTMENU, 0, TRUE);
    Pump();
    return view;
}

void HtmlViewTest::Load(HWND view, const std::u16string& page, const std::u16string& style) {
    // The order matters: old content goes first, then the style sheet, the page text, and the end
    // mark that closes the source.
    SendMessageW(view, DTM_CLEAR, 0, 0);
    if (!style.empty()) SendMessageW(view, DTM_ADDSTYLE, 0, reinterpret_cast<LPARAM>(style.c_str()));
    SendMessageW(view, DTM_ADDTEXTW, 0, reinterpret_cast<LPARAM>(page.c_str()));
    SendMessageW(view, DTM_ENDOFSOURCE, 0, 0);
    Repaint(view);
}

void HtmlViewTest::Repaint(HWND view) {
    InvalidateRect(view, nullptr, TRUE);
    // Paints before returning instead of waiting for the message loop, so Drawn() and the screen
    // are current.
    UpdateWindow(view);
}

std::vector<html::DrawnText> HtmlViewTest::RunsOf(HWND view, const std::string& text) {
    std::vector<html::DrawnText> runs;
    for (const auto& run : Control(view).Drawn())
        if (run.text == text) runs.push_back(run);
    return runs;
}

void HtmlViewTest::Tap(HWND view, POINT down, POINT up) {
    // x goes in the low 16 bits and y in the high 16, in client coordinates.
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

// Sent straight to the view, so it need not have the keyboard focus; no key-up follows.
void HtmlViewTest::Key(HWND view, UINT key) { SendMessageW(view, WM_KEYDOWN, key, 0); }

}  // namespace pal::testing
