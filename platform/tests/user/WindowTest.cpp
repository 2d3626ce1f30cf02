// Classes, creation and destruction, handles, window data, subclassing and
// the default window procedure.
#include <condition_variable>
#include <set>

#include "UserTestSupport.h"
#include "user/WindowHandle.h"

namespace pal::testing {
namespace {

using WindowTest = UserTest;

LPVOID g_createParams = nullptr;
// Keeps the creation parameter from WM_CREATE, the only message here whose lParam is read as a
// CREATESTRUCTW, then hands everything to RecordingProc so that the log stays complete.
LRESULT CALLBACK CreateParamsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) g_createParams = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
    return RecordingProc(window, message, wParam, lParam);
}

TEST_F(WindowTest, CreationSendsCreateSizeMoveInOrderWithTheCreateParameters) {
    RegisterTestClass(u"Test.Params", CreateParamsProc);
    int marker = 0;
    HWND parent = MakeWindow(kRecordingClass, WS_POPUP, {0, 30, 200, 230});
    // Cleared once the parent exists, so that the check for an empty parent log covers only what
    // creating the child causes.
    Log().Clear();
    HWND child = MakeWindow(u"Test.Params", WS_CHILD | WS_BORDER, {10, 20, 60, 70}, parent, 0, &marker, 42);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(g_createParams, &marker);
    EXPECT_EQ(Log().Messages(child), (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
    auto size = Log().Of(child, WM_SIZE).at(0);
    // The child is 50 by 50, from 10 to 60 and from 20 to 70, and the border takes one pixel on
    // each side, which leaves 48 by 48.
    EXPECT_EQ(size.lParam, MAKELPARAM(48, 48)) << "the client area, inside the one-pixel border";
    // WM_MOVE carries the client area's corner within the parent's client area: 10 + 1 and 20 + 1.
    EXPECT_EQ(Log().Of(child, WM_MOVE).at(0).lParam, MAKELPARAM(11, 21));
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(parent, 42), child);
    EXPECT_TRUE(Log().Messages(parent).empty()) << "no WM_PARENTNOTIFY or anything else reaches the parent";
}

TEST_F(WindowTest, AnUnknownClassOrAChildWithoutParentIsRefused) {
    EXPECT_EQ(MakeWindow(u"No.Such.Class", WS_POPUP, {0, 0, 10, 10}), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 10, 10}), nullptr);
    WNDCLASSW again{};
    again.lpfnWndProc = RecordingProc;
    // The fixture has already registered this name in mixed case, so the upper-case spelling must
    // collide with it.
    again.lpszClassName = u"TEST.RECORDING";
    EXPECT_EQ(RegisterClassW(&again), 0) << "names are compared without regard to case";
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(nullptr, u"test.recording", &info));
    EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
}

TEST_F(WindowTest, DestroyingSendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND parent = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 200, 230});
    HWND child = MakeWindow(kRecordingClass, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, parent);
    HWND grandchild = MakeWindow(kRecordingClass, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, child);
    Pump();
    Log().Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // Destruction makes two passes over the tree. WM_DESTROY goes down from the parent while all
    // three windows still exist, and WM_NCDESTROY comes back up, so a window gets its last message
    // after those of its children.
    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : Log().All()) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.window, r.message);
    }
    const std::vector<std::pair<HWND, UINT>> expected{{parent, WM_DESTROY},     {child, WM_DESTROY},
                                                      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                                      {child, WM_NCDESTROY},    {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, ADestroyedHandleIsRefusedHarmlesslyAndNeverReused) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    ASSERT_TRUE(DestroyWindow(window));
    RECT rect;
    // Clears the thread's last error so that the value checked below can only come from
    // GetClientRect.
    SetLastError(0);
    EXPECT_FALSE(GetClientRect(window, &rect));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageW(window, WM_APP, 0, 0));
    EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(window));
    // SetWindowLongW returns the previous value, so 0 alone does not tell a refusal from an empty
    // slot.
    EXPECT_EQ(SetWindowLongW(window, GWL_USERDATA, 5), 0);
    EXPECT_FALSE(InvalidateRect(window, nullptr, TRUE));
    EXPECT_EQ(GetDC(window), nullptr);
    // A forged value (the lowest bit set, or another process's number) names nothing.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(window) | 1)));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x1234)));

    // Starts with the handle destroyed above. Each window in the loop is destroyed before the next
    // is made, which would give a reused slot every chance to repeat a number; insert reports
    // false for any value already seen.
    std::set<HWND> seen{window};
    for (int i = 0; i < 200; ++i) {
        HWND next = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
        EXPECT_TRUE(seen.insert(next).second) << "handle reused";
        DestroyWindow(next);
    }
    DWORD pid = 0;
    HWND live = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    GetWindowThreadProcessId(live, &pid);
    EXPECT_EQ(pid, GetCurrentProcessId());
}

TEST_F(WindowTest, WindowLongSlotsArePointerSized) {
    static_assert(sizeof(LONG_PTR) == sizeof(void*));
    // The class asks for DLGWINDOWEXTRA extra bytes, the room that the DWL_ slots used below need.
    RegisterTestClass(u"Test.Extra", RecordingProc, nullptr, 0, DLGWINDOWEXTRA);
    HWND window = MakeWindow(u"Test.Extra", WS_POPUP, {0, 0, 10, 10});
    int object = 0;
    const auto pointer = reinterpret_cast<LONG_PTR>(&object);
    EXPECT_EQ(SetWindowLongW(window, GWL_USERDATA, pointer), 0);
    EXPECT_EQ(GetWindowLongW(window, GWL_USERDATA), pointer);
    // Uses the upper half of a 64-bit slot, so storage cut to 32 bits would show. Both DWL_ slots
    // are written before either is read, so slots that overlapped would show as well.
    const LONG_PTR wide = static_cast<LONG_PTR>(0x123456789ABCDEF0ull);
    SetWindowLongW(window, DWL_MSGRESULT, wide);
    SetWindowLongW(window, DWL_USER, pointer);
    EXPECT_EQ(GetWindowLongW(window, DWL_MSGRESULT), wide);
    EXPECT_EQ(GetWindowLongW(window, DWL_USER), pointer);
    // The failed read returns 0, which is also a valid slot value; only the last error tells the
    // two apart, so it is cleared first.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(window, DLGWINDOWEXTRA), 0) << "past the class's extra bytes";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(GetWindowLongW(window, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordingProc));
    // Masked because the stored style may hold more bits than the one asked for.
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_POPUP, WS_POPUP);
}

// Subclassing as a window base class does it: the new procedure sees every
// message first and passes what it leaves on with CallWindowProc.
WNDPROC g_previous = nullptr;
// Messages seen by SubclassProc, in order. It is emptied after the old procedure is restored, so
// any later entry would mean the subclass is still being called.
std::vector<UINT> g_subclassSaw;
// Answers WM_APP + 1 itself with 77 and does not pass it on, so the recording procedure never logs
// it. Everything else goes to g_previous, which must be set before the window gets its next
// message.
LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_subclassSaw.push_back(message);
    if (message == WM_APP + 1) return 77;
    return CallWindowProcW(g_previous, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingWithCallWindowProcChainsToThePreviousProcedure) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    // SetWindowLongW returns the procedure it replaces, and that value is both the link the
    // subclass forwards to and the one needed to undo the subclassing.
    g_previous =
        reinterpret_cast<WNDPROC>(SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    EXPECT_EQ(g_previous, &RecordingProc);
    Log().Clear();
    EXPECT_EQ(SendMessageW(window, WM_APP + 1, 0, 0), 77);
    EXPECT_TRUE(Log().Messages(window).empty()) << "handled by the subclass alone";
    SetWindowTextW(window, u"Title");
    // The text change passes through the subclass to the recording procedure and on to the default
    // one, which stores the title that is read back below.
    EXPECT_EQ(Log().Messages(window), std::vector<UINT>{WM_SETTEXT});
    WCHAR text[16];
    EXPECT_EQ(GetWindowTextW(window, text, 16), 5);
    EXPECT_EQ(std::u16string(text), u"Title");
    // Putting the old procedure back ends it.
    SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
    g_subclassSaw.clear();
    SendMessageW(window, WM_APP + 1, 0, 0);
    EXPECT_TRUE(g_subclassSaw.empty());
}

TEST_F(WindowTest, DefaultProcessingOfCloseDestroysAndTextIsKept) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    SetWindowTextW(window, u"Palvero");
    EXPECT_EQ(GetWindowTextLengthW(window), 7);
    // The buffer size counts the terminator, so 4 characters hold 3 letters of the title, and 3 is
    // what the call returns.
    WCHAR small[4];
    EXPECT_EQ(GetWindowTextW(window, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"Pal") << "cut to fit and terminated";
    // The title is matched without regard to case, and a null class or title matches any.
    // Test.Painting is registered by the fixture but has no window, so looking for it finds
    // nothing.
    EXPECT_EQ(FindWindowW(kRecordingClass, u"palvero"), window);
    EXPECT_EQ(FindWindowW(nullptr, u"Palvero"), window);
    EXPECT_EQ(FindWindowW(u"Test.Painting", nullptr), nullptr);
    WCHAR name[32];
    EXPECT_EQ(GetClassNameW(window, name, 32), 14);
    EXPECT_EQ(std::u16string(name), u"Test.Recording");
    // The recording procedure leaves WM_CLOSE to the default one, which destroys the window before
    // SendMessageW returns.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, ClientAreaLeavesRoomForBorderAndScrollBars) {
    HWND parent = MakeWindow(kRecordingClass, WS_POPUP, {0, 30, 200, 230});
    struct Row {
        DWORD style;
        LONG width;
        LONG height;
    };
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Client sizes expected of a child that is 100 by 80. A border takes 2 from each dimension, a
    // vertical bar takes its width, and a horizontal bar its height; with all three styles the
    // client is 98 - bar wide.
    const Row rows[] = {
        {0, 100, 80},
        {WS_BORDER, 98, 78},
        {WS_VSCROLL, 100 - bar, 80},
        {WS_BORDER | WS_VSCROLL | WS_HSCROLL, 98 - bar, 78 - GetSystemMetrics(SM_CYHSCROLL)},
    };
    for (const Row& row : rows) {
        HWND child = MakeWindow(kRecordingClass, WS_CHILD | row.style, {10, 10, 110, 90}, parent);
        RECT client;
        GetClientRect(child, &client);
        EXPECT_EQ(client.right, row.width) << std::hex << row.style;
        EXPECT_EQ(client.bottom, row.height) << std::hex << row.style;
        POINT origin{0, 0};
        ClientToScreen(child, &origin);
        // The border shifts the client origin by one pixel on its near sides. The child's own
        // corner is at 10, 30 + 10 = 40 on the screen, and the window rectangle stays there with
        // or without a border, since it includes it.
        const LONG border = (row.style & WS_BORDER) ? 1 : 0;
        EXPECT_EQ(origin.x, 10 + border);
        EXPECT_EQ(origin.y, 40 + border);
        RECT window;
        GetWindowRect(child, &window);
        EXPECT_EQ(window.left, 10);
        EXPECT_EQ(window.top, 40);
    }
}

TEST_F(WindowTest, DefaultPlacementFillsTheScreenBelowTheTopBar) {
    HWND window = CreateWindowExW(0, kRecordingClass, u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 26) << "below the 26-pixel top bar at 96 dpi";
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 320) << "on Pocket PC down to the bottom; the program makes room for its menu bar";
    // The work area ends at 294 while the default window reaches 320, so default placement and
    // work area share their top edge but not their bottom one.
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.top, 26);
    EXPECT_EQ(work.bottom, 320 - 26);
}

TEST_F(WindowTest, ZOrderAndTreeWalks) {
    HWND parent = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 100, 100});
    HWND first = MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 10, 10}, parent, 0, nullptr, 1);
    HWND second = MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 10, 10}, parent, 0, nullptr, 2);
    HWND topmost = MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 10, 10}, parent, WS_EX_TOPMOST, nullptr, 3);
    HWND third = MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 10, 10}, parent, 0, nullptr, 4);
    // A later sibling goes on top, below the topmost ones.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), topmost);
    EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), third);
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), nullptr);
    // HWND_TOP raises a window only as far as the topmost ones, so first ends up directly below
    // topmost. HWND_BOTTOM then puts it back under second.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), first);
    SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), topmost);
    EXPECT_EQ(GetWindow(first, GW_HWNDPREV), second);

    HWND grandchild = MakeWindow(kRecordingClass, WS_CHILD, {0, 0, 5, 5}, second);
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_FALSE(IsChild(first, grandchild));
    EXPECT_EQ(GetParent(grandchild), second);
    std::vector<HWND> all;
    // The walk goes from the top of the stack down and into a window's children before its next
    // sibling, so grandchild follows second and precedes first.
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all, (std::vector<HWND>{topmost, third, second, grandchild, first}));

    HWND owned = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10}, grandchild);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent) << "a popup is owned by its parent's top-level window";
    // For a popup, GetParent returns the owner.
    EXPECT_EQ(GetParent(owned), parent);
    // SetParent returns the parent the window had before the call.
    EXPECT_EQ(SetParent(grandchild, first), second);
    EXPECT_EQ(GetParent(grandchild), first);
}

TEST_F(WindowTest, OnlyTheOwningThreadDestroysAWindow) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP, {0, 0, 10, 10});
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        destroyed = DestroyWindow(window);
        // The last error belongs to the thread that made the call, so it has to be read here and
        // carried out of the lambda.
        error = GetLastError();
    });
    other.join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(WindowTest, TheEndOfAThreadDestroysItsWindowsOnThatThread) {
    HWND parent = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND made = nullptr;
    DWORD worker = 0;
    std::thread other([&] {
        worker = GetCurrentThreadId();
        // The thread function ends without destroying this window, leaving that to the end of the
        // thread.
        made = MakeWindow(kRecordingClass, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent);
    });
    other.join();
    EXPECT_FALSE(IsWindow(made));
    auto destroyed = Log().Of(made, WM_DESTROY);
    ASSERT_EQ(destroyed.size(), 1u);
    // WM_DESTROY was received on the worker itself, so the window procedure ran on the thread that
    // owned the window. The parent belongs to the main thread and survives.
    EXPECT_EQ(destroyed[0].thread, worker);
    EXPECT_TRUE(IsWindow(parent));
}

TEST_F(WindowTest, AParentDestroyedOnItsThreadLeavesAnotherThreadsChildToThatThread) {
    HWND parent = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND child = nullptr;
    // The lock and the condition guard `stage`, which orders the two threads: 1 means the child
    // exists, 2 that the parent has been destroyed.
    std::mutex step;
    std::condition_variable changed;
    int stage = 0;
    std::thread worker([&] {
        child = MakeWindow(kRecordingClass, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent);
        std::unique_lock<std::mutex> lock(step);
        stage = 1;
        changed.notify_all();
        // The wait gives up the lock so that the main thread can see stage 1. The predicate covers
        // spurious wake-ups and a change made before the wait begins.
        changed.wait(lock, [&] { return stage == 2; });
        // Its window outlived the parent, hidden and parentless; it is still
        // this thread's to destroy.
        EXPECT_TRUE(IsWindow(child));
        EXPECT_FALSE(IsWindowVisible(child));
        EXPECT_EQ(GetParent(child), nullptr);
        EXPECT_TRUE(DestroyWindow(child));
    });
    {
        std::unique_lock<std::mutex> lock(step);
        changed.wait(lock, [&] { return stage == 1; });
    }
    // The worker is blocked on the condition and takes no messages now, so this call must finish
    // without needing an answer from the child's thread.
    EXPECT_TRUE(DestroyWindow(parent));
    {
        std::lock_guard<std::mutex> lock(step);
        stage = 2;
    }
    changed.notify_all();
    // The join comes before the last check, because the worker destroys the child only after it
    // has seen stage 2.
    worker.join();
    EXPECT_FALSE(IsWindow(child));
}

}  // namespace
}  // namespace pal::testing
