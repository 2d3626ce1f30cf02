// Shared pieces of the window manager's tests, on top of the recording
// window and the message pump: a window procedure that paints its client
// area in a colour, and the colours the tests use.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Eventually.h"
#include "MessagePump.h"
#include "RecordingWindow.h"
#include "ScreenPixels.h"
#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "user/Screen.h"

namespace pal::testing {

// Records, and paints its whole client area in the COLORREF kept in
// GWL_USERDATA on WM_PAINT (erasing nothing).
LRESULT CALLBACK PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A window of PaintingProc's class painting in `colour`.
HWND MakePainted(COLORREF colour, DWORD style, const RECT& rect, HWND parent = nullptr, DWORD exStyle = 0);

// A fresh device with the log emptied and the usual classes registered.
class UserTest : public DeviceTest {
protected:
    void SetUp() override;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr LPCWSTR kPaintingClass = u"Test.Painting";

}  // namespace pal::testing
