// MessageBox: a real modal box with the platform's buttons, answered by
// keys, the stylus and automation, its owner disabled meanwhile; and the
// sound log of MessageBeep.
#include <unistd.h>

#include "ShellTestSupport.h"
#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"
#include "device/DeviceBus.h"
#include "host/AutomationTopics.h"
#include "user/OpenMessageBoxes.h"
#include "user/ShellLook.h"
#include "user/SoundLog.h"

namespace pal::testing {
namespace {

using MessageBoxTest = ShellTest;

// MessageBoxW blocks the test's thread, so the helper thread calls this before sending any input.
// Keys pressed earlier could arrive before there is a box to take them.
bool WaitForBox() {
    return Eventually([] { return !OpenMessageBoxes::List().empty(); });
}

// Gives the window of the last box in the list, or null when no box is open.
HWND OpenBox() {
    auto boxes = OpenMessageBoxes::List();
    return boxes.empty() ? nullptr : boxes.back().box;
}

TEST_F(MessageBoxTest, KeysMoveBetweenTheButtonsAndAnswerWhileTheOwnerIsDisabled) {
    // The keys are pressed in order once the box is up, and answer is the identifier MessageBoxW
    // must then return.
    struct Case {
        const char* name;
        UINT type;
        std::vector<UINT> keys;
        int answer;
    };
    // Each case starts on the first button unless the type says otherwise. With Abort, Retry and
    // Ignore, Left from Abort wraps to Ignore. In the last case Escape is ignored, Down moves from
    // Abort to Retry, and Return answers IDRETRY. Had Escape closed the box, the answer would
    // differ.
    const std::vector<Case> cases = {
        {"the first button is the default", MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
        {"Right moves to the next button", MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
        {"MB_DEFBUTTON2 starts on the second", MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {"moving wraps round", MB_ABORTRETRYIGNORE, {VK_LEFT, VK_RETURN}, IDIGNORE},
        {"Back is Cancel where there is one", MB_RETRYCANCEL | MB_ICONEXCLAMATION, {VK_ESCAPE}, IDCANCEL},
        {"Back answers OK alone", MB_OK | MB_ICONASTERISK, {VK_ESCAPE}, IDOK},
        {"Back answers No for Yes/No", MB_YESNO, {VK_ESCAPE}, IDNO},
        {"Back does nothing for Abort/Retry/Ignore",
         MB_ABORTRETRYIGNORE | MB_ICONHAND,
         {VK_ESCAPE, VK_DOWN, VK_RETURN},
         IDRETRY},
    };
    HWND main = MakeMainWindow();
    // The child is passed as the owner, while the checks look at main: the box must go up to the
    // top-level window to disable it and activate it again.
    HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 240, 200}, main);
    Pump();
    for (const Case& c : cases) {
        bool ownerDisabled = false;
        int answer = 0;
        {
            // MessageBoxW runs its modal loop on this thread, so the input has to come from
            // another one. The enclosing block ends the helper's lifetime before the values it
            // wrote are checked.
            UserThread user([&] {
                if (!WaitForBox()) return ADD_FAILURE() << c.name << ": no box";
                // Sampled before the keys, because the answering key closes the box and the owner
                // is enabled again.
                ownerDisabled = !IsWindowEnabled(main);
                for (UINT key : c.keys) PressKey(key);
            });
            answer = MessageBoxW(view, u"Delete the item?", u"Palvero", c.type);
        }
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_TRUE(ownerDisabled) << c.name << ": the owner's top-level window is disabled";
        EXPECT_TRUE(IsWindowEnabled(main)) << c.name;
        EXPECT_EQ(GetActiveWindow(), main) << c.name << ": the owner is active again";
        EXPECT_TRUE(OpenMessageBoxes::List().empty()) << c.name;
    }
}

TEST_F(MessageBoxTest, WorksBeforeAnyWindowExistsAndShowsWhatItSays) {
    HWND box = nullptr;
    COLORREF captionPixel = 0;
    int answer = 0;
    {
        UserThread user([&] {
            if (!WaitForBox()) return ADD_FAILURE() << "no box";
            // A copy of the entry, so the checks below don't depend on the list still holding the
            // box.
            const OpenMessageBox open = OpenMessageBoxes::List().back();
            EXPECT_EQ(open.caption, u"Palvero");
            EXPECT_EQ(open.text, u"Unable to load language resources.  Please re-install.");
            EXPECT_EQ(open.buttons, (std::vector<int>{IDOK}));
            box = open.box;
            EXPECT_TRUE(Eventually([&] { return GetForegroundWindow() == box; })) << "in front, with the focus";
            RECT r;
            GetWindowRect(box, &r);
            // The box is painted by the thread inside MessageBoxW, so the pixel is polled. The
            // point 4 pixels in from the top right corner lies in the caption bar, clear of the
            // text.
            EXPECT_TRUE(Eventually([&] {
                captionPixel = Screen::Instance().PixelAt(r.right - 4, r.top + 4);
                return captionPixel == look::kBarBackground;
            })) << "drawn";
            EXPECT_GE(r.top, ShellLayout::WorkArea().top);
            EXPECT_LE(r.bottom, ShellLayout::WorkArea().bottom);
            PressKey(VK_RETURN);
        });
        answer =
            MessageBoxW(nullptr, u"Unable to load language resources.  Please re-install.", u"Palvero", MB_ICONHAND);
    }
    // MB_ICONHAND names only an icon. Its button bits are zero, which means MB_OK, so OK is the
    // single button and Return answers it.
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(IsWindow(box));
    // A bad type is refused before any box opens, so this call returns at once and needs no helper
    // thread to answer it.
    EXPECT_EQ(MessageBoxW(nullptr, u"?", nullptr, 6), 0) << "no such button set";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(MessageBoxTest, ATapOnAButtonAnswersIt) {
    HWND main = MakeMainWindow();
    Pump();
    int answer = 0;
    {
        UserThread user([&] {
            if (!WaitForBox()) return ADD_FAILURE() << "no box";
            RECT r;
            GetWindowRect(OpenBox(), &r);
            // Two buttons centred along the bottom: the right one is No.
            const int y = r.bottom - 1 - look::Scaled(8) - look::Scaled(13);
            // The pair of buttons straddles the middle of the box, so an offset to the right of
            // the centre falls on the second one.
            Tap((r.left + r.right) / 2 + look::Scaled(30), y);
            // A tap on the owner does nothing: it is disabled.
            Tap(100, 30);
        });
        answer = MessageBoxW(main, u"Save?", u"Palvero", MB_YESNO);
    }
    EXPECT_EQ(answer, IDNO);
    // Lets any stylus message still queued for the owner reach the log. Without it the empty check
    // could pass too early.
    Pump();
    EXPECT_TRUE(Log().Of(main, WM_LBUTTONDOWN).empty());
}

TEST_F(MessageBoxTest, AutomationReadsAndAnswersTheBoxOverTheBus) {
    HWND main = MakeMainWindow();
    Pump();
    int answer = 0;
    {
        UserThread user([&] {
            if (!WaitForBox()) return ADD_FAILURE() << "no box";
            DeviceBus& bus = DeviceBus::Instance();
            // What palvero-device msgbox reads.
            auto replies =
                bus.Broadcast(automation::kMessageBoxes, {}, std::chrono::seconds(5), DeviceBus::Scope::IncludingSelf);
            // The broadcast includes the sender because the box belongs to this same process.
            // Exactly one process answers, and the index below relies on that.
            ASSERT_EQ(replies.size(), 1u);
            BusPayloadReader in(replies[0].second.payload);
            std::uint32_t count = 0, type = 0, buttons = 0, first = 0, second = 0, third = 0;
            std::uint64_t box = 0;
            std::u16string caption, text;
            // The reads must follow the order of the payload: the box count, then for the box its
            // handle, caption, text, type, button count and button identifiers. The count is
            // checked before three identifiers are read, and Finished makes sure nothing is left
            // over.
            ASSERT_TRUE(in.U32(&count) && count == 1 && in.U64(&box) && in.Wide(&caption) && in.Wide(&text) &&
                        in.U32(&type) && in.U32(&buttons) && buttons == 3 && in.U32(&first) && in.U32(&second) &&
                        in.U32(&third) && in.Finished());
            EXPECT_EQ(caption, u"Sync");
            EXPECT_EQ(text, u"Retry the transfer?");
            EXPECT_EQ(type, MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION);
            EXPECT_EQ((std::vector<std::uint32_t>{first, second, third}),
                      (std::vector<std::uint32_t>{IDABORT, IDRETRY, IDIGNORE}));
            // A button the box lacks is refused; one it has answers it.
            auto refused =
                bus.Send(getpid(), automation::kAnswerMessageBox, BusPayloadWriter().U64(box).U32(IDOK).Take());
            // The reply starts with a status code. A known box asked for a button it lacks gives
            // the same code as an unknown box.
            BusPayloadReader status(refused.payload);
            std::uint32_t code = 0;
            EXPECT_TRUE(status.U32(&code) && code == automation::kNoSuchBox);
            // The refused request must leave the box open, or this one would have nothing to
            // answer. IDRETRY is among its buttons, so MessageBoxW returns it.
            bus.Send(getpid(), automation::kAnswerMessageBox, BusPayloadWriter().U64(box).U32(IDRETRY).Take());
        });
        answer = MessageBoxW(main, u"Retry the transfer?", u"Sync", MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(answer, IDRETRY);
}

TEST_F(MessageBoxTest, KeysGoToTheBoxNotToTheMenuBar) {
    HWND main = MakeMainWindow();
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 100, u"Left");
    HWND bar = MakeMenuBar(main, menu);
    ASSERT_NE(bar, nullptr);
    // Makes the menu bar claim the Back key for main. Without this the WM_HOTKEY check at the end
    // would prove nothing, as no hotkey could arrive anyway.
    SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(3, 3));
    Pump();
    // Drops what creating the windows logged, so the checks below see only messages from the time
    // of the box.
    Log().Clear();
    int answer = 0;
    {
        UserThread user([&] {
            if (!WaitForBox()) return ADD_FAILURE() << "no box";
            // The soft key is tried as a key and then as a tap low on the screen. Neither may
            // answer the box, which leaves Back to do it with Cancel.
            PressKey(VK_TSOFT1);
            Tap(20, 307);
            PressKey(VK_TBACK);
        });
        answer = MessageBoxW(main, u"Quit?", u"Palvero", MB_OKCANCEL);
    }
    EXPECT_EQ(answer, IDCANCEL) << "Back reached the box";
    Pump();
    EXPECT_TRUE(Log().Of(main, WM_COMMAND).empty()) << "no soft key while the box is up";
    EXPECT_TRUE(Log().Of(main, WM_HOTKEY).empty());
}

TEST_F(MessageBoxTest, AQuitRequestTakesTheBoxDownUnansweredAndStays) {
    // Taken here because inside the lambda GetCurrentThreadId would name the helper thread, and
    // the quit request would miss the modal loop.
    const DWORD self = GetCurrentThreadId();
    int answer = -1;
    {
        UserThread user([self] {
            if (!WaitForBox()) return ADD_FAILURE() << "no box";
            PostThreadMessageW(self, WM_QUIT, 3, 0);
        });
        answer = MessageBoxW(nullptr, u"Wait", u"Palvero", MB_OK);
    }
    // Zero is no button's identifier, and it differs from the initial -1, so it must have come
    // from MessageBoxW.
    EXPECT_EQ(answer, 0);
    MSG message;
    // The box's loop must leave the quit request, with its exit code 3, for the caller. If it were
    // swallowed, an outer message loop would never learn that it should end.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(MessageBoxTest, EachBeepIsRecordedInTheDeviceSoundLog) {
    EXPECT_TRUE(MessageBeep(MB_ICONHAND));
    EXPECT_TRUE(MessageBeep(MB_ICONASTERISK));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFFu));
    // 0x20 is the value of MB_ICONQUESTION. The log gives it that name and keeps the number as the
    // type.
    EXPECT_TRUE(MessageBeep(0x20));
    auto sounds = ReadSoundLog(device_.Root());
    // Asserted rather than expected, because the lines below index four entries. They come back in
    // the order of the calls.
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0].sound, "MB_ICONHAND");
    EXPECT_EQ(sounds[1].sound, "MB_ICONASTERISK");
    EXPECT_EQ(sounds[2].sound, "simple");
    EXPECT_EQ(sounds[3].sound, "MB_ICONQUESTION");
    EXPECT_EQ(sounds[3].type, 0x20u);
    EXPECT_EQ(sounds[0].pid, static_cast<long long>(getpid()));
    EXPECT_FALSE(sounds[0].time.empty());
}

}  // namespace
}  // namespace pal::testing
