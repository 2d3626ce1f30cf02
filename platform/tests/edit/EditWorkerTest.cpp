// Edit controls made and used on worker threads, as the list engine's
// loader and painter do: they need no message loop, and nothing they do
// waits for, or reaches, the parent's thread.
#include <atomic>
#include <thread>

#include "EditTestSupport.h"

namespace pal::testing {
namespace {

using EditWorkerTest = EditTest;

// Chosen to wrap in different ways: a short text, a long one with many spaces, one with a break of
// its own, and a single word with no space to break at.
const std::u16string kTexts[] = {
    u"Budget review",
    u"Quarterly review with the design team in the large meeting room on the third floor",
    u"Call Anna about the tickets\r\nand the hotel",
    u"Supercalifragilisticexpialidocious",
};

// What one row's measuring gives: the line count at each of a few widths.
std::vector<int> Measure(HWND parent, HFONT font) {
    // One control serves all the measurements, so each count also shows that nothing is left over
    // from the text or width before it. Three widths by four texts give 12 counts in a fixed
    // order, which lets callers compare whole vectors. No message loop runs in here.
    HWND edit = CreateWindowExW(0, u"EDIT", nullptr, kHiddenEditStyle, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_NE(edit, nullptr);
    std::vector<int> counts;
    for (int width : {60, 120, 200}) {
        for (const std::u16string& text : kTexts) {
            Prepare(edit, font, width, text);
            counts.push_back(static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0)));
        }
    }
    EXPECT_TRUE(DestroyWindow(edit));
    return counts;
}

// The main thread's own counts are the reference. The worker then repeats the measuring with the
// same parent and font while the main thread can handle no messages.
TEST_F(EditWorkerTest, AWorkerMeasuresWhileTheParentsThreadWaitsOnItsLock) {
    HWND parent = MakeParent();
    HFONT font = MakeFont(u"Tahoma", -12, FW_BOLD);
    const std::vector<int> here = Measure(parent, font);
    Pump();
    Received().Clear();

    CRITICAL_SECTION viewLock;
    InitializeCriticalSection(&viewLock);
    EnterCriticalSection(&viewLock);
    std::vector<int> there;
    std::atomic<bool> done{false};
    std::thread loader([&] {
        EnterCriticalSection(&viewLock);  // waits until the parent's thread is inside its own wait
        there = Measure(parent, font);
        done = true;
        LeaveCriticalSection(&viewLock);
    });
    // From here the main thread goes on to join and dispatches nothing until the loader ends. If
    // creating, measuring or destroying the control sent the parent a message, the loader would
    // wait for this thread and the test would hang.
    LeaveCriticalSection(&viewLock);
    loader.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(there, here) << "the same lines on every thread";
    EXPECT_EQ(Pump(), 0) << "nothing was posted to the parent's thread";
    EXPECT_TRUE(Received().All().empty());
    DeleteCriticalSection(&viewLock);
    DeleteObject(font);
}

TEST_F(EditWorkerTest, LoaderAndPainterMeasureAtTheSameTimeAndAgree) {
    HWND parent = MakeParent();
    HFONT font = MakeFont(u"Tahoma", -11);
    const std::vector<int> expected = Measure(parent, font);
    // Given its full size before any thread starts, because each worker holds a reference to its
    // own element and growing the vector would move them. No two threads write the same element,
    // so there is no lock.
    std::vector<std::vector<int>> results(3);
    std::vector<std::thread> workers;
    for (auto& result : results) {
        workers.emplace_back([&, parent, font] {
            for (int round = 0; round < 5; ++round) {
                result = Measure(parent, font);
                // Stops at the first difference, so that a later round that agrees can't overwrite
                // it before the main thread compares.
                if (result != expected) return;
            }
        });
    }
    for (auto& w : workers) w.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
    EXPECT_EQ(Pump(), 0);
    DeleteObject(font);
}

TEST_F(EditWorkerTest, AWorkersEditDiesWithTheWorkerWhenNotDestroyed) {
    HWND parent = MakeParent();
    HWND leftBehind = nullptr;
    // Leaves without DestroyWindow on purpose. The join makes sure the thread has ended before the
    // handle is looked at.
    std::thread worker([&] {
        leftBehind =
            CreateWindowExW(0, u"EDIT", u"x", kHiddenEditStyle, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    });
    worker.join();
    EXPECT_FALSE(IsWindow(leftBehind)) << "a thread's windows go when the thread ends";
    EXPECT_TRUE(IsWindow(parent));
}

}  // namespace
}  // namespace pal::testing
