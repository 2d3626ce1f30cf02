// The language and locale ids come from the device's profile.
#include <gtest/gtest.h>

#include "TempDevice.h"
#include "device/Profile.h"
#include "platform/locale.h"

namespace pal::testing {
namespace {

// Gives a temporary device's profile three different ids and checks which one each query returns:
// the user's and the system's interface language have their own, while both language id and locale
// id pairs follow userLocale.
TEST(LanguageIds, FollowTheProfile) {
    TempDevice device("pocketpc", [](Profile& p) {
        p.uiLanguage = 0x0407;
        p.systemUiLanguage = 0x0409;
        p.userLocale = 0x0807;
    });
    EXPECT_EQ(GetUserDefaultUILanguage(), 0x0407);
    EXPECT_EQ(GetSystemDefaultUILanguage(), 0x0409);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0807);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0807);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0807u);
    EXPECT_EQ(GetSystemDefaultLCID(), 0x0807u);
}

}  // namespace
}  // namespace pal::testing
