// The selection guard: an object is selected for a scope and what it
// replaced is selected back at every way out; a second selection keeps the
// first replaced object as the one put back; Keep leaves the selection to
// the DC's own state.
#include "utilities/SelectGuard.h"

#include <gtest/gtest.h>

#include "TempDevice.h"
#include "platform/gdi.h"
#include "utilities/ScopedHandle.h"

namespace {

class SelectGuardTest : public pal::testing::DeviceTest {
protected:
    ScopedMemoryDc dc{CreateCompatibleDC(nullptr)};
    ScopedPen red{CreatePen(PS_SOLID, 1, RGB(255, 0, 0))};
    ScopedPen blue{CreatePen(PS_SOLID, 1, RGB(0, 0, 255))};
};

TEST_F(SelectGuardTest, TheReplacedObjectComesBackAtTheScopesEnd) {
    const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_PEN);
    {
        const CSelectGuard select(dc.Get(), red.Get());
        EXPECT_TRUE(select.Selected());
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), red.Get());
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), original);
}

TEST_F(SelectGuardTest, AnEarlyReturnPutsTheObjectBackToo) {
    const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_PEN);
    auto drawAndLeaveEarly = [&] {
        const CSelectGuard select(dc.Get(), red.Get());
        if (GetCurrentObject(dc.Get(), OBJ_PEN) == red.Get()) return true;
        return false;
    };
    EXPECT_TRUE(drawAndLeaveEarly());
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), original);
}

TEST_F(SelectGuardTest, ASecondSelectionStillPutsBackTheFirstReplacedObject) {
    const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_PEN);
    {
        CSelectGuard select(dc.Get(), red.Get());
        select.Select(blue.Get());
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), blue.Get());
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), original);
}

TEST_F(SelectGuardTest, NothingIsSelectedForANullObjectOrDc) {
    const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_PEN);
    {
        CSelectGuard select(dc.Get(), nullptr);
        EXPECT_FALSE(select.Selected());
        // The first selection that is made is the one undone.
        select.Select(red.Get());
        EXPECT_TRUE(select.Selected());
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), original);
    const CSelectGuard none(nullptr, red.Get());
    EXPECT_FALSE(none.Selected());
}

TEST_F(SelectGuardTest, KeepLeavesTheSelectionInPlace) {
    const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_PEN);
    {
        CSelectGuard select(dc.Get(), red.Get());
        select.Keep();
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), red.Get());
    SelectObject(dc.Get(), original);
}

}  // namespace
