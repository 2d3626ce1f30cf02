// Resources a test gives the program in place of the ones the build embeds
// (the library palvero_resources): LoadIcon, LoadImage, LoadBitmap,
// FindResource and LoadString then find these as the program's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pal::testing {

struct TestResource {
    WORD type;  // RT_BITMAP, RT_GROUP_ICON, RT_DIALOG, RT_MENU, RT_RCDATA ...
    WORD id;
    std::vector<std::uint8_t> data;
};

struct TestString {
    UINT id;
    std::u16string text;
};

// Replaces the program's resources with copies of these, kept until the
// process ends (the layer holds on to them). Two with the same number: the
// first one counts.
void UseProgramResources(const std::vector<TestResource>& resources, const std::vector<TestString>& strings = {});

}  // namespace pal::testing
