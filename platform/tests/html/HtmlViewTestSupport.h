// HTML display controls for the tests: a shown parent that records the
// links it hears of, and a fixture that puts a control of a given width in
// it and loads pages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "TempDevice.h"
#include "TestWindows.h"
#include "html/HtmlViewControl.h"
#include "platform/htmlview.h"
#include "platform/user.h"

namespace pal::testing {

constexpr int kViewId = 10;

class HtmlViewTest : public ::testing::Test {
protected:
    explicit HtmlViewTest(const std::string& profile = "pocketpc") : device_(profile) {}
    void SetUp() override;
    void TearDown() override;

    // A control of the given size at the parent's top-left.
    HWND MakeView(int width, int height = 200);
    // Clears the control, gives it the style sheet (if any) and the page,
    // and paints it.
    void Load(HWND view, const std::u16string& page, const std::u16string& style = u"");
    void Repaint(HWND view);
    static html::HtmlViewControl& Control(HWND view) { return *html::HtmlViewControl::Of(view); }
    // The runs of the last paint that are exactly `text`, in drawing order.
    static std::vector<html::DrawnText> RunsOf(HWND view, const std::string& text);
    // Sends a tap (down and up) at a client point.
    static void Tap(HWND view, POINT down, POINT up);
    static void Key(HWND view, UINT key);
    // How the parent answers notifications other than NM_HOTSPOT.
    static void SetNotifyHandler(std::function<LRESULT(const NM_HTMLVIEW&)> handler);
    // The links the parent heard of, in order.
    static std::vector<std::u16string>& Hotspots();

    TempDevice device_;
    HWND parent_ = nullptr;
};

}  // namespace pal::testing
