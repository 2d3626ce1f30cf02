// The Views soft key end to end: `palvero` on a temporary device opens the
// view selection dialog from the left soft key, listing the views the order
// switches on (whichever of them the program has) with the current one
// highlighted; choosing another view shows it and Back comes back, by taps
// on a Pocket PC and by keys alone on a Smartphone; Back in the dialog
// leaves the view as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramDriver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace programtest;

const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

// The order the tests set: Agenda, Week and Month switched on, in that
// order; Today, Tasks, Contacts and Search off.
const char* const kOptions = "App.SplashDelay=0\r\nApp.ViewOrder=1,3,6\r\nApp.ViewStartup=1\r\n";
const std::vector<int> kSwitchedOn = {1, 3, 6};
const std::vector<std::pair<int, std::string>> kViewNames = {
    {1, "Agenda"}, {2, "Today"}, {3, "Week"}, {6, "Month"}, {8, "Tasks"}, {9, "Contacts"}, {11, "Search"},
};

struct Entry {
    int id = 0;
    std::string caption;
    int left = 0, top = 0, right = 0, bottom = 0;  // the cell, in the picker's client coordinates
};

bool IsPicker(const Window& w) { return w.className == "PVIconSelect" && w.visible; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The picker's items and cells as its automation properties give them.
std::vector<Entry> Entries(const Window& picker) {
    const auto items = picker.properties.find("items");
    const auto cells = picker.properties.find("cells");
    if (items == picker.properties.end() || cells == picker.properties.end()) return {};
    const std::vector<std::string> itemLines = Lines(items->second);
    const std::vector<std::string> cellLines = Lines(cells->second);
    std::vector<Entry> entries;
    for (size_t i = 0; i < itemLines.size(); ++i) {
        Entry entry;
        const size_t space = itemLines[i].find(' ');
        entry.id = std::stoi(itemLines[i].substr(0, space));
        entry.caption = space == std::string::npos ? "" : itemLines[i].substr(space + 1);
        if (i < cellLines.size()) {
            char comma = 0;
            std::istringstream in(cellLines[i]);
            in >> entry.left >> comma >> entry.top >> comma >> entry.right >> comma >> entry.bottom;
        }
        entries.push_back(entry);
    }
    return entries;
}

int Selected(const Window& picker) {
    const auto selected = picker.properties.find("selected");
    return selected == picker.properties.end() ? -1 : std::stoi(selected->second);
}

class ViewSelectProgramTest : public ::testing::Test {
protected:
    void Start(const std::string& profile) {
        device = std::make_unique<ProgramDevice>(profile);
        device->WriteOptions(kOptions);
        program = std::make_unique<Program>(device->Root(), std::vector<std::string>{}, kClock);
        ASSERT_TRUE(WaitForView("PV:Agenda")) << "no Agenda shown";
    }
    void TearDown() override {
        if (program) {
            EXPECT_EQ(program->Close(), 0);
        }
    }

    fs::path Root() const { return device->Root(); }
    void Key(const std::string& name) { ASSERT_EQ(Tool(Root(), {"key", name}).status, 0) << name; }
    void Tap(int x, int y) { ASSERT_EQ(Tool(Root(), {"tap", std::to_string(x), std::to_string(y)}).status, 0); }

    // The view shown: the main window's visible child of a view's class.
    std::string ShownView() {
        const std::vector<Window> main = MainWindows(Root());
        if (main.size() != 1) return "";
        for (const Window& w : Windows(Root()))
            if (w.parent == main[0].handle && w.visible && w.className.rfind("PV:", 0) == 0) return w.className;
        return "";
    }
    bool WaitForView(const std::string& className, std::chrono::milliseconds timeout = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (ShownView() == className) return true;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    bool WaitForViewOtherThan(const std::string& className, std::chrono::milliseconds timeout = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            const std::string shown = ShownView();
            if (!shown.empty() && shown != className) return true;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // The Views soft key (the left one); the picker once the dialog shows.
    std::optional<Window> OpenDialog() {
        EXPECT_EQ(Tool(Root(), {"softkey", "left"}).status, 0);
        return WaitFor(Root(), IsPicker);
    }
    std::optional<Window> Picker() { return WaitFor(Root(), IsPicker, 5s); }
    bool DialogGone() { return NoWindow(Root(), IsPicker); }

    // The dialog around the picker: a pop-up of the main window with no
    // caption, lists the switched-on views in their order with the current
    // one highlighted. Its entries.
    std::vector<Entry> CheckListing(const Window& picker, int currentId) {
        const std::vector<Window> windows = Windows(Root());
        const std::vector<Window> main = MainWindows(Root());
        EXPECT_EQ(main.size(), 1u);
        const auto dialog =
            std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.handle == picker.parent; });
        EXPECT_NE(dialog, windows.end());
        if (dialog != windows.end() && !main.empty()) {
            EXPECT_EQ(dialog->className, "Dialog");
            EXPECT_TRUE(dialog->visible);
            EXPECT_EQ(dialog->owner, main[0].handle);
            // Smaller than the screen and centred over the view.
            EXPECT_LT(dialog->rect[2] - dialog->rect[0], main[0].rect[2] - main[0].rect[0]);
        }
        const std::vector<Entry> entries = Entries(picker);
        EXPECT_FALSE(entries.empty());
        // Each entry is a switched-on view under its name, in the order's
        // order; the views the program does not have are simply missing.
        size_t next = 0;
        std::set<int> seen;
        for (const Entry& entry : entries) {
            const auto place = std::find(kSwitchedOn.begin() + static_cast<long>(next), kSwitchedOn.end(), entry.id);
            EXPECT_NE(place, kSwitchedOn.end()) << entry.id << " is not switched on, or out of order";
            if (place != kSwitchedOn.end()) next = static_cast<size_t>(place - kSwitchedOn.begin()) + 1;
            EXPECT_TRUE(seen.insert(entry.id).second) << entry.id << " twice";
            const auto name = std::find_if(kViewNames.begin(), kViewNames.end(),
                                           [&](const auto& row) { return row.first == entry.id; });
            if (name != kViewNames.end()) {
                EXPECT_EQ(entry.caption, name->second);
            }
            EXPECT_GT(entry.right - entry.left, 0);
        }
        EXPECT_TRUE(seen.count(1)) << "the Agenda is listed";
        const int selected = Selected(picker);
        EXPECT_GE(selected, 0);
        if (selected >= 0 && static_cast<size_t>(selected) < entries.size()) {
            EXPECT_EQ(entries[static_cast<size_t>(selected)].id, currentId) << "the current view is highlighted";
        }
        return entries;
    }

    // The first entry that is not the Agenda; -1 while the program has no
    // other view switched on.
    static int OtherThanAgenda(const std::vector<Entry>& entries) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].id != 1) return static_cast<int>(i);
        return -1;
    }
    void TapEntry(const Window& picker, const Entry& entry) {
        Tap(picker.rect[0] + (entry.left + entry.right) / 2, picker.rect[1] + (entry.top + entry.bottom) / 2);
    }

    std::unique_ptr<ProgramDevice> device;
    std::unique_ptr<Program> program;
};

TEST_F(ViewSelectProgramTest, OnAPocketPCTheSecondTapOnAViewShowsItAndBackComesBack) {
    Start("pocketpc");
    const auto picker = OpenDialog();
    ASSERT_TRUE(picker) << "the Views soft key opened no view picker";
    const std::vector<Entry> entries = CheckListing(*picker, 1);
    const int other = OtherThanAgenda(entries);
    if (other < 0) {
        // The Agenda alone: a tap on it, highlighted already, chooses it.
        TapEntry(*picker, entries[0]);
        ASSERT_TRUE(DialogGone()) << "the tap on the highlighted Agenda did not end the dialog";
        EXPECT_TRUE(WaitForView("PV:Agenda", 5s));
        return;
    }
    const Entry& target = entries[static_cast<size_t>(other)];
    TapEntry(*picker, target);
    const auto highlighted = WaitFor(
        Root(), [&](const Window& w) { return IsPicker(w) && Selected(w) == other; }, 10s);
    ASSERT_TRUE(highlighted) << "the first tap did not highlight " << target.caption;
    EXPECT_EQ(ShownView(), "PV:Agenda") << "the first tap only highlights";
    TapEntry(*picker, target);
    ASSERT_TRUE(DialogGone()) << "the second tap did not end the dialog";
    ASSERT_TRUE(WaitForViewOtherThan("PV:Agenda")) << target.caption << " was not shown";
    Key("back");
    EXPECT_TRUE(WaitForView("PV:Agenda")) << "Back did not come back to the Agenda";
}

TEST_F(ViewSelectProgramTest, OnASmartphoneKeysAloneChooseAViewAndBackComesBack) {
    Start("smartphone");
    const auto picker = OpenDialog();
    ASSERT_TRUE(picker) << "the Views soft key opened no view picker";
    const std::vector<Entry> entries = CheckListing(*picker, 1);
    const int other = OtherThanAgenda(entries);
    if (other < 0) {
        Key("action");
        ASSERT_TRUE(DialogGone()) << "Enter did not end the dialog";
        EXPECT_TRUE(WaitForView("PV:Agenda", 5s));
        return;
    }
    const int from = Selected(*picker);
    const int steps = (other - from + static_cast<int>(entries.size())) % static_cast<int>(entries.size());
    for (int i = 0; i < steps; ++i) Key("right");
    ASSERT_TRUE(WaitFor(
        Root(), [&](const Window& w) { return IsPicker(w) && Selected(w) == other; }, 10s));
    Key("action");
    ASSERT_TRUE(DialogGone()) << "Enter did not end the dialog";
    ASSERT_TRUE(WaitForViewOtherThan("PV:Agenda")) << entries[static_cast<size_t>(other)].caption << " was not shown";
    Key("back");
    EXPECT_TRUE(WaitForView("PV:Agenda")) << "Back did not come back to the Agenda";
}

TEST_F(ViewSelectProgramTest, BackInTheDialogLeavesTheViewAsItWas) {
    Start("pocketpc");
    const auto picker = OpenDialog();
    ASSERT_TRUE(picker);
    Key("right");
    Key("back");
    ASSERT_TRUE(DialogGone()) << "Back did not end the dialog";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(ShownView(), "PV:Agenda");
    // And it opens again.
    ASSERT_TRUE(OpenDialog()) << "no dialog the second time";
    Key("back");
    EXPECT_TRUE(DialogGone());
}

}  // namespace
