// Dialling through the phone library, which only a device with a phone has.
#include "utilities/PhoneCall.h"

#include <gtest/gtest.h>

#include <string>

#include "KernelHandles.h"
#include "TempDevice.h"

namespace {

// The structure starts zeroed, so the fields not set here are null or zero. It holds the caller's
// pointer, not a copy, so `number` must outlive the result; the tests pass literals.
PHONEMAKECALLINFO CallTo(LPCWSTR number) {
    PHONEMAKECALLINFO info{};
    info.cbSize = sizeof info;
    info.dwFlags = PMCF_DEFAULT;
    info.pszDestAddress = number;
    return info;
}

TEST(MakePhoneCallTest, CallIsPlacedOnADeviceWithAPhone) {
    pal::testing::TempDevice device("pocketpc", {{"Phone", "1"}});
    PHONEMAKECALLINFO info = CallTo(u"+15551234567");
    ASSERT_TRUE(MakePhoneCall(&info));
    // A TRUE result alone would not show which number was dialled, so the device's launch log is
    // searched for it.
    EXPECT_NE(device.ReadHostFile("launches.log").find("+15551234567"), std::string::npos);
}

TEST(MakePhoneCallTest, NoPhoneNoCall) {
    pal::testing::TempDevice device("pocketpc", {{"Phone", "0"}});
    PHONEMAKECALLINFO info = CallTo(u"+15551234567");
    EXPECT_FALSE(MakePhoneCall(&info));
}

TEST(MakePhoneCallTest, RefusedCallIsFalse) {
    pal::testing::TempDevice device("pocketpc", {{"Phone", "1"}});
    // Phone is "1" again, so the refusal comes from the empty number.
    PHONEMAKECALLINFO info = CallTo(u"");
    EXPECT_FALSE(MakePhoneCall(&info));
}

}  // namespace
