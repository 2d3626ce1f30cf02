/*
 * Sorts a wanted pixel size into one of seven sizes by walking ascending upper bounds: 20 passes
 * 12 and 16, stops at 22 and gives 16, class 2.
 */
#include "utilities/IconSize.h"

int SnapIconSize(int pixels, int* sizeClass) {
    struct Step {
        int below;
        int size;
    };
    static constexpr Step kSteps[] = {{12, 9}, {16, 12}, {22, 16}, {32, 22}, {44, 32}, {64, 44}};
    int which = 0;
    while (which < 6 && pixels >= kSteps[which].below) ++which;
    if (sizeClass) *sizeClass = which;
    return which < 6 ? kSteps[which].size : 64;
}

int DrawnIconSize(int pixels) { return pixels < 9 ? kSmallestIconSize : SnapIconSize(pixels, nullptr); }
