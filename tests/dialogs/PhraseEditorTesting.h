// What the tests of the subject and location editor, the attendee picker and
// the reminder dialog share: the dialog fixture with the application's
// options registered (the phrase lists live there) and the reminder
// control's class, and a script of steps in which each step runs only after
// the messages the one before posted.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "DialogsTesting.h"
#include "options/AppOptions.h"
#include "ui/RemindSelCtrl.h"

namespace dlgtest {

constexpr const WCHAR* kOptionFile = u"\\Program Files\\Palvero\\palvero.dat";

class EditorFixture : public DialogFixture {
protected:
    void OpenWithOptions(const std::string& profile = "pocketpc") {
        Open(profile);
        options = std::make_unique<CAppOptions>();
        RegisterOptions(*options);
        CUiServices services = UiServices();
        services.options = options.get();
        SetUiServices(services);
        ASSERT_TRUE(CRemindSelCtrl::RegisterWindowClass(TRUE, GetModuleHandleW(nullptr)));
    }
    void TearDown() override {
        DialogFixture::TearDown();
        options.reset();
    }
    void RegisterOptions(CAppOptions& set) {
        set.SetSources(CAppOptionSources());
        set.SetFile(kOptionFile);
        set.RegisterKeys(texts, u"Palvero", u"1.0");
    }

    // Runs `step` inside the next modal loop once every message posted
    // before it was handled; each further step waits for the messages the
    // step before it posted.
    void Then(std::function<void()> step) {
        script.push_back(std::move(step));
        if (script.size() == 1) Next();
    }
    // Pressed on the focused window, through the dialog manager's loop.
    static void Key(UINT virtualKey) { PostMessageW(GetFocus(), WM_KEYDOWN, virtualKey, 0); }

    std::unique_ptr<CAppOptions> options;

private:
    void Next() {
        Later([this] {
            if (script.empty()) return;
            auto step = std::move(script.front());
            script.pop_front();
            step();
            if (!script.empty()) Next();
        });
    }
    std::deque<std::function<void()>> script;
};

inline std::u16string WindowText(HWND window) {
    CeString text;
    GetWindowTextString(text, window);
    return std::u16string(text.c_str());
}

}  // namespace dlgtest
