// The handle holders: each kind is freed with the call that frees it when
// its holder goes; Release gives a handle up unfreed, Reset frees the old
// one, a move hands the handle on, and an empty holder holds the kind's
// invalid value.
#include "utilities/ScopedHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TempDevice.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/user.h"
#include "utilities/ScopedWindowDc.h"

namespace {

class ScopedHandleTest : public pal::testing::DeviceTest {};

// Makes a handle, checks it lives, lets a holder of it go and checks that it
// was freed.
template <typename Holder, typename Make, typename Alive>
void ExpectFreedWithItsHolder(const char* kind, Make make, Alive alive) {
    // The label goes into each failure message below, because all kinds run through these same
    // lines and the line number alone would not tell them apart.
    SCOPED_TRACE(kind);
    const auto raw = make();
    // The probe must say yes first, or the last check would also pass for a handle that was never
    // made. A failed ASSERT leaves just this helper, so the test goes on to the next kind.
    ASSERT_TRUE(alive(raw));
    {
        // The inner block ends the holder's life before the last check. raw is a plain copy of the
        // handle value and owns nothing.
        const Holder holder(raw);
        EXPECT_TRUE(holder.Valid());
        EXPECT_EQ(holder.Get(), raw);
    }
    EXPECT_FALSE(alive(raw));
}

// GetObjectType answers 0 for a handle that names no GDI object, so a freed handle can be asked
// about. One probe thus serves bitmaps, brushes, pens, fonts, regions and memory DCs.
bool GdiObjectLives(HGDIOBJ object) { return GetObjectType(object) != 0; }

TEST_F(ScopedHandleTest, EachKindIsFreedWhenItsHolderGoes) {
    ExpectFreedWithItsHolder<ScopedBitmap>(
        "bitmap", [] { return CreateBitmap(4, 4, 1, 32, nullptr); }, GdiObjectLives);
    ExpectFreedWithItsHolder<ScopedBrush>(
        "brush", [] { return CreateSolidBrush(RGB(1, 2, 3)); }, GdiObjectLives);
    ExpectFreedWithItsHolder<ScopedPen>(
        "pen", [] { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }, GdiObjectLives);
    ExpectFreedWithItsHolder<ScopedFont>(
        "font",
        [] {
            LOGFONTW font{};
            font.lfHeight = -12;
            return CreateFontIndirectW(&font);
        },
        GdiObjectLives);
    ExpectFreedWithItsHolder<ScopedRegion>(
        "region", [] { return CreateRectRgn(0, 0, 4, 4); }, GdiObjectLives);
    ExpectFreedWithItsHolder<ScopedMemoryDc>(
        "memory DC", [] { return CreateCompatibleDC(nullptr); }, GdiObjectLives);
    ExpectFreedWithItsHolder<ScopedIcon>(
        "icon",
        [] {
            // CreateIconIndirect copies both bitmaps into the icon, so the two made here remain
            // the maker's own and are freed when the lambda returns.
            const ScopedBitmap mask(CreateBitmap(4, 4, 1, 1, nullptr));
            const ScopedBitmap color(CreateBitmap(4, 4, 1, 32, nullptr));
            ICONINFO info{TRUE, 0, 0, mask.Get(), color.Get()};
            return CreateIconIndirect(&info);
        },
        [](HICON icon) {
            ICONINFO info{};
            if (!GetIconInfo(icon, &info)) return false;
            // A successful GetIconInfo makes new copies of the mask and colour bitmaps that the
            // caller must delete; without these holders the probe itself would leak two bitmaps.
            const ScopedBitmap mask(info.hbmMask), color(info.hbmColor);
            return true;
        });
    ExpectFreedWithItsHolder<ScopedImageList>(
        "image list", [] { return ImageList_Create(4, 4, ILC_COLOR32, 1, 0); },
        [](HIMAGELIST list) {
            int width = 0, height = 0;
            // The size does not matter here: the call's result says whether the list still exists.
            return ImageList_GetIconSize(list, &width, &height) != FALSE;
        });
    // A new popup menu has 0 items and a destroyed one gives -1, so the probe has to accept 0 as
    // alive.
    ExpectFreedWithItsHolder<ScopedMenu>(
        "menu", [] { return CreatePopupMenu(); }, [](HMENU menu) { return GetMenuItemCount(menu) >= 0; });
    // The event is made unsignalled, so a wait of 0 ms returns WAIT_TIMEOUT at once and counts as
    // alive. WAIT_FAILED is the answer for a closed handle.
    ExpectFreedWithItsHolder<ScopedEvent>(
        "event", [] { return CreateEventW(nullptr, TRUE, FALSE, nullptr); },
        [](HANDLE event) { return WaitForSingleObject(event, 0) != WAIT_FAILED; });
    ExpectFreedWithItsHolder<ScopedRegKey>(
        "registry key",
        [] {
            HKEY key = nullptr;
            DWORD disposition = 0;
            RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\ScopedHandleTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, &disposition);
            return key;
        },
        [](HKEY key) {
            const DWORD value = 1;
            // Writing a value needs an open key with the right to set values, which KEY_ALL_ACCESS
            // asked for. Once the key is closed the write fails.
            return RegSetValueExW(key, u"Probe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                   ERROR_SUCCESS;
        });
    ExpectFreedWithItsHolder<ScopedFile>(
        "file",
        [] {
            // CREATE_ALWAYS leaves the file empty, so the probe reads a size of 0, which is a
            // valid answer and differs from INVALID_FILE_SIZE.
            return CreateFileW(u"\\scoped.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        },
        [](HANDLE file) { return GetFileSize(file, nullptr) != INVALID_FILE_SIZE; });
    ExpectFreedWithItsHolder<ScopedFind>(
        "folder search",
        [] {
            // The search needs at least one match to give a handle at all. The holder closes this
            // file when the lambda returns, but the file itself stays in the folder.
            const ScopedFile one(
                CreateFileW(u"\\found.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            WIN32_FIND_DATAW found{};
            return FindFirstFileW(u"\\*.txt", &found);
        },
        [](HANDLE find) {
            WIN32_FIND_DATAW found{};
            // FindNextFileW returns FALSE both when the matches run out and when the handle is
            // bad, so the last error has to tell the two apart. It is cleared first so that an
            // error from an earlier call is not taken for this one's.
            SetLastError(ERROR_SUCCESS);
            FindNextFileW(find, &found);
            return GetLastError() != ERROR_INVALID_HANDLE;
        });
}

TEST_F(ScopedHandleTest, AnEmptyHolderHoldsItsKindsInvalidValue) {
    EXPECT_EQ(ScopedFile().Get(), INVALID_HANDLE_VALUE);
    // A null given to a file holder is turned into the file kind's own invalid value, so code that
    // tests the holder has one empty value to deal with, not two.
    EXPECT_EQ(ScopedFile(nullptr).Get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(ScopedFind().Get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(ScopedEvent().Get(), nullptr);
    EXPECT_EQ(ScopedBitmap(nullptr).Get(), nullptr);
    EXPECT_FALSE(ScopedFile());
    EXPECT_FALSE(ScopedMenu(nullptr));
}

TEST_F(ScopedHandleTest, ReleaseGivesUpResetFreesAndAMoveHandsOn) {
    HBRUSH first = CreateSolidBrush(RGB(1, 1, 1));
    HBRUSH second = CreateSolidBrush(RGB(2, 2, 2));
    ScopedBrush holder(first);
    holder.Reset(second);
    EXPECT_FALSE(GdiObjectLives(first)) << "Reset frees what the holder had";
    // The move has to empty its source: both holders are destroyed at the end of the test, and two
    // holders of one brush would free it twice.
    ScopedBrush taker(std::move(holder));
    EXPECT_FALSE(holder.Valid());
    EXPECT_EQ(taker.Get(), second);
    ScopedBrush assigned;
    assigned = std::move(taker);
    EXPECT_EQ(assigned.Get(), second);
    // From here the test itself owns the second brush, which is why it calls DeleteObject below.
    EXPECT_EQ(assigned.Release(), second);
    EXPECT_FALSE(assigned.Valid());
    EXPECT_TRUE(GdiObjectLives(second)) << "Release frees nothing";
    DeleteObject(second);

    // Holders in a container move with it; each handle is freed once.
    std::vector<ScopedBrush> brushes;
    // The vector starts without reserved room, so it moves its holders to new storage as it grows
    // to 8. A moved-from holder that kept its handle would free a brush still in use.
    for (int i = 0; i < 8; ++i) brushes.emplace_back(CreateSolidBrush(RGB(i, 0, 0)));
    const HBRUSH kept = brushes.front().Get();
    // Erasing index 1 moves the six holders behind it down by one through move assignment. The
    // front holder stays where it is, so its brush must still live.
    brushes.erase(brushes.begin() + 1);
    EXPECT_TRUE(GdiObjectLives(kept));
    brushes.clear();
    EXPECT_FALSE(GdiObjectLives(kept));
}

// The release function is handed over as a plain function pointer and cannot capture anything, so
// its count and the last DC are kept in globals.
int released = 0;
HDC releasedDc = nullptr;
int CountingRelease(HWND window, HDC dc) {
    ++released;
    releasedDc = dc;
    return ReleaseDC(window, dc);
}

TEST_F(ScopedHandleTest, AWindowDcGoesBackToItsWindowOnce) {
    // The globals outlive a single run of the test, so the count starts again from 0 when the test
    // is repeated in one process.
    released = 0;
    HDC had = nullptr;
    {
        // A null window stands for the whole screen, so this takes a real DC without making a
        // window.
        const ScopedWindowDc screen(nullptr, &CountingRelease);
        ASSERT_TRUE(screen);
        had = screen.Get();
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 1);
    EXPECT_EQ(releasedDc, had);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"ScopedHandleTest.Window";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    HWND gone =
        CreateWindowExW(0, u"ScopedHandleTest.Window", u"", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    // The handle value is kept after the window is gone, which gives the holder below a window
    // that has no DC to hand out.
    DestroyWindow(gone);
    {
        const ScopedWindowDc none(gone, &CountingRelease);
        EXPECT_FALSE(none);
    }
    EXPECT_EQ(released, 1) << "no DC, nothing to give back";
}

}  // namespace
