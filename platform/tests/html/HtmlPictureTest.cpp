// Pictures: "res:" ones come from the parent by cookie, "file://" device
// paths the view loads itself, and a picture that fails shows a frame.
#include <string>

#include "HtmlViewTestSupport.h"
#include "PictureFiles.h"
#include "ScreenPixels.h"

namespace pal::testing {
namespace {

class HtmlPictureTest : public HtmlViewTest {
protected:
    void TearDown() override {
        HtmlViewTest::TearDown();
        if (red_) DeleteObject(red_);
    }
    // The colour of the view's client point.
    static COLORREF At(HWND view, int x, int y) {
        POINT at{x, y};
        ClientToScreen(view, &at);
        return Pixel(at.x, at.y);
    }
    HBITMAP Red() {
        if (!red_) {
            HDC screen = GetDC(nullptr);
            red_ = CreateCompatibleBitmap(screen, 4, 4);
            HDC dc = CreateCompatibleDC(screen);
            HGDIOBJ previous = SelectObject(dc, red_);
            HBRUSH brush = CreateSolidBrush(RGB(0xff, 0, 0));
            const RECT all{0, 0, 4, 4};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            SelectObject(dc, previous);
            DeleteDC(dc);
            ReleaseDC(nullptr, screen);
        }
        return red_;
    }
    HBITMAP red_ = nullptr;
};

TEST_F(HtmlPictureTest, TheParentGivesResourcePicturesByCookie) {
    HWND view = MakeView(240, 200);
    std::vector<std::u16string> asked;
    SetNotifyHandler([&](const NM_HTMLVIEW& note) -> LRESULT {
        if (note.hdr.code != NM_INLINE_IMAGE) return 0;
        asked.push_back(note.szTarget);
        if (std::u16string(note.szTarget) == u"res:7") {
            INLINEIMAGEINFO info{note.dwCookie, 4, 4, Red(), FALSE};
            SendMessageW(note.hdr.hwndFrom, DTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(&info));
            return TRUE;
        }
        SendMessageW(note.hdr.hwndFrom, DTM_IMAGEFAIL, 0, static_cast<LPARAM>(note.dwCookie));
        return FALSE;
    });
    Load(view,
         u"<body style=\"margin:0\"><img src=\"res:7\" width=\"16\" height=\"16\" border=\"0\" alt=\"!\"/>"
         u"<br/><img src=\"res:8\" width=\"22\" height=\"22\"></body>");
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"res:7", u"res:8"}));
    // Drawn scaled to the img box.
    EXPECT_EQ(At(view, 1, 1), RGB(0xff, 0, 0));
    EXPECT_EQ(At(view, 14, 14), RGB(0xff, 0, 0));
    // The failed one is an empty frame.
    EXPECT_NE(At(view, 10, 30), RGB(0xff, 0, 0));
    SendMessageW(view, DTM_CLEAR, 0, 0);
}

TEST_F(HtmlPictureTest, TheViewLoadsDevicePathsItself) {
    const auto bmp = MakeBmp(8, 8, [](int, int) { return 0xff0000ffu; });
    device_.WriteHostFile("Pics/pic (1).bmp", std::string(bmp.begin(), bmp.end()));
    HWND view = MakeView(240, 200);
    Load(view,
         u"<body style=\"margin:0\" background=\"file://\\Pics\\pic (1).bmp\">"
         u"<img src=\"file://\\Pics\\pic (1).bmp\" width=\"16\" height=\"16\"/></body>");
    EXPECT_EQ(At(view, 2, 2), RGB(0, 0, 0xff));
    // The background is tiled over the whole page.
    EXPECT_EQ(At(view, 200, 150), RGB(0, 0, 0xff));
}

}  // namespace
}  // namespace pal::testing
