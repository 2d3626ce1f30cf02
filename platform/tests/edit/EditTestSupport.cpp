#include "EditTestSupport.h"

#include <algorithm>

namespace pal::testing {

void Prepare(HWND edit, HFONT font, int width, const std::u16string& text, int leftMargin, int rightMargin) {
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(leftMargin, rightMargin));
    SendMessageW(edit, EM_FMTLINES, TRUE, 0);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    SetWindowPos(edit, nullptr, 0, 0, width, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::u16string LineOf(HWND edit, int line) {
    WCHAR buffer[512];
    buffer[0] = static_cast<WCHAR>(std::size(buffer));
    const LRESULT copied = SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    return std::u16string(buffer, static_cast<size_t>(std::max<LRESULT>(0, copied)));
}

std::u16string TextOf(HWND edit) {
    const auto length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const auto copied = SendMessageW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

HFONT MakeFont(const char16_t* face, LONG height, LONG weight, bool italic, BYTE quality) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfQuality = quality;
    std::copy_n(face, std::char_traits<char16_t>::length(face) + 1, lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

int DrawTextLineCount(HFONT font, const std::u16string& text, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT r{0, 0, width, 0};
    const int height = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                                 DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return height / tm.tmHeight;
}

void Notifications::Add(const Notification& n) {
    std::lock_guard<std::mutex> guard(lock_);
    list_.push_back(n);
}

std::vector<Notification> Notifications::All() const {
    std::lock_guard<std::mutex> guard(lock_);
    return list_;
}

std::vector<WORD> Notifications::Codes() const {
    std::vector<WORD> codes;
    for (const Notification& n : All()) codes.push_back(n.code);
    return codes;
}

void Notifications::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    list_.clear();
}

Notifications& Received() {
    static Notifications* received = new Notifications;
    return *received;
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        Received().Add({window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam), GetCurrentThreadId()});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int Pump() {
    int count = 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++count;
    }
    return count;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    std::fill(bits_, bits_ + static_cast<size_t>(width) * height, 0xFFFFFFu);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
}

Canvas::~Canvas() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

bool Canvas::SameAs(const Canvas& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) != other.At(x, y)) return false;
    return true;
}

void EditTest::SetUp() {
    Received().Clear();
    WNDCLASSW cls{};
    cls.lpfnWndProc = ParentProc;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = kParentClass;
    RegisterClassW(&cls);
}

HWND EditTest::MakeParent() {
    HWND parent = CreateWindowExW(0, kParentClass, u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                  nullptr, nullptr);
    Pump();
    return parent;
}

}  // namespace pal::testing
