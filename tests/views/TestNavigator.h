// What the view manager does for a view under test, and no more: the
// current date, the days asked of the store (handed on to it when a
// session is given), the standard menus, and the main window.
#pragma once

#include <atomic>
#include <utility>
#include <vector>

#include "pim/AppointmentStore.h"
#include "pim/PoomSession.h"
#include "views/ViewCommands.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"

namespace viewstest {

class TestNavigator : public CViewNavigator {
public:
    // The message the store's answers go to the main window with.
    static constexpr UINT kApptsReady = 0x8003;

    DATE GetCurrentDate() const override { return current.load(); }
    void AddDays(int days) override { current.store(current.load() + days); }
    BOOL GoBack(BOOL) override {
        ++backs;
        return FALSE;
    }
    void RequestDayRange(DATE first, DATE last) override {
        requested.emplace_back(first, last);
        if (session != nullptr) {
            if (CAppointmentStore* store = session->GetAppointmentStore())
                store->RequestRange(first, last, main, kApptsReady, 0);
        }
    }
    BOOL CreateViewMenu(CViewMenus* menus, BOOL, BOOL noSubPopup, BOOL noPopup) override {
        if (menus == nullptr) return FALSE;
        *menus = CViewMenus();
        menus->menuBar = CreateMenu();
        AppendMenu(menus->menuBar, MF_STRING, CMD_NEXT_VIEW, u"Next");
        if (!noPopup) {
            menus->popup = CreatePopupMenu();
            AppendMenu(menus->popup, MF_SEPARATOR, 0, nullptr);
            if (!noSubPopup) {
                menus->subPopup = CreatePopupMenu();
                AppendMenu(menus->popup, MF_POPUP, reinterpret_cast<UINT_PTR>(menus->subPopup), subPopupText);
            }
            AppendMenu(menus->menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(menus->popup), u"Menu");
        }
        lastPopup = menus->popup;
        return TRUE;
    }
    HWND GetMainWindow() const override { return main; }

    std::atomic<DATE> current{0};  // read by the views' loader threads
    HWND main = nullptr;
    CPoomSession* session = nullptr;
    std::vector<std::pair<DATE, DATE>> requested;
    int backs = 0;
    const char16_t* subPopupText = u"View";  // what the view's own submenu is called
    HMENU lastPopup = nullptr;               // the right key's popup made last
};

}  // namespace viewstest
