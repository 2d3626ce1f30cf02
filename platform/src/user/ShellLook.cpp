/*
 * Makes the shell's fonts at the device's dpi and draws one-line labels with them. DrawLabel shows
 * every ampersand as it stands, so a caller with menu text passes it through WithoutMnemonics
 * first.
 */
#include "user/ShellLook.h"

#include "device/Device.h"
#include "platform/kernel.h"

namespace pal::look {

namespace {

HFONT MakeFont(LONG weight) {
    LOGFONTW font{};
    // A negative height asks for character height, not cell height: at 192 dpi this is -24.
    font.lfHeight = -Scaled(12);
    font.lfWeight = weight;
    font.lfQuality = CLEARTYPE_QUALITY;
    const char16_t face[] = u"Tahoma";
    // The count includes the terminator.
    std::char_traits<char16_t>::copy(font.lfFaceName, face, sizeof face / sizeof face[0]);
    return CreateFontIndirectW(&font);
}

}  // namespace

int Scaled(int pixelsAt96) { return MulDiv(pixelsAt96, Device::Current().GetProfile().dpi, 96); }

HFONT TextFont() {
    static const HFONT font = MakeFont(FW_NORMAL);  // kept until the process ends
    return font;
}

HFONT BoldFont() {
    static const HFONT font = MakeFont(FW_BOLD);  // kept until the process ends
    return font;
}

std::u16string WithoutMnemonics(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after '&' is copied unexamined, so "a&&b" gives "a&b"; a lone '&' at the
        // end stays.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        out.push_back(text[i]);
    }
    return out;
}

void DrawLabel(HDC dc, std::u16string_view text, const RECT& rect, UINT align, COLORREF colour, HFONT font) {
    const int saved = SaveDC(dc);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT r = rect;
    DrawTextW(dc, std::u16string(text).c_str(), static_cast<int>(text.size()), &r,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    RestoreDC(dc, saved);
}

}  // namespace pal::look
