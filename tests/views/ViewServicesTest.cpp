// The views' record and the widgets' are one: what the views' setter hands
// over is what a widget reads, and a change made through either setter is
// seen through both, so a widget and a view never draw with different
// objects.
#include "views/ViewServices.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/ImageCache.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"

namespace {

class ViewServicesTest : public ::testing::Test {
protected:
    void TearDown() override { SetViewServices(CViewServices()); }
};

TEST_F(ViewServicesTest, TheWidgetsReadTheRecordTheViewsSetterFilled) {
    CImageCache images;
    CFontCache fonts;
    CViewServices services;
    services.images = &images;
    services.appFonts = &fonts;
    services.productName = u"Test";
    SetViewServices(services);

    EXPECT_EQ(&UiServices(), static_cast<const CUiServices*>(&ViewServices())) << "one record, not a copy";
    EXPECT_EQ(UiServices().images, &images);
    EXPECT_EQ(UiServices().appFonts, &fonts);
    EXPECT_EQ(std::u16string(UiServices().productName), u"Test");
}

TEST_F(ViewServicesTest, TheWidgetsSetterChangesTheViewsRecordToo) {
    CImageCache images;
    CViewServices services;
    services.images = &images;
    SetViewServices(services);

    CFontCache fonts;
    CUiServices widgets;
    widgets.appFonts = &fonts;
    SetUiServices(widgets);
    EXPECT_EQ(ViewServices().appFonts, &fonts);
    EXPECT_EQ(ViewServices().images, nullptr) << "the ui part was replaced as a whole";
}

}  // namespace
