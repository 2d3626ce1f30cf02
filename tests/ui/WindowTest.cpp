/*
 * Tests CWindow by sending real messages to real windows and checking which operation each one
 * ends in, with what arguments and what result. RecordingWindow overrides the operations and
 * appends each call to a list as a name and numbers, so an expectation is one comparison of Call
 * values. Its public switches are set by a test before the message is sent and make a handler
 * claim the message, nest another one or act during a paint. Windows come either from MakeOwn,
 * whose class is registered through CWindow, or from MakeForeign, whose procedure ForeignProc
 * counts what is passed on to it. SendMessageW and UpdateWindow deliver synchronously, so results
 * can be read straight after them; timers need PumpUntil or Pump.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr WCHAR kClass[] = u"WindowTest.Own";
// Means nothing to the system, so only this code reacts to it: OnMessage can claim it with 99, and
// ForeignProc answers it with 1234.
constexpr UINT WM_TEST_INNER = WM_USER + 5;

// One operation call: its name and its arguments as numbers.
struct Call {
    std::string op;
    std::vector<long long> args;
    // Compares the name and then the argument lists, including their length, so a missing or
    // swapped argument makes two calls differ.
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints a call such as
// OnSize(0, 100, -1) instead of raw bytes.
void PrintTo(const Call& call, std::ostream* out) {
    *out << call.op << "(";
    for (size_t i = 0; i < call.args.size(); ++i) *out << (i ? ", " : "") << call.args[i];
    *out << ")";
}

// Turns handles and pointers into numbers that fit the argument list. Both the recorded and the
// expected side go through it, so they widen in the same way.
long long N(const void* p) { return static_cast<long long>(reinterpret_cast<INT_PTR>(p)); }

// Records every operation it gets. What it does beyond that is set per test.
class RecordingWindow : public CWindow {
public:
    std::vector<Call> calls;
    // Makes OnClose claim the message with result 7, which the sender of WM_CLOSE then gets back
    // while the window stays.
    bool handleClose = false;
    // Makes OnMessage claim WM_TEST_INNER with 99, a value different from OnClose's 7, so a result
    // that leaks from one message to the other shows.
    bool handleInner = false;
    // OnClose sends WM_TEST_INNER to the window itself after deciding.
    bool nestInClose = false;
    // OnPaint selects this brush into the paint DC.
    HBRUSH paintBrush = nullptr;
    // Runs inside OnPaint (once), which then marks the paint as handled, as
    // the views do.
    std::function<void()> duringPaint;
    // Counted apart from the call list, so clearing that list does not lose a destruction.
    int destroys = 0;

    using CWindow::SetDeferredCall;

    void Record(std::string op, std::vector<long long> args = {}) { calls.push_back({std::move(op), std::move(args)}); }
    // Adds the outcome of each comparison as 0 or 1; arguments play no part.
    int Count(const std::string& op) const {
        int n = 0;
        for (const Call& c : calls) n += c.op == op;
        return n;
    }

protected:
    void OnCreate(const CWindowCreateRecord& record) override { Record("OnCreate", {N(record.userParam)}); }
    void OnDestroy() override {
        ++destroys;
        Record("OnDestroy");
    }
    void OnClose() override {
        Record("OnClose");
        // The close is claimed before the nested message goes out. That order leaves the outer
        // flag and result open to being overwritten by the inner dispatch, which is what the
        // nesting test looks for.
        if (handleClose) SetHandled(7);
        if (nestInClose) SendMessageW(GetHandle(), WM_TEST_INNER, 0, 0);
    }
    void OnActivate(int state, BOOL minimized, HWND other) override {
        Record("OnActivate", {state, minimized, N(other)});
    }
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override {
        // Records 1, 1 when the wrapper holds a DC and it is the very one in the paint structure.
        Record("OnPaint", {dc.IsAttached(), dc.GetDC() == paint.hdc});
        // The brush that was selected before is not put back here; the test relies on that to see
        // whether the caller of OnPaint restores it.
        if (paintBrush) SelectObject(dc, paintBrush);
        if (duringPaint) {
            // Empties the member before the function runs, so a second paint records its call but
            // does not repeat the action.
            std::exchange(duringPaint, nullptr)();
            SetHandled(0);
        }
    }
    void OnMeasureItem(WPARAM w, LPARAM l) override { Record("OnMeasureItem", {static_cast<long long>(w), l}); }
    void OnDrawItem(WPARAM w, LPARAM l) override { Record("OnDrawItem", {static_cast<long long>(w), l}); }
    void OnCommand(int id, HWND control, int code) override { Record("OnCommand", {id, N(control), code}); }
    void OnNotify(NMHDR* header, HWND from, UINT_PTR id, UINT code) override {
        Record("OnNotify", {header != nullptr, N(from), static_cast<long long>(id), code});
    }
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l) override {
        Record("OnMessage", {message, static_cast<long long>(w), l});
        // Other private messages stay unclaimed even with the switch on, so they still go on to
        // the default or the original procedure.
        if (message == WM_TEST_INNER && handleInner) SetHandled(99);
        return 0;
    }
    void OnTimer(UINT_PTR id) override { Record("OnTimer", {static_cast<long long>(id)}); }
    void OnDeferredCall(LPARAM parameter) override { Record("OnDeferredCall", {parameter}); }
    void OnSize(UINT type, int width, int height) override { Record("OnSize", {type, width, height}); }
    void OnVScroll(HWND bar, int code, int position, const SCROLLINFO& info) override {
        Record("OnVScroll", {N(bar), code, position, info.nMin, info.nMax, info.nPage, info.nPos});
    }
    void OnHScroll(HWND bar, int code, int position, const SCROLLINFO& info) override {
        Record("OnHScroll", {N(bar), code, position, info.nMin, info.nMax, info.nPage, info.nPos});
    }
    void OnInitMenuPopup(HMENU menu, int index, BOOL system) override {
        Record("OnInitMenuPopup", {N(menu), index, system});
    }
    void OnEnterMenuLoop(WPARAM w) override { Record("OnEnterMenuLoop", {static_cast<long long>(w)}); }
    void OnCtlColor(HDC, HWND control, int kind) override { Record("OnCtlColor", {N(control), kind}); }
    void OnGetDlgCode(LPARAM l) override { Record("OnGetDlgCode", {l}); }
    void OnHotKey(int id, UINT modifiers, UINT key) override { Record("OnHotKey", {id, modifiers, key}); }
    void OnKeyDown(UINT key, LPARAM l) override { Record("OnKeyDown", {key, l}); }
    void OnKeyUp(UINT key, LPARAM l) override { Record("OnKeyUp", {key, l}); }
    void OnChar(WCHAR c, LPARAM l) override { Record("OnChar", {c, l}); }
    void OnHelp() override { Record("OnHelp"); }
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override {
        Record("OnLButtonDown", {keys, x, y, screen.x, screen.y});
    }
    void OnMouseMove(UINT keys, int x, int y, POINT screen) override {
        Record("OnMouseMove", {keys, x, y, screen.x, screen.y});
    }
    void OnPimItemDeleted(LPARAM l, WPARAM w) override { Record("OnPimItemDeleted", {l, static_cast<long long>(w)}); }
    void OnContextMenu(HWND window, int sx, int sy, int cx, int cy, BOOL keyboard) override {
        // The window is recorded as 1 or 0 for being this one, followed by the screen point, the
        // client point and the keyboard flag.
        Record("OnContextMenu", {window == GetHandle(), sx, sy, cx, cy, keyboard});
    }
};

// Delivers what is waiting for this thread's windows until `done` or the
// time is up.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds timeout = 3s) {
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        // Asked after the queue has been drained and before the time is checked, so a condition
        // met by the last messages counts even when the limit has just passed.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Gives the processor away between rounds; without it the loop would spin while it waits
        // for timers.
        std::this_thread::sleep_for(2ms);
    }
}

void Pump(std::chrono::milliseconds time) {
    // The condition is never met, so this runs for the whole time, and the false it returns says
    // nothing.
    PumpUntil([] { return false; }, time);
}

// A top-level popup window of our own class: its client area starts at (x, y)
// on the screen.
bool MakeOwn(RecordingWindow& window, int x = 0, int y = 26, LPVOID userParam = nullptr) {
    // A popup without a border has its client area at the window's own corner. With the default
    // place, client point (10, 20) is therefore screen point (10, 46). The size of 200 by 150 is
    // what the test of FitToParent expects to find.
    return window.Create(kClass, u"test", WS_POPUP | WS_VISIBLE, 0, x, y, 200, 150, nullptr, nullptr, nullptr,
                         userParam, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))) != FALSE;
}

// Counts top-level windows only, since EnumWindows does not visit children.
int CountWindowsOfClass(const WCHAR* className) {
    struct Count {
        const WCHAR* name;
        int n;
    } count{className, 0};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            // The callback captures nothing, as it must convert to a plain function pointer; the
            // counter travels through the LPARAM instead.
            auto* c = reinterpret_cast<Count*>(p);
            WCHAR name[64] = {};
            GetClassNameW(w, name, 64);
            // Building a string makes this a comparison of text; two bare pointers would be
            // compared by address.
            if (std::u16string(name) == c->name) ++c->n;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.n;
}

// A window procedure of a class the program did not register through
// CWindow: it counts what reaches it.
int foreignMessages = 0;
// These counters are shared by all foreign windows and are never reset on their own, so a test
// sets the one it reads to zero just before the step it measures.
int foreignDestroys = 0;
// The answer 1234 is this procedure's signature: a sender that gets it knows that the message came
// through to here. Everything else gets the default treatment.
LRESULT CALLBACK ForeignProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    ++foreignMessages;
    if (message == WM_DESTROY) ++foreignDestroys;
    if (message == WM_TEST_INNER) return 1234;
    return DefWindowProcW(w, message, wParam, lParam);
}

HWND MakeForeign(const WCHAR* className = u"WindowTest.Foreign") {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ForeignProc;
    windowClass.lpszClassName = className;
    // The result is ignored because a repeated registration of the same name fails harmlessly: the
    // class from the first call is still there for the creation below.
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
}

class CWindowTest : public pal::testing::DeviceTest {};

// Each row of the table is one message and the single call it must turn into, with the packed
// words already taken apart.
TEST_F(CWindowTest, EachMessageReachesItsOperationWithItsParametersUnpacked) {
    RecordingWindow window;
    ASSERT_TRUE(MakeOwn(window, 0, 26, reinterpret_cast<LPVOID>(0x55)));
    ASSERT_EQ(window.calls.front(), (Call{"OnCreate", {0x55}}));
    const HWND self = window.GetHandle();
    // This handle and the menu below are invented numbers. The recording overrides only note them,
    // so no real window or menu has to stand behind them.
    const HWND other = reinterpret_cast<HWND>(0x77);
    const HMENU menu = reinterpret_cast<HMENU>(0x66);
    NMHDR header{other, 12, 345};
    // The window's vertical bar, whose state reaches OnVScroll with the
    // message's position.
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The bar stands at 40 while the scroll message carries 41. The expected call holds both,
    // which shows that the position comes from the message and the rest from the bar.
    bar.nMax = 99;
    bar.nPage = 10;
    bar.nPos = 40;
    SetScrollInfo(self, SB_VERT, &bar, FALSE);

    struct Case {
        const char* edge;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Call expected;
    };
    // Some numbers traced: a high word of 0xFFFF in WM_SIZE reads as -1, and a low word of 0xFFFE
    // in WM_MOUSEMOVE as -2. Client y 5 becomes screen y 31 because the window starts at 26, and
    // the tap at screen y 50 becomes client y 24. A colour message's kind is its distance from
    // WM_CTLCOLORMSGBOX, so WM_CTLCOLORSTATIC gives 6. The keyboard's -1, -1 is no place and comes
    // through unconverted.
    const Case cases[] = {
        {"command id, control and code",
         WM_COMMAND,
         MAKEWPARAM(1234, 5),
         reinterpret_cast<LPARAM>(other),
         {"OnCommand", {1234, N(other), 5}}},
        {"notify header's fields",
         WM_NOTIFY,
         12,
         reinterpret_cast<LPARAM>(&header),
         {"OnNotify", {1, N(other), 12, 345}}},
        {"size as signed words", WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 0xFFFF), {"OnSize", {0, 100, -1}}},
        {"hot key: modifiers low, key high",
         WM_HOTKEY,
         7,
         MAKELPARAM(MOD_KEYUP, VK_ESCAPE),
         {"OnHotKey", {7, MOD_KEYUP, VK_ESCAPE}}},
        {"key down", WM_KEYDOWN, VK_LEFT, 0x10001, {"OnKeyDown", {VK_LEFT, 0x10001}}},
        {"key up", WM_KEYUP, VK_RETURN, 3, {"OnKeyUp", {VK_RETURN, 3}}},
        {"character", WM_CHAR, u'a', 0, {"OnChar", {u'a', 0}}},
        {"first control colour is kind 0",
         WM_CTLCOLORMSGBOX,
         0,
         reinterpret_cast<LPARAM>(other),
         {"OnCtlColor", {N(other), 0}}},
        {"static control colour is kind 6",
         WM_CTLCOLORSTATIC,
         0,
         reinterpret_cast<LPARAM>(other),
         {"OnCtlColor", {N(other), 6}}},
        {"popup menu, index and system flag",
         WM_INITMENUPOPUP,
         reinterpret_cast<WPARAM>(menu),
         MAKELPARAM(2, 1),
         {"OnInitMenuPopup", {N(menu), 2, 1}}},
        {"vertical scroll with the bar's state",
         WM_VSCROLL,
         MAKEWPARAM(SB_THUMBTRACK, 41),
         0,
         {"OnVScroll", {0, SB_THUMBTRACK, 41, 0, 99, 10, 40}}},
        {"horizontal scroll of a window without that bar",
         WM_HSCROLL,
         MAKEWPARAM(SB_LINEDOWN, 0),
         reinterpret_cast<LPARAM>(other),
         {"OnHScroll", {N(other), SB_LINEDOWN, 0, 0, 0, 0, 0}}},
        {"menu loop entered", WM_ENTERMENULOOP, 1, 0, {"OnEnterMenuLoop", {1}}},
        {"dialog code", WM_GETDLGCODE, 0, 42, {"OnGetDlgCode", {42}}},
        {"help", WM_HELP, 0, 0, {"OnHelp", {}}},
        {"measure item", WM_MEASUREITEM, 3, 4, {"OnMeasureItem", {3, 4}}},
        {"system colours go where drawing does", WM_SYSCOLORCHANGE, 0, 0, {"OnDrawItem", {0, 0}}},
        {"store's item deleted: lParam first", WM_PIM_ITEM_DELETED, 11, 22, {"OnPimItemDeleted", {22, 11}}},
        {"a private message", 0x8123, 8, 9, {"OnMessage", {0x8123, 8, 9}}},
        {"stylus down with its screen point",
         WM_LBUTTONDOWN,
         MK_LBUTTON,
         MAKELPARAM(10, 20),
         {"OnLButtonDown", {MK_LBUTTON, 10, 20, 10, 46}}},
        {"stylus moved left of the window",
         WM_MOUSEMOVE,
         0,
         MAKELPARAM(0xFFFE, 5),
         {"OnMouseMove", {0, -2, 5, -2, 31}}},
        {"context menu from the keyboard",
         WM_CONTEXTMENU,
         reinterpret_cast<WPARAM>(self),
         MAKELPARAM(0xFFFF, 0xFFFF),
         {"OnContextMenu", {1, -1, -1, -1, -1, 1}}},
        {"context menu from a tap",
         WM_CONTEXTMENU,
         reinterpret_cast<WPARAM>(self),
         MAKELPARAM(100, 50),
         {"OnContextMenu", {1, 100, 50, 100, 24, 0}}},
    };
    for (const Case& c : cases) {
        // Drops what the creation and earlier rows recorded, so the count below covers this
        // message alone.
        window.calls.clear();
        SendMessageW(self, c.message, c.wParam, c.lParam);
        // One message must give exactly one call. The assertion also guards the index on the next
        // line.
        ASSERT_EQ(window.calls.size(), 1u) << c.edge;
        EXPECT_EQ(window.calls[0], c.expected) << c.edge;
    }
}

TEST_F(CWindowTest, AWindowWithoutItsObjectAnswersOneAndNothingElse) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CWindow::StaticWndProc;
    windowClass.lpszClassName = u"WindowTest.Bare";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    // Created without a create record: no object is ever bound.
    const HWND window =
        CreateWindowExW(0, u"WindowTest.Bare", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    // The answer 1 differs from the 0 that default processing gives for such a message, so it must
    // come from StaticWndProc itself.
    EXPECT_EQ(SendMessageW(window, WM_USER + 1, 0, 0), 1);
    // Not passed on: an unhandled WM_CLOSE would have destroyed it.
    EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(IsWindow(window));
    // No object owns this window, so the test has to destroy it.
    DestroyWindow(window);
}

TEST_F(CWindowTest, AnUnhandledCloseDestroysTheWindowOnceAHandledOneKeepsIt) {
    RecordingWindow kept;
    ASSERT_TRUE(MakeOwn(kept));
    kept.handleClose = true;
    // The value given to SetHandled is what the sender receives.
    EXPECT_EQ(SendMessageW(kept.GetHandle(), WM_CLOSE, 0, 0), 7);
    EXPECT_TRUE(IsWindow(kept.GetHandle()));

    RecordingWindow closed;
    ASSERT_TRUE(MakeOwn(closed));
    // Kept in a local, as the object no longer knows its handle once the window is destroyed.
    const HWND handle = closed.GetHandle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(closed.destroys, 1);
    // WM_DESTROY unbinds the object.
    EXPECT_EQ(closed.GetHandle(), nullptr);
}

// A handler that makes a message reach its own window in the middle of its
// work finds its own handled flag and result afterwards.
TEST_F(CWindowTest, ANestedMessageDoesNotChangeTheOuterHandledFlagOrResult) {
    struct Case {
        const char* edge;
        bool outerHandled;
        bool innerHandled;
        LRESULT result;
        bool destroyed;
    };
    // In the first row the inner message leaves its own flag unset, which must not undo the outer
    // claim, so 7 comes back. In the second the inner one is claimed with 99, which must neither
    // keep the window alive nor show as the result of the close.
    const Case cases[] = {
        {"outer handled, inner not: the outer result stands", true, false, 7, false},
        {"outer not, inner handled: the close still reaches the default once", false, true, 0, true},
    };
    for (const Case& c : cases) {
        RecordingWindow window;
        ASSERT_TRUE(MakeOwn(window));
        const HWND handle = window.GetHandle();
        window.handleClose = c.outerHandled;
        window.handleInner = c.innerHandled;
        window.nestInClose = true;
        EXPECT_EQ(SendMessageW(handle, WM_CLOSE, 0, 0), c.result) << c.edge;
        int inner = 0;
        // The name is checked first because only then is there surely an argument to index; a
        // recorded OnClose has none.
        for (const Call& call : window.calls) inner += call.op == "OnMessage" && call.args[0] == WM_TEST_INNER;
        EXPECT_EQ(inner, 1) << c.edge;
        EXPECT_EQ(!IsWindow(handle), c.destroyed) << c.edge;
        // A close that reached the default twice, or not at all, would show in this count.
        EXPECT_EQ(window.destroys, c.destroyed ? 1 : 0) << c.edge;
    }
}

TEST_F(CWindowTest, Timer500IsADeferredCallThatFiresOnceOtherTimersKeepRunning) {
    RecordingWindow window;
    ASSERT_TRUE(MakeOwn(window));
    // The 42 is the parameter that must arrive in OnDeferredCall.
    ASSERT_TRUE(window.SetDeferredCall(42, 1));
    ASSERT_TRUE(SetTimer(window.GetHandle(), 7, 1, nullptr));
    // Three ticks of the ordinary timer prove that it repeats, while one deferred call is enough
    // to go on.
    ASSERT_TRUE(PumpUntil([&] { return window.Count("OnTimer") >= 3 && window.Count("OnDeferredCall") >= 1; }));
    // Leaves time for a second deferred call, so that the count of one below means it fired once
    // and was not merely caught early.
    Pump(50ms);
    EXPECT_EQ(window.Count("OnDeferredCall"), 1);
    for (const Call& c : window.calls) {
        if (c.op == "OnDeferredCall") {
            EXPECT_EQ(c.args, std::vector<long long>{42});
        } else if (c.op == "OnTimer") {
            // Also shows that the deferred call's timer does not turn up in OnTimer under its own
            // id.
            EXPECT_EQ(c.args, std::vector<long long>{7});
        }
    }
    KillTimer(window.GetHandle(), 7);
}

TEST_F(CWindowTest, PaintBindsTheDcAndPutsItsObjectsBackBeforeItIsReleased) {
    RecordingWindow window;
    ASSERT_TRUE(MakeOwn(window));
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    window.paintBrush = brush;
    InvalidateRect(window.GetHandle(), nullptr, TRUE);
    // Sends WM_PAINT straight to the window procedure if there is anything to update, so no
    // message loop is needed.
    UpdateWindow(window.GetHandle());
    ASSERT_EQ(window.Count("OnPaint"), 1);
    for (const Call& c : window.calls) {
        if (c.op == "OnPaint") {
            EXPECT_EQ(c.args, (std::vector<long long>{1, 1}));
        }
    }
    // Deselected from the DC: deleting it takes effect at once.
    EXPECT_TRUE(DeleteObject(brush));
    // A type of 0 means that the handle no longer names an object.
    EXPECT_EQ(GetObjectType(brush), 0u);
    // The whole window was validated: nothing more to paint.
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window.GetHandle(), &update, FALSE));
}

TEST_F(CWindowTest, AnInvalidationFromAnotherThreadWhileOnPaintRunsBringsTheNextPaint) {
    // A view's loader ends its rebuild with an invalidation, on its own
    // thread, whenever that comes: during a paint it must not be lost.
    RecordingWindow window;
    ASSERT_TRUE(MakeOwn(window));
    const HWND handle = window.GetHandle();
    // The join holds OnPaint until the other thread has invalidated, so the invalidation falls
    // inside the paint on every run and not by chance. The handle is captured by value, so that
    // thread does not touch the window object.
    window.duringPaint = [handle] { std::thread([handle] { InvalidateRect(handle, nullptr, FALSE); }).join(); };
    InvalidateRect(handle, nullptr, FALSE);
    UpdateWindow(handle);
    ASSERT_EQ(window.Count("OnPaint"), 1);
    RECT update{};
    // The area marked during the paint is still waiting: finishing the paint has not validated it
    // away.
    EXPECT_TRUE(GetUpdateRect(handle, &update, FALSE));
    UpdateWindow(handle);
    // The action ran only once, so this second paint adds no new area and the update region ends
    // empty.
    EXPECT_EQ(window.Count("OnPaint"), 2);
    EXPECT_FALSE(GetUpdateRect(handle, &update, FALSE));
}

TEST_F(CWindowTest, CreateRegistersItsClassOnceAndRefusesABoundObject) {
    RecordingWindow first;
    RecordingWindow second;
    ASSERT_TRUE(MakeOwn(first));
    ASSERT_TRUE(MakeOwn(second));
    // Both creations succeeded, although the class can be registered only once under its name.
    EXPECT_EQ(CountWindowsOfClass(kClass), 2);
    WNDCLASSW info{};
    ASSERT_TRUE(GetClassInfoW(nullptr, kClass, &info));
    EXPECT_EQ(info.lpfnWndProc, &CWindow::StaticWndProc);
    EXPECT_EQ(info.style, CS_HREDRAW | CS_VREDRAW);

    const HWND before = first.GetHandle();
    // The refusal must leave everything as it was: the object keeps its first window, and no stray
    // second one appears in the count.
    EXPECT_FALSE(MakeOwn(first));
    EXPECT_EQ(first.GetHandle(), before);
    EXPECT_EQ(CountWindowsOfClass(kClass), 2);
}

TEST_F(CWindowTest, AWindowOfAForeignClassIsSubclassedAndDestroyedWithItsObject) {
    const HWND probe = MakeForeign();  // registers the class
    ASSERT_TRUE(probe);
    DestroyWindow(probe);
    // Declared outside the block so that the window can be examined after its object is gone.
    HWND handle = nullptr;
    {
        RecordingWindow window;
        ASSERT_TRUE(window.Create(u"WindowTest.Foreign", u"", WS_POPUP, 0, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                                  nullptr, nullptr));
        handle = window.GetHandle();
        ASSERT_TRUE(handle);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(handle, GWL_WNDPROC)), &CWindow::StaticWndProc);
        // The object's procedure is put in place after the creation, so WM_CREATE went to
        // ForeignProc and is not reported later.
        EXPECT_EQ(window.Count("OnCreate"), 0);
        // Unhandled: the class's own procedure answers.
        EXPECT_EQ(SendMessageW(handle, WM_TEST_INNER, 0, 0), 1234);
    }
    // Create made this window, so it goes with the object, unlike the attached and subclassed ones
    // in the next test.
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(CWindowTest, AnAttachedOrSubclassedWindowOutlivesItsObjectWithItsProcedureBack) {
    const HWND handle = MakeForeign();
    ASSERT_TRUE(handle);
    // A marker that tells the two ways of binding apart: it survives Attach, but reads 0 after a
    // Subclass has ended.
    SetWindowLongW(handle, GWL_USERDATA, 0x5151);
    {
        RecordingWindow attached;
        ASSERT_TRUE(attached.Attach(handle));
        EXPECT_TRUE(attached.Attach(handle));  // the same window again
        // The object is already bound to a different window, so the number is refused whatever it
        // stands for.
        EXPECT_FALSE(attached.Attach(reinterpret_cast<HWND>(0x1234)));
    }
    EXPECT_TRUE(IsWindow(handle));
    // The window's own user data is not the object's to clear.
    EXPECT_EQ(GetWindowLongW(handle, GWL_USERDATA), 0x5151);

    {
        RecordingWindow subclassed;
        ASSERT_TRUE(subclassed.Subclass(handle));
        EXPECT_FALSE(subclassed.Subclass(handle));
        // Forgets the messages of the creation and the steps above, so that the 1 below belongs to
        // the one message sent next.
        foreignMessages = 0;
        SendMessageW(handle, 0x8123, 0, 0);
        EXPECT_EQ(subclassed.calls.back(), (Call{"OnMessage", {0x8123, 0, 0}}));
        EXPECT_EQ(foreignMessages, 1);  // unhandled, so passed on once
    }
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(handle, GWL_WNDPROC)), &ForeignProc);
    EXPECT_EQ(GetWindowLongW(handle, GWL_USERDATA), 0);
    // Neither object destroyed the window, so the test does.
    DestroyWindow(handle);
}

TEST_F(CWindowTest, ASubclassedWindowsOwnProcedureStillSeesItsDestruction) {
    const HWND handle = MakeForeign();
    ASSERT_TRUE(handle);
    RecordingWindow window;
    ASSERT_TRUE(window.Subclass(handle));
    // Reset here because other foreign windows may have been destroyed earlier in the same
    // process.
    foreignDestroys = 0;
    DestroyWindow(handle);
    EXPECT_EQ(window.destroys, 1);
    EXPECT_EQ(foreignDestroys, 1);
    EXPECT_EQ(window.GetHandle(), nullptr);
}

TEST_F(CWindowTest, FitToParentFillsTheParentsClientAreaWhenShownOrForced) {
    RecordingWindow parent;
    ASSERT_TRUE(MakeOwn(parent));
    RecordingWindow child;
    ASSERT_TRUE(
        child.Create(kClass, u"", WS_CHILD, 0, 5, 5, 10, 10, parent.GetHandle(), nullptr, nullptr, nullptr, nullptr));
    RECT rect{};
    // The child is created without WS_VISIBLE, so without force it keeps its width of 10.
    child.FitToParent(FALSE);  // hidden: left alone
    GetClientRect(child.GetHandle(), &rect);
    EXPECT_EQ(rect.right, 10);
    child.FitToParent(TRUE);
    // This gives screen coordinates, so a child at the parent's client corner reads top 26 and not
    // 0.
    GetWindowRect(child.GetHandle(), &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 150);
}

TEST_F(CWindowTest, MenuBarIsMadeKeptAndAskedToHandOverKeys) {
    RecordingWindow window;
    ASSERT_TRUE(MakeOwn(window));
    // Without a bar there is nothing to ask, so the call reports failure; the same call succeeds
    // once a bar exists.
    EXPECT_FALSE(window.OverrideMenuBarKeys(VK_TBACK, 0, 0, 0, 0, SHMBOF_NOTIFY, SHMBOF_NOTIFY));
    const HWND bar = window.CreateMenuBar(nullptr, 0, FALSE, SHCMBF_EMPTYBAR);
    ASSERT_TRUE(bar);
    EXPECT_EQ(SHFindMenuBar(window.GetHandle()), bar);
    EXPECT_TRUE(window.OverrideMenuBarKeys(VK_TBACK, 0, 0, 0, 0, SHMBOF_NOTIFY, SHMBOF_NOTIFY));
    // A second bar replaces the first.
    const HWND second = window.CreateMenuBar(nullptr, 0, FALSE, SHCMBF_EMPTYBAR);
    EXPECT_TRUE(second);
    EXPECT_FALSE(IsWindow(bar));
    window.DestroyMenuBar();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(window.GetMenuBar(), nullptr);
}

// GoogleTest runs suites whose names end in DeathTest before the others, which keeps them apart
// from tests that may leave threads behind.
class CWindowDeathTest : public CWindowTest {};

TEST_F(CWindowDeathTest, ABoundObjectIsUsedOnItsWindowsThreadOnly) {
    // Runs the dying statement in a freshly started process that repeats the test up to that
    // point. A plain fork would carry over only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RecordingWindow window;
    ASSERT_TRUE(MakeOwn(window));
    // The thread is started and joined inside the statement, so it exists only in the process that
    // is meant to die. The text is matched against what that process writes to its error output.
    EXPECT_DEATH(std::thread([&] { window.Detach(); }).join(), "used on its window's thread only");
}

TEST_F(CWindowDeathTest, CreationNeverReachesAnObjectThatIsBoundAlready) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RecordingWindow window;
    ASSERT_TRUE(MakeOwn(window));
    const HWND other = MakeForeign();
    ASSERT_TRUE(other);
    // Names the object that is already bound, as if a second window were being created for it.
    CWindowCreateRecord record{nullptr, &window};
    CREATESTRUCTW create{};
    create.lpCreateParams = &record;
    // Calls the procedure directly with a handmade creation message, because Create itself refuses
    // a bound object and would never get this far.
    EXPECT_DEATH(CWindow::StaticWndProc(other, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)),
                 "bound to one window at a time");
    // The death happened in the other process, so this window still exists here.
    DestroyWindow(other);
}

TEST(CWindowSmartphoneTest, GesturesAreNeverRecognisedWithoutAStylus) {
    // Declared before the window so that the smartphone settings are in force when it is created
    // and outlast it.
    pal::testing::TempDevice device("smartphone");
    RecordingWindow window;
    ASSERT_TRUE(MakeOwn(window));
    EXPECT_EQ(window.RecognizeGesture(10, 10, 0), 0u);
}

}  // namespace
