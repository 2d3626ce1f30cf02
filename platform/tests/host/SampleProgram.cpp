// A small program run by the host (platform_host) for the host's tests: a
// main window painted in four known colours, a menu bar with a left soft
// key and a popup on the right, the Back key overridden; it notes what it
// receives, one line each, in "\sample.log" on the device.
//
// Its command line: "msgbox" asks a question in a message box before making
// any window and notes the answer; "stubborn" leaves WM_CLOSE unanswered;
// anything else is only noted.
#include <string>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"

namespace {

// Runs in one of two ways, chosen by WinMain from the command line: it asks a question and returns
// the answer as its exit code, or it makes the main window and menu bar and handles messages until
// told to quit. MainProc turns input and closing into notes, which HostTest compares word for
// word, so their wording and order can't change on one side alone. "ready" comes just before the
// message loop and "ended" just after it.
constexpr UINT kLeftCommand = 100;
constexpr UINT kFirstItem = 101;
constexpr UINT kSecondItem = 102;
// Set by WinMain before the window exists, then read by MainProc when WM_CLOSE arrives.
bool g_stubborn = false;

// Opens, appends and closes for each line, so a note is in the log once this returns and outlives
// a program that is ended abruptly. If the file can't be opened the note is dropped.
void Note(const std::string& line) {
    HANDLE file = CreateFileW(u"\\sample.log", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // OPEN_ALWAYS keeps the old content but starts at position 0; without this move each note
    // would overwrite the first.
    SetFilePointer(file, 0, nullptr, FILE_END);
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    // Works on UTF-16 units: å becomes one question mark, a surrogate pair two.
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

void PaintQuadrants(HWND window) {
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    const int midX = client.right / 2;
    const int midY = client.bottom / 2;
    // FillRect leaves out the right and bottom edges, so rectangles sharing midX and midY neither
    // overlap nor leave a gap.
    const struct {
        RECT rect;
        COLORREF colour;
    } parts[] = {{{0, 0, midX, midY}, RGB(255, 0, 0)},
                 {{midX, 0, client.right, midY}, RGB(0, 255, 0)},
                 {{0, midY, midX, client.bottom}, RGB(0, 0, 255)},
                 {{midX, midY, client.right, client.bottom}, RGB(255, 255, 0)}};
    for (const auto& part : parts) {
        HBRUSH brush = CreateSolidBrush(part.colour);
        FillRect(dc, &part.rect, brush);
        DeleteObject(brush);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: PaintQuadrants(window); return 0;
        case WM_KEYDOWN: Note("keydown " + std::to_string(wParam)); return 0;
        case WM_CHAR: Note("char " + std::to_string(wParam)); return 0;
        case WM_LBUTTONDOWN:
            Note("tap " + std::to_string(GET_X_LPARAM(lParam)) + " " + std::to_string(GET_Y_LPARAM(lParam)));
            return 0;
        case WM_COMMAND: Note("command " + std::to_string(LOWORD(wParam))); return 0;
        case WM_HOTKEY:
            // A hotkey message carries the key in the high word and the modifiers in the low one,
            // where MOD_KEYUP marks the release.
            Note("hotkey " + std::to_string(HIWORD(lParam)) + ((LOWORD(lParam) & MOD_KEYUP) ? " up" : " down"));
            return 0;
        case WM_CLOSE:
            Note(g_stubborn ? "close ignored" : "close");
            if (!g_stubborn) DestroyWindow(window);
            // Returning without DefWindowProcW is what makes the stubborn program stay, as the
            // default handling would destroy the window.
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    const std::u16string line = commandLine ? commandLine : u"";
    Note("cmdline " + Narrow(line));
    SHInitExtraControls();
    if (line == u"msgbox") {
        const int answer =
            MessageBoxW(nullptr, u"Sample question?", u"Sample", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        Note("answer " + std::to_string(answer));
        return answer;
    }
    // The whole line must match; with a further word the program closes as usual.
    g_stubborn = line == u"stubborn";

    WNDCLASSW cls{};
    cls.lpfnWndProc = MainProc;
    cls.hInstance = instance;
    cls.lpszClassName = u"Sample.Main";
    if (!RegisterClassW(&cls)) return 1;
    HWND main = CreateWindowExW(0, u"Sample.Main", u"Sample", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!main) return 1;

    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, kFirstItem, u"One");
    AppendMenuW(popup, MF_STRING, kSecondItem, u"Two");
    // The order matters: the first entry becomes the left soft key, the second the right one.
    AppendMenuW(bar, MF_STRING, kLeftCommand, u"Left");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"Menu");
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = main;
    info.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
    // SHCMBF_HMENU makes this field a menu handle instead of a resource id.
    info.nToolBarId = reinterpret_cast<UINT_PTR>(bar);
    info.hInstRes = instance;
    if (!SHCreateMenuBar(&info)) return 1;
    // The low word says which flags to change and the high word their new values, so the same pair
    // in both turns both on. SHMBOF_NOTIFY is what brings Back to MainProc as WM_HOTKEY.
    SendMessageW(info.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK,
                 MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    // Leave room for the menu bar, as the program does on Pocket PC.
    RECT window, menuBar;
    GetWindowRect(main, &window);
    GetWindowRect(info.hwndMB, &menuBar);
    MoveWindow(main, window.left, window.top, window.right - window.left,
               window.bottom - window.top - (menuBar.bottom - menuBar.top), FALSE);
    ShowWindow(main, showCommand);
    // Paints at once instead of from the loop, so the colours are drawn before "ready" is noted.
    UpdateWindow(main);
    Note("ready");

    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on failure; comparing with 0 ends the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Makes WM_CHAR out of key presses; without it no "char" line would be noted.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Note("ended");
    return 0;
}
