// Edit controls for the tests: made on the calling thread with a size, a
// font and margins, the way the list engine's hidden edit is; a parent
// window recording the notifications it gets; and fonts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Canvas.h"
#include "MessagePump.h"
#include "SharedList.h"
#include "TempDevice.h"
#include "TestWindows.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace pal::testing {

// The style of the list engine's hidden edit: child, multi-line,
// auto-vertical-scroll, read-only.
constexpr DWORD kHiddenEditStyle = 0x40000844;

// Sends the messages the list engine sends: margins 0 (or as given), soft
// breaks on, the font, the size (width by 100), the text.
void Prepare(HWND edit, HFONT font, int width, const std::u16string& text, int leftMargin = 0, int rightMargin = 0);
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
class Notifications : public SharedList<Notification> {
public:
    std::vector<WORD> Codes() const;
};
Notifications& Received();
// Records every WM_COMMAND it gets.
inline constexpr LPCWSTR kParentClass = u"Test.EditParent";
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class EditTest : public DeviceTest {
protected:
    void SetUp() override;
    // A shown parent window for controls.
    HWND MakeParent();
};

}  // namespace pal::testing
