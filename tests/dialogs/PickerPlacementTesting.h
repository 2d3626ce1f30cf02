// What the screen tests of the time and reminder dialogs share: the screens
// with their title bar's height and the gap above the control, where the
// control stands in the running dialog, and the check that it sits centred
// below the title bar with the focus.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "DialogsTesting.h"
#include "platform/user.h"
#include "ui/DlgTitleBar.h"

namespace dlgtest {

struct PickerScreen {
    const char* profile;
    int barHeight;  // pixels
    int gap;        // pixels between the title bar and the control
};

inline void PrintTo(const PickerScreen& screen, std::ostream* out) { *out << screen.profile; }

inline const PickerScreen kPickerScreens[] = {{"pocketpc", 22, 8}, {"pocketpc-vga", 44, 16}, {"smartphone", 22, 8}};

// Taken inside the dialog's modal loop.
struct ControlPlacement {
    void Take(HWND dialog, HWND shownControl) {
        shown = shownControl;
        GetWindowRect(shown, &control);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control), 2);
        GetClientRect(dialog, &client);
        focus = GetFocus();
    }

    RECT control{};  // in the dialog's client pixels
    RECT client{};
    HWND focus = nullptr;
    HWND shown = nullptr;
};

inline void ExpectCentredBelowTitleBar(const ControlPlacement& placed, const PickerScreen& screen) {
    EXPECT_EQ(CDlgTitleBar::GetHeight(), screen.barHeight);
    EXPECT_EQ(placed.control.top, screen.barHeight + screen.gap);
    EXPECT_GT(placed.control.right - placed.control.left, 0);
    EXPECT_GT(placed.control.bottom - placed.control.top, 0);
    EXPECT_LE(std::abs(placed.control.left - (placed.client.right - placed.control.right)), 1) << "centred";
    EXPECT_EQ(placed.focus, placed.shown);
}

}  // namespace dlgtest
