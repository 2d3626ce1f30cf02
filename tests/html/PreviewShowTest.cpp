// The page builders' Show: the page they build reaches the real control
// whole, after its style sheet, and the item pages show the control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HtmlViewerTesting.h"
#include "LanguageModule.h"
#include "PictureFiles.h"
#include "TestResources.h"
#include "html/HtmlApptPreview.h"
#include "html/HtmlCallLogPreview.h"
#include "html/HtmlTaskPreview.h"
#include "ui/UiServices.h"

namespace htmltest {
namespace {

// The tests run each page builder against the recording control behind ViewerFixture and compare
// what that control received with the page's own StyleSheet and PageText. The order is fixed:
// Open, Make to install the builder, CreateViewer to give it a control, Show, then ExpectShown.
// The record read through Control() adds up over a test, so ExpectShown's exact counts hold only
// after a single successful Show.
class PreviewShowTest : public ViewerFixture {
protected:
    // The builder replaces the fixture's plain viewer.
    template <typename Builder>
    Builder& Make(std::unique_ptr<Builder> made) {
        // The raw pointer is taken before the move, since made must not be read once it has been
        // handed to UsePage.
        Builder* builder = made.get();
        UsePage(std::move(made));
        builder->Init(9, u"DejaVu Sans", TRUE, FALSE, FALSE, nullptr, TRUE, nullptr, 0xFFFFFF, 0x000080, 0x000000,
                      0x808000);
        return *builder;
    }

    // Compares whole strings, so a cut or changed page fails even when the counts are right. The
    // number of pages is asserted first because pages[0] is read next.
    static void ExpectShown(const CHtmlPreviewDialog& page) {
        EXPECT_EQ(Control().clears, 1);
        EXPECT_EQ(Control().styles, std::vector<std::u16string>{page.StyleSheet()});
        ASSERT_EQ(Control().pages.size(), 1u);
        EXPECT_EQ(Control().pages[0], page.PageText());
        EXPECT_EQ(Control().endsOfSource, 1);
    }
};

TEST_F(PreviewShowTest, AnAppointmentWithLongNotesIsShownWhole) {
    Open();
    auto& page = Make(std::make_unique<CHtmlApptPreview>(PhoneLinks::Yes));
    ASSERT_TRUE(CreateViewer());
    // Hidden on purpose: the visibility check at the end then proves that Show itself made the
    // control visible.
    ShowWindow(page.GetControl(), SW_HIDE);
    // Both strings are named locals because info keeps bare pointers to their characters. The
    // later find needs all 5000 letters in one unbroken run, so a page that cut or split the notes
    // would fail.
    const std::u16string notes(5000, u'n');
    const std::u16string subject = u"Budget " + std::u16string(3000, u's');
    CApptPreviewInfo info;
    info.subject = subject.c_str();
    info.notes = notes.c_str();
    ASSERT_TRUE(page.Show(&info));
    ExpectShown(page);
    EXPECT_NE(Control().pages[0].find(notes), std::u16string::npos);
    EXPECT_NE(Control().pages[0].find(subject), std::u16string::npos);
    EXPECT_TRUE(IsWindowVisible(page.GetControl()));
}

TEST_F(PreviewShowTest, ATaskIsShownAndItsControlShown) {
    Open();
    auto& page = Make(std::make_unique<CHtmlTaskPreview>(PhoneLinks::No));
    ASSERT_TRUE(CreateViewer());
    ShowWindow(page.GetControl(), SW_HIDE);
    CTaskPreviewInfo info;
    info.subject = u"Renew passport";
    info.notes = u"Office: (555) 123-4567";
    ASSERT_TRUE(page.Show(&info));
    ExpectShown(page);
    EXPECT_TRUE(IsWindowVisible(page.GetControl()));
}

// A packed DIB (a .bmp without its file header) of the given size.
std::vector<uint8_t> PackedDib(int size) {
    // The first 14 bytes are the bitmap file header, which a bitmap resource does not carry.
    const std::vector<uint8_t> bmp = pal::testing::MakeBmp(size, size, [](int, int) { return 0xFF008000u; });
    return std::vector<uint8_t>(bmp.begin() + 14, bmp.end());
}

TEST_F(PreviewShowTest, ACallLogIsShownWithItsIconsFromTheResources) {
    Open();
    CUiServices services;
    services.languageModule = programtest::InstallLanguageModule(*device);
    SetUiServices(services);
    // The call's icon, and the duration strip at 16 pixels.
    constexpr WORD kBitmap = 2;  // RT_BITMAP
    // Only 107, the call's callIcon, and 113 are installed. The statusIcon 117 is not, and the
    // test still expects two images and no failures.
    pal::testing::UseProgramResources({{kBitmap, 107, PackedDib(16)}, {kBitmap, 113, PackedDib(16)}});
    auto& page = Make(std::make_unique<CHtmlCallLogPreview>());
    ASSERT_TRUE(CreateViewer());
    // The braces zero the structures. This matters because copy writes no terminator: the 9
    // characters of "Anna Berg" are ended by the zero already behind them.
    CCallLogSummary summary{};
    summary.calls = 1;
    std::u16string(u"Anna Berg").copy(summary.contactName, 9);
    summary.contactOid = 0x80000001;
    CCallLogEntry call{};
    std::u16string(u"+1 555 0100").copy(call.number, 11);
    std::u16string(u"17/12/2026 09:15").copy(call.dateTime, 16);
    std::u16string(u"00:04:10").copy(call.duration, 8);
    call.callIcon = 107;
    call.statusIcon = 117;
    call.connected = 1;
    ASSERT_TRUE(page.Show(&summary, {call}));
    ExpectShown(page);
    EXPECT_EQ(Control().images.size(), 2u);
    EXPECT_TRUE(Control().failures.empty());
    // Undoes the SetUiServices call above, so later tests do not inherit this language module.
    SetUiServices(CUiServices());
}

// The first Show has an item but no control yet, the second a control but no item. The empty page
// list at the end covers both refusals.
TEST_F(PreviewShowTest, APageIsNotShownWithoutAControlOrAnItem) {
    Open();
    auto& page = Make(std::make_unique<CHtmlApptPreview>(PhoneLinks::No));
    CApptPreviewInfo info;
    info.subject = u"Budget";
    EXPECT_FALSE(page.Show(&info));
    ASSERT_TRUE(CreateViewer());
    EXPECT_FALSE(page.Show(nullptr));
    EXPECT_TRUE(Control().pages.empty());
}

}  // namespace
}  // namespace htmltest
