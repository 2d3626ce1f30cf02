// Automation sees each list view's rows, asked over the device bus from
// another thread while the list's own thread goes on changing it.
#include <unistd.h>

#include <atomic>
#include <thread>

#include "ListViewTestSupport.h"
#include "device/BusPayloadReader.h"
#include "device/DeviceBus.h"
#include "host/AutomationTopics.h"
#include "user/WindowHandle.h"

namespace pal::testing {
namespace {

// One list view as decoded from the answer. `count` is sent apart from the row texts, so a test
// can check that the two agree; -1 is the start value of `focused`.
struct ShownList {
    std::uint32_t count = 0;
    std::int64_t top = 0;
    std::int64_t focused = -1;
    std::vector<std::int64_t> selected;
    std::vector<std::u16string> rows;
};

// The list view's entry in the automation answer, if it has one.
std::optional<ShownList> AskFor(HWND list) {
    // The request goes to this very process by its own id, so it takes the bus although asker and
    // list live together.
    const BusReply reply = DeviceBus::Instance().Send(getpid(), automation::kListViews, {}, std::chrono::seconds(5));
    EXPECT_EQ(reply.status, BusStatus::Ok);
    BusPayloadReader in(reply.payload);
    std::uint32_t lists = 0;
    EXPECT_TRUE(in.U32(&lists));
    std::optional<ShownList> found;
    // The fields carry no tags, so they must be read in the order they were written. Entries of
    // other lists are decoded in full as well, or the reader would stand at the wrong place for
    // the next one.
    for (std::uint32_t i = 0; i < lists; ++i) {
        std::uint64_t handle = 0;
        ShownList shown;
        std::uint32_t selected = 0;
        std::uint32_t rows = 0;
        EXPECT_TRUE(in.U64(&handle) && in.U32(&shown.count) && in.I64(&shown.top) && in.I64(&shown.focused) &&
                    in.U32(&selected));
        // The number comes before the items and sets how many are read.
        shown.selected.resize(selected);
        for (std::int64_t& item : shown.selected) EXPECT_TRUE(in.I64(&item));
        EXPECT_TRUE(in.U32(&rows));
        shown.rows.resize(rows);
        for (std::u16string& row : shown.rows) EXPECT_TRUE(in.Wide(&row));
        if (HandleFromValue(handle) == list) found = shown;
    }
    // Bytes left over would mean that this reader and the sender disagree about the layout.
    EXPECT_TRUE(in.Finished());
    return found;
}

using ListViewAutomationTest = ListViewTest;

TEST_F(ListViewAutomationTest, TheRowsTheSelectionAndTheTopAreShown) {
    HWND list = MakeList(kOptionListStyle, {100, 60});
    AddItems(list, 30, 1);
    Select(list, 25);
    // Scrolls row 25 into view; the expected top is then taken from the list itself.
    SendMessageW(list, LVM_ENSUREVISIBLE, 25, FALSE);
    const std::optional<ShownList> shown = AskFor(list);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->count, 30u);
    EXPECT_EQ(shown->top, SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_EQ(shown->focused, 25);
    EXPECT_EQ(shown->selected, (std::vector<std::int64_t>{25}));
    ASSERT_EQ(shown->rows.size(), 30u);
    // The cells of a row are joined by a tab.
    EXPECT_EQ(shown->rows[2], u"Item 2\t2.1");

    // Removing row 0 moves the others up by one: the focus goes from 25 to 24, and "Item 1"
    // becomes the first row.
    SendMessageW(list, LVM_DELETEITEM, 0, 0);
    const std::optional<ShownList> after = AskFor(list);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->count, 29u);
    EXPECT_EQ(after->focused, 24);
    EXPECT_EQ(after->rows[0], u"Item 1\t1.1");

    DestroyWindow(list);
    // A destroyed list has no entry in the answer, so the result is empty.
    EXPECT_FALSE(AskFor(list));
}

TEST_F(ListViewAutomationTest, AskingWhileTheListChangesSeesWholeLists) {
    HWND list = MakeList();
    std::atomic<bool> done{false};
    std::thread asker([&] {
        while (!done) {
            const std::optional<ShownList> shown = AskFor(list);
            if (shown) {
                // The answer may catch any moment of the changes, so no fixed number is expected,
                // only that the count and the rows belong to the same moment.
                EXPECT_EQ(shown->rows.size(), shown->count);
            }
        }
    });
    for (int round = 0; round < 20; ++round) {
        AddItems(list, 10);
        Select(list, round);
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    }
    // The flag must be set before the join, as it is what ends the asking loop.
    done = true;
    asker.join();
}

}  // namespace
}  // namespace pal::testing
