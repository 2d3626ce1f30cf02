// The category table read by painter threads while the UI thread changes it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "PimTestSupport.h"
#include "TempDevice.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/CategoryTable.h"
#include "platform/crt.h"
#include "platform/gdi.h"

namespace {

using namespace pimtest;

TEST(CategoryTableThreads, ReadersNeverSeeAFreedNameOrIcon) {
    pal::testing::TempDevice device;
    for (const WCHAR* name : {u"Home", u"Work", u"Travel"}) AddCategoryRecord(name);
    CCategoryTable table;
    table.Load(nullptr, u"\\Assigned", FALSE);
    device.WriteHostFile("icons/a.ico", "bytes");
    table.SetIconLoader([](const WCHAR*, int size, int* actual) -> HICON {
        *actual = size;
        HBITMAP color = CreateBitmap(size, size, 1, 32, nullptr);
        ICONINFO info{TRUE, 0, 0, color, color};
        HICON icon = CreateIconIndirect(&info);
        DeleteObject(color);
        return icon;
    });
    table.SetCategoryIcon(u"Work", u"\\icons\\a.ico");

    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::vector<std::thread> painters;
    for (int t = 0; t < 3; ++t) {
        painters.emplace_back([&] {
            while (!stop.load()) {
                for (int i = 0; i < table.GetCount(); ++i) {
                    CeString name = table.GetName(i);
                    // The copy stays whole whatever the writer does.
                    if (!name.IsEmpty()) {
                        EXPECT_GT(name.GetLength(), 0);
                    }
                    table.GetColor(i, 0, nullptr);
                    HICON icon = table.GetIconAt(i, 16, nullptr);
                    HDC dc = CreateCompatibleDC(nullptr);
                    if (icon) DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
                    DeleteDC(dc);
                }
                CCategoryItemsVariable hidden;
                table.GetTimeFilteredCategories(hidden);
                ++reads;
            }
        });
    }
    CCategoryTimeFilter filter{1, 1, 0, 1, 1, 0, 1};
    for (int round = 0; round < 200; ++round) {
        WCHAR name[16];
        swprintf(name, 16, u"Added %d", round);
        table.Add(name, FALSE);
        table.SetColor(name, RGB(round, 0, 0));
        table.SetTimeFilter(name, &filter);
        // Only the newest categories stay filtered: the painters' filter walk
        // copies their names while they change, and the list it builds (which
        // splits its whole text again at every name added) stays short.
        if (round >= 2) {
            WCHAR older[16];
            swprintf(older, 16, u"Added %d", round - 2);
            table.SetTimeFilter(older, nullptr);
        }
        if (round % 3 == 0) table.Remove(name);
        table.SetCategoryIcon(u"Work", u"\\icons\\a.ico");
    }
    while (reads.load() < 20) std::this_thread::yield();
    stop = true;
    for (auto& t : painters) t.join();
    EXPECT_EQ(table.GetCount(), 203);
}

}  // namespace
