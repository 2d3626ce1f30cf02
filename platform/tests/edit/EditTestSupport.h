// Edit controls for the tests: made on the calling thread with a size, a
// font and margins, the way the list engine's hidden edit is; a parent
// window recording the notifications it gets; fonts; and a small bitmap
// whose pixels a test reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace pal::testing {

// The style of the list engine's hidden edit: child, multi-line,
// auto-vertical-scroll, read-only.
constexpr DWORD kHiddenEditStyle = 0x40000844;

// Sends the messages the list engine sends: margins 0 (or as given), soft
// breaks on, the font, the size (width by 100), the text.
void Prepare(HWND edit, HFONT font, int width, const std::u16string& text, int leftMargin = 0,
             int rightMargin = 0);
std::u16string LineOf(HWND edit, int line);
std::u16string TextOf(HWND edit);
HFONT MakeFont(const char16_t* face, LONG height, LONG weight = FW_NORMAL, bool italic = false,
               BYTE quality = CLEARTYPE_QUALITY);

// The lines DrawText makes of the text at a width: DT_CALCRECT's height
// over the line height (0 for an empty text).
int DrawTextLineCount(HFONT font, const std::u16string& text, int width);

struct Notification {
    HWND parent;
    WORD id;
    WORD code;
    HWND control;
    DWORD thread;
};
class Notifications {
public:
    void Add(const Notification& n);
    std::vector<Notification> All() const;
    std::vector<WORD> Codes() const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::vector<Notification> list_;
};
Notifications& Received();
// Records every WM_COMMAND it gets (and whether any other message came).
inline constexpr LPCWSTR kParentClass = u"Test.EditParent";
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int Pump();

// A memory DC drawing on a top-down 32-bit DIB whose pixels the test reads.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    std::uint32_t At(int x, int y) const { return bits_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF; }
    bool SameAs(const Canvas& other) const;

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    std::uint32_t* bits_;
};

class EditTest : public DeviceTest {
protected:
    void SetUp() override;
    // A shown parent window for controls.
    HWND MakeParent();
};

}  // namespace pal::testing
