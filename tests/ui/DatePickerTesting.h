// What the date picker's tests share: a device of a given screen and locale,
// a visible window in the work area standing in for the date dialog, and on
// it the month and year selector (id 1001) above the day grid (id 1000), both
// wired to the picker's state as the dialog wires them. The stand-in hands
// the selector's notifications to the picker as the dialog does, and keeps
// what the grid posts for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "ui/DatePicker.h"
#include "ui/DatePickerDlg.h"
#include "ui/MonthDayPick.h"
#include "ui/MonthYearSel.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"

namespace datepicktest {

inline SYSTEMTIME Day(int year, int month, int day, int hour = 0, int minute = 0) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    return t;
}

// "2026-03-05 13:45".
inline std::string Text(const SYSTEMTIME& t) {
    char out[32];
    snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return out;
}

inline std::vector<WORD> g_selectorCodes;  // what the selector told the stand-in, in order

inline LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kDatePickSelectorId) {
        g_selectorCodes.push_back(HIWORD(wParam));
        CDatePickerDlg::OnSelectorNotify(HIWORD(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class PickerFixture : public ::testing::Test {
protected:
    // A device of the named profile with `facts`, the stand-in filling its
    // work area, the two controls laid out in it as the dialog lays them
    // out, and `start` selected.
    void Open(const std::string& profile, const pal::testing::ProfileFacts& facts, const SYSTEMTIME& start,
              int weekRule = 0, int firstDay = 1) {
        device = std::make_unique<pal::testing::TempDevice>(profile, facts);
        fonts = std::make_unique<CFontCache>();
        g_selectorCodes.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = StandInProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"DatePickTest.StandIn";
        RegisterClassW(&wc);
        ASSERT_TRUE(CMonthDayPick::RegisterWindowClass(TRUE, nullptr));
        ASSERT_TRUE(CMonthYearSel::RegisterWindowClass(TRUE, nullptr));

        CDatePickerState& state = CDatePicker::State();
        state = CDatePickerState();
        state.weekRule = CDatePicker::ResolveWeekRule(weekRule);
        state.firstDay = CDatePicker::ResolveFirstDay(firstDay);
        state.gridFont = fonts->GetFont(9, FONTSTYLE_REGULAR);
        state.headerFont = fonts->GetFont(9, FONTSTYLE_BOLD);

        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        standIn = CreateWindowExW(0, u"DatePickTest.StandIn", u"Date", WS_VISIBLE, work.left, work.top,
                                  work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(standIn, nullptr);
        state.dialog = standIn;
        CDatePickerDlg::CreateControls(standIn);
        grid = state.grid;
        selector = state.selector;
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(selector, nullptr);
        RECT area{};
        GetClientRect(standIn, &area);
        CDatePickerDlg::LayoutControls(area);
        CDatePicker::Select(start);
        UpdateWindow(standIn);
    }
    void Open(const SYSTEMTIME& start) { Open("pocketpc", {}, start); }

    void TearDown() override {
        if (standIn != nullptr && IsWindow(standIn)) DestroyWindow(standIn);
        CDatePicker::State() = CDatePickerState();
        CMonthDayPick::RegisterWindowClass(FALSE, nullptr);
        CMonthYearSel::RegisterWindowClass(FALSE, nullptr);
        fonts.reset();
    }

    void Key(HWND window, UINT key) {
        SendMessageW(window, WM_KEYDOWN, key, 0);
        SendMessageW(window, WM_KEYUP, key, 0);
    }
    void Tap(HWND window, int x, int y) {
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // The DPM_* messages the grid posted since the last call.
    std::vector<UINT> Posted() {
        std::vector<UINT> posted;
        MSG message;
        while (PeekMessageW(&message, standIn, DPM_ACCEPT, DPM_CANCEL, PM_REMOVE)) posted.push_back(message.message);
        return posted;
    }
    const SYSTEMTIME& Selected() const { return CDatePicker::State().selected; }
    // The centre of the grid's cell `index` (0-41).
    POINT CellCentre(int index) const {
        const RECT& cell = CDatePicker::State().layout.cell[index / 7][index % 7];
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }

    std::unique_ptr<pal::testing::TempDevice> device;
    std::unique_ptr<CFontCache> fonts;
    HWND standIn = nullptr;
    HWND grid = nullptr;
    HWND selector = nullptr;
};

}  // namespace datepicktest
