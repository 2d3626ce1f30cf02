// List views for the tests: a parent window that records every WM_NOTIFY
// it gets (with what matters of each kind) and WM_CONTEXTMENU (as a code of
// its own, with its screen point) and answers as the test says,
// and a fixture that makes a report-view list in it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "TempDevice.h"
#include "TestWindows.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace pal::testing {

struct ListNotification {
    UINT code;
    int item = -1;  // iItem, or the custom-drawn item's index
    int subItem = 0;
    UINT newState = 0;
    UINT oldState = 0;
    LPARAM param = 0;
    POINT at{};          // ptAction
    WORD key = 0;        // LVN_KEYDOWN
    DWORD stage = 0;     // NM_CUSTOMDRAW
    UINT itemState = 0;  // NM_CUSTOMDRAW: CDIS_*
    RECT rect{};         // NM_CUSTOMDRAW
};

// What the parent records and how it answers; one per test process.
struct ListParent {
    std::vector<ListNotification> received;
    // The answer to each notification (0 when unset). Called after the
    // notification is recorded; it may change the record it is given.
    std::function<LRESULT(NMHDR*)> answer;

    std::vector<UINT> Codes() const;
    // The notifications of one code, in order.
    std::vector<ListNotification> Of(UINT code) const;
    // The custom draw stages, each with its item and sub-item.
    std::vector<std::string> Stages() const;
};
ListParent& Parent();

inline constexpr LPCWSTR kListParentClass = u"Test.ListParent";
LRESULT CALLBACK ListParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr int kListId = 2000;
// The option list's styles: child, visible, report, single selection,
// selection always shown, no header.
constexpr DWORD kOptionListStyle = 0x5000400D;

class ListViewTest : public ::testing::Test {
protected:
    explicit ListViewTest(const std::string& profile = "pocketpc") : device_(profile) {}
    void SetUp() override;
    void TearDown() override;

    // A list in a shown parent (client area 240 x 268), with one column per
    // width.
    HWND MakeList(DWORD style = kOptionListStyle, const std::vector<int>& columns = {200},
                  RECT rect = {0, 0, 240, 200});
    // Items "Item 0", "Item 1" ... with lParam 100 + index; sub-item n of
    // item i is "i.n".
    void AddItems(HWND list, int count, int subItems = 0);
    std::u16string TextOf(HWND list, int item, int subItem = 0);
    int Selected(HWND list) const;
    int Focused(HWND list) const;
    void Select(HWND list, int item);  // selected and focused, as the option list does
    // The lists' font, 8 pixels from top to bottom: rows of 10 pixels.
    HFONT Font() const { return font_; }
    int TextHeight() const;  // of Font()

    TempDevice device_;
    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
};

}  // namespace pal::testing
