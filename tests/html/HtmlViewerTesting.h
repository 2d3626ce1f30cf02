// What the viewer's tests share: a device of a chosen profile, a shown
// parent window standing in for a dialog (its own procedure records what
// the viewer passes on to it), a viewer created in it over the real HTML
// control, and a record of what the control is sent.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDevice.h"
#include "TestWindows.h"
#include "html/HtmlPreviewDialog.h"
#include "html/HtmlViewer.h"
#include "platform/htmlview.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace htmltest {

// What the control was sent, in order of kind.
struct ControlTraffic {
    std::vector<std::u16string> pages;   // DTM_ADDTEXTW
    std::vector<std::u16string> styles;  // the style-sheet message
    std::vector<INLINEIMAGEINFO> images;
    std::vector<DWORD> failures;  // DTM_IMAGEFAIL cookies
    int clears = 0;
    int endsOfSource = 0;
    WNDPROC controlProcedure = nullptr;
};

// What reached the parent's own procedure.
struct ParentTraffic {
    std::vector<LPARAM> openedContacts;  // APPMSG_OPEN_CONTACT
    std::vector<UINT> notifications;     // WM_NOTIFY codes
};

ControlTraffic& Control();
ParentTraffic& Parent();

class ViewerFixture : public ::testing::Test {
protected:
    // A device with or without a phone, the parent and an uncreated viewer
    // (made after the device: it asks whether the device can call).
    void Open(bool phone = true);
    // A page builder (made after Open) becomes the viewer.
    void UsePage(std::unique_ptr<CHtmlPreviewDialog> page);
    void DestroyViewer();
    // Creates the viewer in the parent with the program's module and
    // records what its control is sent.
    ::testing::AssertionResult CreateViewer();
    // A notification as the control sends it to the parent.
    LRESULT Notify(UINT code, const WCHAR* target, DWORD cookie = 0, UINT id = CHtmlViewer::kControlId);
    // The device's launch log ("" when nothing was launched).
    std::string LaunchLog() const;
    void TearDown() override;

    std::unique_ptr<pal::testing::TempDevice> device;
    HWND parent = nullptr;
    CHtmlViewer* viewer = nullptr;  // the plain viewer or the page builder

private:
    std::unique_ptr<CHtmlViewer> plainViewer;
    std::unique_ptr<CHtmlPreviewDialog> page;
};

}  // namespace htmltest
