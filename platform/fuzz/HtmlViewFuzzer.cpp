// Feeds the HTML display control what a parent can hand it: the input is a
// style sheet and a page in UTF-8, split at the first NUL byte (without one
// the whole input is the page). The control is made once; each input clears
// it, adds the sheet and the page, ends the source (parse, style, lay out),
// paints, walks and taps its links, and is laid out and painted again at
// another width. The parent answers "res:" pictures by cookie, alternately
// with a bitmap and with a failure, so both answers are exercised.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/htmlview.h"
#include "platform/user.h"
#include "runtime/Utf.h"

namespace {

constexpr int kViewId = 10;
constexpr int kNarrow = 240;
constexpr int kWide = 480;
constexpr int kHeight = 268;
constexpr LPCWSTR kParentClass = u"Fuzz.HtmlParent";

HBITMAP picture = nullptr;
HWND view = nullptr;

HBITMAP MakePicture() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_NOTIFY) return DefWindowProcW(window, message, wParam, lParam);
    const auto* note = reinterpret_cast<const NM_HTMLVIEW*>(lParam);
    if (note->hdr.code == NM_HOTSPOT) return TRUE;
    if (note->hdr.code != NM_INLINE_IMAGE || !note->szTarget) return 0;
    if (std::u16string_view(note->szTarget).find(u"res:") == std::u16string_view::npos) return 0;
    if (note->dwCookie % 2 == 0) {
        INLINEIMAGEINFO info{note->dwCookie, 8, 8, picture, FALSE};
        SendMessageW(note->hdr.hwndFrom, DTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(&info));
        return TRUE;
    }
    SendMessageW(note->hdr.hwndFrom, DTM_IMAGEFAIL, 0, note->dwCookie);
    return 0;
}

void Paint() {
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
}

void Tap(int x, int y) {
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Kept for the whole run; libFuzzer ends the process with exit(), which
    // removes the device's folder.
    static pal::testing::TempDevice device("pocketpc");
    WNDCLASSW cls{};
    cls.lpfnWndProc = ParentProc;
    cls.lpszClassName = kParentClass;
    RegisterClassW(&cls);
    InitHTMLControl(nullptr);
    HWND parent = CreateWindowExW(0, kParentClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, kWide, kHeight, nullptr, nullptr,
                                  nullptr, nullptr);
    view = CreateWindowExW(0, DISPLAYCLASS, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, kNarrow, kHeight,
                           parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kViewId)), nullptr, nullptr);
    SendMessageW(view, DTM_ENABLESHRINK, 0, TRUE);
    SendMessageW(view, DTM_ENABLECONTEXTMENU, 0, TRUE);
    picture = MakePicture();
    return view ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::u16string sheet = split == std::string_view::npos ? u"" : pal::FromUtf8(input.substr(0, split));
    const std::u16string page = pal::FromUtf8(split == std::string_view::npos ? input : input.substr(split + 1));

    MoveWindow(view, 0, 0, kNarrow, kHeight, FALSE);
    SendMessageW(view, DTM_CLEAR, 0, 0);
    if (!sheet.empty()) SendMessageW(view, DTM_ADDSTYLE, 0, reinterpret_cast<LPARAM>(sheet.c_str()));
    SendMessageW(view, DTM_ADDTEXTW, 0, reinterpret_cast<LPARAM>(page.c_str()));
    SendMessageW(view, DTM_ENDOFSOURCE, 0, 0);
    Paint();
    for (int i = 0; i < 3; ++i) SendMessageW(view, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(view, WM_KEYDOWN, VK_RETURN, 0);
    Tap(kNarrow / 2, kHeight / 4);
    SendMessageW(view, WM_KEYDOWN, VK_END, 0);
    Paint();
    MoveWindow(view, 0, 0, kWide, kHeight, TRUE);
    Paint();
    return 0;
}
