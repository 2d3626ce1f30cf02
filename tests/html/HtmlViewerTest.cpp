// The viewer over the real control: creation and the parent's subclassing,
// pages handed over in one piece with fragments cut at their limit, res:
// pictures served from a cache, and what is left when the viewer goes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "HtmlViewerTesting.h"
#include "KernelHandles.h"
#include "MessagePump.h"
#include "PictureFiles.h"
#include "TestResources.h"
#include "utilities/UrlLaunch.h"

namespace htmltest {
namespace {

using HtmlViewerTest = ViewerFixture;

constexpr WORD kBitmapResource = 2;  // RT_BITMAP
// Has to agree with the "res:5" targets used throughout; 77 and 9 are the numbers that find no
// picture.
constexpr UINT kPicture = 5;
constexpr int kPictureWidth = 4;
constexpr int kPictureHeight = 3;

// The test program's bitmap resource 5: a packed DIB (a .bmp without its
// file header).
void GivePicture() {
    const std::vector<uint8_t> bmp =
        pal::testing::MakeBmp(kPictureWidth, kPictureHeight, [](int, int) { return 0xFF2040C0u; });
    // The first 14 bytes are the .bmp file header, which a bitmap resource does not have; the info
    // header comes right after them.
    pal::testing::UseProgramResources({{kBitmapResource, kPicture, std::vector<uint8_t>(bmp.begin() + 14, bmp.end())}});
}

// The single empty page after creation is the proof that "early" was not stored: had the refused
// AddText kept it, the first Flush would hand it over.
TEST_F(HtmlViewerTest, BeforeCreateEveryOperationFailsAndNothingIsKept) {
    Open();
    EXPECT_EQ(viewer->GetControl(), nullptr);
    EXPECT_FALSE(viewer->AddStyle(u"body {color:red;}"));
    EXPECT_FALSE(viewer->AddText(0, u"<p>%s</p>", u"early"));
    EXPECT_FALSE(viewer->Flush());
    EXPECT_FALSE(viewer->Clear());
    EXPECT_FALSE(viewer->EnableShrink(TRUE));
    EXPECT_FALSE(viewer->EnableContextMenu(TRUE));
    NM_HTMLVIEW note{};
    note.szTarget = u"res:5";
    EXPECT_FALSE(viewer->SetImage(&note, kPicture));

    ASSERT_TRUE(CreateViewer());
    ASSERT_TRUE(viewer->Flush());
    EXPECT_EQ(Control().pages, std::vector<std::u16string>{u""});
}

TEST_F(HtmlViewerTest, CreateMakesOneControlFillingTheParent) {
    Open();
    // Both the parent and the module are required. A refused attempt leaves the viewer usable, as
    // the proper creation that follows shows.
    EXPECT_FALSE(viewer->Create(nullptr, GetModuleHandleW(nullptr)));
    EXPECT_FALSE(viewer->Create(parent, nullptr));
    ASSERT_TRUE(CreateViewer());
    const HWND control = viewer->GetControl();
    // A second Create is refused and must not replace the first control.
    EXPECT_FALSE(viewer->Create(parent, GetModuleHandleW(nullptr)));
    EXPECT_EQ(viewer->GetControl(), control);

    WCHAR className[32] = {};
    GetClassNameW(control, className, 32);
    EXPECT_EQ(std::u16string(className), u"DISPLAYCLASS");
    EXPECT_EQ(GetParent(control), parent);
    EXPECT_EQ(GetDlgCtrlID(control), static_cast<int>(CHtmlViewer::kControlId));
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_EQ(GetFocus(), control);
    RECT client{};
    RECT placed{};
    GetClientRect(parent, &client);
    GetWindowRect(control, &placed);
    // A client rectangle starts at 0, 0, so its right and bottom are already the width and height
    // the control must have.
    EXPECT_EQ(placed.right - placed.left, client.right);
    EXPECT_EQ(placed.bottom - placed.top, client.bottom);
}

TEST_F(HtmlViewerTest, ADisplayRectangleGivenPlacesTheControl) {
    Open();
    // Has to come before creation, which is when the control is placed. The rectangle is in the
    // parent's client coordinates: 110 - 10 gives the width 100 and 70 - 20 the height 50.
    viewer->SetDisplayRect({10, 20, 110, 70});
    ASSERT_TRUE(CreateViewer());
    RECT placed{};
    GetWindowRect(viewer->GetControl(), &placed);
    POINT origin{0, 0};
    // GetWindowRect answers in screen coordinates, so the parent's client origin is taken off to
    // compare with the rectangle given.
    ClientToScreen(parent, &origin);
    EXPECT_EQ(placed.left - origin.x, 10);
    EXPECT_EQ(placed.top - origin.y, 20);
    EXPECT_EQ(placed.right - placed.left, 100);
    EXPECT_EQ(placed.bottom - placed.top, 50);
}

TEST_F(HtmlViewerTest, ThePageReachesTheControlInOnePieceAfterItsStyleSheet) {
    Open();
    ASSERT_TRUE(CreateViewer());
    EXPECT_TRUE(viewer->Clear());
    EXPECT_TRUE(viewer->AddStyle(u"td {font-weight:bold;}"));
    EXPECT_FALSE(viewer->AddStyle(nullptr));
    EXPECT_TRUE(viewer->AddText(0, u"<html><body>"));
    // The text is a printf-style format, so "%%" reaches the page as a single percent sign.
    EXPECT_TRUE(viewer->AddText(0, u"<p>%s has %d calls, 100%%</p>", u"Anna", 3));
    EXPECT_FALSE(viewer->AddText(0, nullptr));
    EXPECT_TRUE(viewer->AddText(0, u"</body></html>"));
    // Creation left the focus on the control, so it is moved away first; otherwise the later check
    // could not show that Flush brings it back.
    SetFocus(parent);
    EXPECT_TRUE(viewer->Flush());

    EXPECT_EQ(Control().clears, 1);
    EXPECT_EQ(Control().styles, std::vector<std::u16string>{u"td {font-weight:bold;}"});
    EXPECT_EQ(Control().pages, std::vector<std::u16string>{u"<html><body><p>Anna has 3 calls, 100%</p></body></html>"});
    EXPECT_EQ(Control().endsOfSource, 1);
    EXPECT_EQ(GetFocus(), viewer->GetControl());

    // The page was emptied by the hand-over, and a cleared one is empty too.
    EXPECT_TRUE(viewer->Flush());
    EXPECT_TRUE(viewer->AddText(0, u"<p>dropped</p>"));
    EXPECT_TRUE(viewer->Clear());
    EXPECT_TRUE(viewer->Flush());
    // Three hand-overs: the full page, the empty one straight after it, and the empty one after
    // Clear dropped its paragraph. A Flush without text still sends a page.
    EXPECT_EQ(Control().pages.size(), 3u);
    EXPECT_EQ(Control().pages[1], u"");
    EXPECT_EQ(Control().pages[2], u"");
}

struct FragmentRow {
    const char* name;
    // Passed to AddText as extra room for the inserted values; 0 leaves the standard room of 2048
    // characters, terminator included.
    size_t extraLength;
    size_t textLength;
    size_t appended;
};

void PrintTo(const FragmentRow& row, std::ostream* out) { *out << row.name; }

class FragmentLimitTest : public ViewerFixture, public ::testing::WithParamInterface<FragmentRow> {};

// The text goes in through "%s", so the format is always two characters long and the room depends
// on the extra length alone. With 3000 extra the room is 2 + 3000 = 3002, enough for all 3000
// characters; with 10 it is 12, which leaves 11 characters and the terminator.
TEST_P(FragmentLimitTest, AFragmentIsCutAtItsRoomLessOne) {
    Open();
    ASSERT_TRUE(CreateViewer());
    const std::u16string text(GetParam().textLength, u'x');
    ASSERT_TRUE(viewer->AddText(GetParam().extraLength, u"%s", text.c_str()));
    ASSERT_TRUE(viewer->Flush());
    // A fragment that is cut still counts as added: AddText returned TRUE, and the shortened text
    // is what gets handed over.
    ASSERT_EQ(Control().pages.size(), 1u);
    EXPECT_EQ(Control().pages[0].size(), GetParam().appended);
}

INSTANTIATE_TEST_SUITE_P(Fragments, FragmentLimitTest,
                         ::testing::Values(FragmentRow{"Short", 0, 100, 100}, FragmentRow{"AtTheLimit", 0, 2047, 2047},
                                           FragmentRow{"OverTheLimitIsCut", 0, 3000, 2047},
                                           FragmentRow{"ExtraLengthKeepsALongValue", 3000, 3000, 3000},
                                           // The room is the format's two characters plus ten.
                                           FragmentRow{"ExtraLengthTooSmall", 10, 3000, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

// The recorder keeps no entry for these two messages, so the return values are what is checked.
TEST_F(HtmlViewerTest, ShrinkAndContextMenuReachTheControl) {
    Open();
    ASSERT_TRUE(CreateViewer());
    EXPECT_TRUE(viewer->EnableShrink(TRUE));
    EXPECT_TRUE(viewer->EnableContextMenu(FALSE));
}

// The messages are sent straight to the parent, whose procedure the viewer has replaced. The focus
// is put on the parent first because creation gave it to the control. The click activation comes
// first, as the plain one moves the focus away again.
TEST_F(HtmlViewerTest, ActivationFocusesTheControlButAClickActivationDoesNot) {
    Open();
    ASSERT_TRUE(CreateViewer());
    SetFocus(parent);
    SendMessageW(parent, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
    EXPECT_EQ(GetFocus(), parent);
    SendMessageW(parent, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_EQ(GetFocus(), viewer->GetControl());
}

// The control asks once per page for each picture it names, however often.
void ShowPictures(CHtmlViewer& viewer, const WCHAR* source) {
    // These assertions leave only this helper when they fail; the calling test goes on, so its own
    // counts have to catch a page that was not shown.
    ASSERT_TRUE(viewer.Clear());
    ASSERT_TRUE(
        viewer.AddText(0, u"<html><body><img src=\"%s\"><p><img src=\"%s\"></p></body></html>", source, source));
    ASSERT_TRUE(viewer.Flush());
}

// Four requests are answered: one for each of the two pages, then the two sent by hand with
// cookies 100 and 101. All carry the same bitmap handle, which shows that the picture came from
// the cache and was not loaded again.
TEST_F(HtmlViewerTest, APictureIsLoadedOnceForEveryRequestOnEveryPage) {
    Open();
    GivePicture();
    ASSERT_TRUE(CreateViewer());
    ShowPictures(*viewer, u"res:5");
    ShowPictures(*viewer, u"res:5");
    EXPECT_NE(Notify(NM_INLINE_IMAGE, u"res:5", 100), 0);
    EXPECT_NE(Notify(NM_INLINE_IMAGE, u"res:5", 101), 0);

    ASSERT_EQ(Control().images.size(), 4u);
    EXPECT_TRUE(Control().failures.empty());
    for (const INLINEIMAGEINFO& image : Control().images) {
        EXPECT_EQ(image.hbm, Control().images[0].hbm);
        EXPECT_EQ(image.iOrigWidth, kPictureWidth);
        EXPECT_EQ(image.iOrigHeight, kPictureHeight);
        // The bitmap stays the viewer's: a control that owned it would delete it with the page,
        // and the cached handle given to the next page would be dead.
        EXPECT_FALSE(image.bOwnBitmap);
    }
    // The cookie tells the control which request is being answered, so it differs between pages
    // even though the bitmap is shared.
    EXPECT_NE(Control().images[0].dwCookie, Control().images[1].dwCookie);
    EXPECT_EQ(Control().images[3].dwCookie, 101u);
}

TEST_F(HtmlViewerTest, AnUnknownPictureFailsEveryTimeAndTheFailureIsFinal) {
    Open();
    GivePicture();
    ASSERT_TRUE(CreateViewer());
    ShowPictures(*viewer, u"res:77");
    ShowPictures(*viewer, u"res:77");
    // One failure for each page shown: a picture that could not be found is reported again on the
    // next page and not just the first time.
    EXPECT_EQ(Control().failures.size(), 2u);
    EXPECT_TRUE(Control().images.empty());

    // Answered: the control must not go on to load "res:77" itself.
    EXPECT_NE(Notify(NM_INLINE_IMAGE, u"res:77", 500), 0);
    ASSERT_EQ(Control().failures.size(), 3u);
    EXPECT_EQ(Control().failures.back(), 500u);
    EXPECT_TRUE(Parent().notifications.empty());
}

struct PictureTargetRow {
    const char* name;
    const char16_t* target;
};

void PrintTo(const PictureTargetRow& row, std::ostream* out) { *out << row.name; }

class PictureTargetTest : public ViewerFixture, public ::testing::WithParamInterface<PictureTargetRow> {};

TEST_P(PictureTargetTest, TheNumberAfterResAnywhereNamesThePicture) {
    Open();
    GivePicture();
    ASSERT_TRUE(CreateViewer());
    // A result other than 0 means the viewer answered the request itself; the parent's own
    // procedure returns 0.
    EXPECT_NE(Notify(NM_INLINE_IMAGE, GetParam().target, 9), 0);
    ASSERT_EQ(Control().images.size(), 1u);
    EXPECT_EQ(Control().images[0].dwCookie, 9u);
    EXPECT_EQ(Control().images[0].iOrigWidth, kPictureWidth);
    EXPECT_TRUE(Parent().notifications.empty());
}

// All five come down to picture 5: whatever stands before "res:" is passed over, blanks and a plus
// sign before the number are accepted, and reading stops at the first character that is no digit.
INSTANTIATE_TEST_SUITE_P(Targets, PictureTargetTest,
                         ::testing::Values(PictureTargetRow{"Plain", u"res:5"},
                                           PictureTargetRow{"SomethingBefore", u"xres:5"},
                                           PictureTargetRow{"LeadingBlanks", u"res:  5"},
                                           PictureTargetRow{"Sign", u"res:+5"},
                                           PictureTargetRow{"SomethingAfter", u"res:5.bmp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HtmlViewerTest, OtherPicturesAndOtherControlsGoOnToTheParentsProcedure) {
    Open();
    ASSERT_TRUE(CreateViewer());
    EXPECT_EQ(Notify(NM_INLINE_IMAGE, u"file://\\My Documents\\a.png", 3), 0);
    // The target is one the viewer would open, and the notification still names its control as
    // sender. Only the id, 11, differs, and that is enough for the viewer to pass it on.
    EXPECT_EQ(Notify(NM_HOTSPOT, u"http://example.com/", 0, 11), 0);
    // The parent records codes in the order they arrive, so this checks the order as well.
    EXPECT_EQ(Parent().notifications, (std::vector<UINT>{NM_INLINE_IMAGE, NM_HOTSPOT}));
    EXPECT_TRUE(Control().images.empty());
    EXPECT_TRUE(Control().failures.empty());
    EXPECT_EQ(LaunchLog(), "");
}

TEST_F(HtmlViewerTest, TheDestructorGivesTheParentItsProcedureBackAndReleasesThePictures) {
    Open();
    GivePicture();
    // Read before creation, as the viewer puts its own procedure in this place and must restore
    // exactly this one.
    const LONG_PTR own = GetWindowLongW(parent, GWL_WNDPROC);
    ASSERT_TRUE(CreateViewer());
    EXPECT_EQ(GetWindowLongW(parent, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&CHtmlViewer::ParentWndProc));
    ASSERT_NE(Notify(NM_INLINE_IMAGE, u"res:5", 1), 0);
    ASSERT_EQ(Control().images.size(), 1u);
    const HBITMAP picture = Control().images[0].hbm;
    BITMAP facts{};
    // Shows that the handle is alive while the viewer exists; without this the 0 expected after
    // destruction would prove nothing.
    ASSERT_NE(GetObjectW(picture, sizeof facts, &facts), 0);

    DestroyViewer();
    EXPECT_EQ(GetWindowLongW(parent, GWL_WNDPROC), own);
    // The test never calls Clear, so this one comes from the destruction, which empties the
    // control before the pictures it may still show are deleted.
    EXPECT_EQ(Control().clears, 1);
    EXPECT_EQ(GetObjectW(picture, sizeof facts, &facts), 0);
    // The parent works as before.
    EXPECT_EQ(Notify(NM_HOTSPOT, u"http://example.com/"), 0);
    EXPECT_EQ(Parent().notifications, std::vector<UINT>{NM_HOTSPOT});
}

TEST_F(HtmlViewerTest, AViewerOutlivingItsDialogGoesQuietly) {
    Open();
    ASSERT_TRUE(CreateViewer());
    // Destroying the parent destroys the control with it, so the viewer's destructor finds neither
    // window. The fixture's TearDown tests IsWindow and does not destroy the parent a second time.
    DestroyWindow(parent);
    DestroyViewer();
    EXPECT_FALSE(IsWindow(parent));
}

TEST_F(HtmlViewerTest, NothingIsLeftOpenOnceTheViewerAndItsDialogHaveGone) {
    // Without a phone the tel link below is swallowed and raises no prompt, so no answer has to be
    // posted.
    Open(false);
    GivePicture();
    ASSERT_TRUE(ShellOpen(u"http://example.com/warm-up"));  // the first launch may set up for good
    // Counted after the warm-up launch but before the viewer is created, so all that creation
    // opens has to be closed again for the numbers to agree.
    const size_t before = pal::testing::OpenKernelHandles();
    ASSERT_TRUE(CreateViewer());
    ShowPictures(*viewer, u"res:5");
    ShowPictures(*viewer, u"res:9");
    Notify(NM_HOTSPOT, u"https://example.com/");
    Notify(NM_HOTSPOT, u"mailto:anna@example.com");
    Notify(NM_HOTSPOT, u"contact:bo@example.com");
    Notify(NM_HOTSPOT, u"tel:5550100");
    // What the links posted is run while the parent still exists, so that nothing waiting in the
    // queue is mistaken for a leak or lost with the window.
    pal::testing::Pump();
    DestroyWindow(parent);
    DestroyViewer();
    EXPECT_EQ(pal::testing::OpenKernelHandles(), before);
}

}  // namespace
}  // namespace htmltest
