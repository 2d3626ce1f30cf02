/*
 * Records what passes on both sides of a viewer under test. Open makes the device, the parent
 * window and a viewer, and CreateViewer then puts ControlRecorder in front of the new control's
 * procedure. Notify plays the control by sending WM_NOTIFY to the parent; what the viewer does not
 * take ends in ParentProc. Both procedures write to process-wide records, read through Control()
 * and Parent(), because a window procedure is given no fixture.
 */
#include "HtmlViewerTesting.h"

#include "utilities/AppMessages.h"

namespace htmltest {
namespace {

constexpr LPCWSTR kParentClass = u"HtmlViewerTest.Parent";

// Texts and image structures are copied at once, because lParam points to memory of the sender
// that need not outlive the message. Every message then goes on to the real control, so pages are
// truly laid out and their pictures requested.
LRESULT CALLBACK ControlRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlTraffic& seen = Control();
    switch (message) {
        case DTM_ADDTEXTW: seen.pages.emplace_back(reinterpret_cast<const WCHAR*>(lParam)); break;
        case DTM_ADDSTYLE: seen.styles.emplace_back(reinterpret_cast<const WCHAR*>(lParam)); break;
        case DTM_SETIMAGE: seen.images.push_back(*reinterpret_cast<const INLINEIMAGEINFO*>(lParam)); break;
        case DTM_IMAGEFAIL: seen.failures.push_back(static_cast<DWORD>(lParam)); break;
        case DTM_CLEAR: ++seen.clears; break;
        case DTM_ENDOFSOURCE: ++seen.endsOfSource; break;
        default: break;
    }
    return CallWindowProcW(seen.controlProcedure, window, message, wParam, lParam);
}

}  // namespace

ControlTraffic& Control() {
    static ControlTraffic traffic;
    return traffic;
}

ParentTraffic& Parent() {
    static ParentTraffic traffic;
    return traffic;
}

namespace {

// Returns 0 for each notification, which is how tests tell one passed on from one the viewer
// answered.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == APPMSG_OPEN_CONTACT) {
        Parent().openedContacts.push_back(lParam);
        return 0;
    }
    if (message == WM_NOTIFY) {
        Parent().notifications.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void ViewerFixture::Open(bool phone) {
    device = std::make_unique<pal::testing::TempDevice>("pocketpc",
                                                        pal::testing::ProfileFacts{{"Phone", phone ? "1" : "0"}});
    pal::testing::RegisterTestClass(kParentClass, ParentProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    parent = pal::testing::MakeWindow(kParentClass, WS_VISIBLE, {0, 26, 240, 294});
    ASSERT_NE(parent, nullptr);
    plainViewer = std::make_unique<CHtmlViewer>();
    viewer = plainViewer.get();
}

// The plain viewer from Open goes first, and viewer then points to the builder as its base class.
// Call this before CreateViewer, which creates whatever viewer points to.
void ViewerFixture::UsePage(std::unique_ptr<CHtmlPreviewDialog> builder) {
    plainViewer.reset();
    page = std::move(builder);
    viewer = page.get();
}

void ViewerFixture::DestroyViewer() {
    plainViewer.reset();
    page.reset();
    // The pointer owns nothing, and Notify tests it to choose the sender, so it must not be left
    // dangling.
    viewer = nullptr;
}

::testing::AssertionResult ViewerFixture::CreateViewer() {
    if (!viewer->Create(parent, GetModuleHandleW(nullptr))) return ::testing::AssertionFailure() << "Create failed";
    // Swapped in after creation, so messages sent while the control was being created are not in
    // the record.
    Control().controlProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongW(viewer->GetControl(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlRecorder)));
    return ::testing::AssertionSuccess();
}

LRESULT ViewerFixture::Notify(UINT code, const WCHAR* target, DWORD cookie, UINT id) {
    NM_HTMLVIEW note{};
    note.hdr.hwndFrom = viewer ? viewer->GetControl() : nullptr;
    note.hdr.idFrom = id;
    note.hdr.code = code;
    note.szTarget = target;
    note.szData = u"";
    note.dwCookie = cookie;
    // Sent, not posted: the structure on this stack and its strings need to last no longer than
    // the call.
    return SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&note));
}

std::string ViewerFixture::LaunchLog() const {
    // The log is missing until something is launched, so its absence reads as empty.
    if (!std::filesystem::exists(device->HostPath("launches.log"))) return {};
    return device->ReadHostFile("launches.log");
}

void ViewerFixture::TearDown() {
    // The viewer goes while the parent still exists, so it can give back the window procedure. A
    // test may have destroyed the parent itself, hence the check below.
    DestroyViewer();
    if (parent && IsWindow(parent)) DestroyWindow(parent);
}

}  // namespace htmltest
