// The view selection dialog over a view manager of stand-in views: it lists
// the enabled views in their order with the current one highlighted, has no
// title bar, is sized to its grid and centred over its owner; Done, Enter,
// the keypad and a second tap choose, Back cancels; the icon size follows
// the screen; a view with no name of its own is captioned by its id; a
// rotation keeps the highlight and a rebuild follows the order.
#include "dialogs/ViewSelectDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DialogsTesting.h"
#include "Utf8.h"
#include "platform/commctrl.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "ui/ImageCache.h"
#include "utilities/ResourceIds.h"
#include "views/View.h"
#include "views/ViewIdTable.h"
#include "views/ViewManager.h"
#include "views/ViewServices.h"

namespace {

// A view with an empty window, its name text and the program's icon for
// its id.
class StandInView : public CView {
public:
    // One text id serves as both the long and the short name. An id of 0 leaves the view without a
    // name of its own.
    StandInView(int id, int nameText, int icon) {
        viewId = id;
        folderMask = 7;
        nameTextId = nameText;
        shortNameTextId = nameText;
        iconGroup = icon;
    }
    // Called here, while the object is still a whole StandInView, rather than after this part of
    // it has been destroyed.
    ~StandInView() override { StopWorkers(); }

    // May be called again for a view that already has its window: the window is created once and
    // afterwards only fitted and shown.
    BOOL Show(HWND parent) override {
        if (GetHandle() == nullptr)
            Create(u"Test.StandInView", u"", WS_CHILD, 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr, nullptr);
        if (GetHandle() == nullptr) return FALSE;
        // The window was created with no size, so it has none until it is fitted to its parent.
        FitToParent(TRUE);
        return CView::Show(parent);
    }
};

struct ViewRow {
    int id;
    int nameText;
    int icon;
};

// The program's seven views in its default order.
const ViewRow kSeven[] = {
    {VIEW_TODAY, 1303, IDI_VIEW_TODAY},   {VIEW_AGENDA, 1300, IDI_VIEW_AGENDA},
    {VIEW_WEEK, 1301, IDI_VIEW_WEEK},     {VIEW_MONTH, 1302, IDI_VIEW_MONTH},
    {VIEW_TASKS, 1306, IDI_VIEW_TASKS},   {VIEW_CONTACTS, 1307, IDI_VIEW_CONTACTS},
    {VIEW_SEARCH, 1310, IDI_VIEW_SEARCH},
};

// The manager is given plain pointers to views that the fixture owns, and the services a plain
// pointer to the image cache. TearDown therefore takes things apart in a fixed order.
class ViewSelectDialogTest : public dlgtest::DialogFixture {
protected:
    // A device of the profile with `facts`, the views of `rows` registered
    // in that order with those of `enabled` switched on, `current` shown.
    void OpenWith(const std::string& profile, const pal::testing::ProfileFacts& facts, const std::vector<ViewRow>& rows,
                  const std::vector<int>& enabled, int current) {
        // The device comes first, because the owner window and the UI services used below belong
        // to it. This helper returns void because the ASSERT macros need that.
        dlgtest::DialogFixture::Open(profile, 0, facts);
        images = std::make_unique<CImageCache>();
        CViewServices services;
        // Fills just the CUiServices part of the larger record; the image cache is added after it.
        static_cast<CUiServices&>(services) = UiServices();
        services.images = images.get();
        SetViewServices(services);
        manager.Init();
        manager.SetMainWindow(owner);
        for (const ViewRow& row : rows) {
            views.push_back(std::make_unique<StandInView>(row.id, row.nameText, row.icon));
            ASSERT_TRUE(manager.Register(views.back().get()));
        }
        // The views have to be registered before they are ordered, and the current one is shown
        // last. A view that is registered but missing from enabled stays out of the dialog.
        manager.SetOrder(current, enabled.data(), static_cast<int>(enabled.size()));
        ASSERT_TRUE(manager.SwitchTo(current, FALSE));
    }
    // The numbers are the ids of kSeven in the same order, so position 0 is Today, 2 is Week and 6
    // is Search.
    void OpenSeven(const std::string& profile = "pocketpc", int current = VIEW_WEEK) {
        OpenWith(profile, {}, {std::begin(kSeven), std::end(kSeven)}, {2, 1, 3, 6, 8, 9, 11}, current);
    }
    void TearDown() override {
        // The views go first, while services and images still exist. Then the services are
        // replaced by empty ones, so that none points to the cache when it is freed, and the
        // device closes last.
        views.clear();
        SetViewServices(CViewServices());
        images.reset();
        dlgtest::DialogFixture::TearDown();
    }

    // The current view's window is the owner, and so the area the dialog is centred over.
    int RunDialog() { return dialog.Run(CurrentViewWindow(), &manager, 0); }
    HWND CurrentViewWindow() { return manager.GetCurrentView()->GetHandle(); }
    HWND Picker() const { return dialog.GetPicker().GetHandle(); }
    std::vector<int> ListedIds() const {
        std::vector<int> ids;
        for (const CViewPickerItem& item : dialog.GetItems()) ids.push_back(item.value);
        return ids;
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const CViewPickerItem& item : dialog.GetItems()) captions.push_back(pal::testing::ToUtf8(item.caption));
        return captions;
    }
    static void Key(HWND window, UINT key) {
        SendMessageW(window, WM_KEYDOWN, key, 0);
        SendMessageW(window, WM_KEYUP, key, 0);
    }
    // Taps the middle of the cell. Mouse messages carry client coordinates of the window they are
    // sent to, so the cell's rectangle is used without conversion.
    void TapItem(int index) {
        const RECT cell = dialog.GetPicker().GetCellRect(index);
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        SendMessageW(Picker(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(Picker(), WM_LBUTTONUP, 0, at);
    }
    // A whole press of Back: the hotkey going down, then its release, marked by MOD_KEYUP.
    static void Back() {
        SendMessageW(Dialog(), WM_HOTKEY, 0, MAKELPARAM(0, VK_TBACK));
        SendMessageW(Dialog(), WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    }

    std::unique_ptr<CImageCache> images;
    CViewManager manager;
    std::vector<std::unique_ptr<StandInView>> views;
    CViewSelectDialog dialog;
};

// The checks run inside the step because the dialog exists only until Run returns. The step then
// moves the highlight from Week to Month and presses Done, so the result also shows that the
// highlighted view is returned, not the current one.
TEST_F(ViewSelectDialogTest, ListsTheEnabledViewsInOrderWithTheCurrentOneHighlightedAndDoneChoosesIt) {
    OpenSeven();
    bool checked = false;
    Later([&] {
        const HWND shown = Dialog();
        EXPECT_TRUE(IsWindowVisible(shown));
        EXPECT_EQ(ListedIds(), (std::vector<int>{2, 1, 3, 6, 8, 9, 11}));
        EXPECT_EQ(Captions(),
                  (std::vector<std::string>{"Today", "Agenda", "Week", "Month", "Tasks", "Contacts", "Search"}));
        for (const CViewPickerItem& item : dialog.GetItems()) EXPECT_NE(item.icon, nullptr) << item.value;
        EXPECT_EQ(dialog.GetPicker().GetSelectedValue(), VIEW_WEEK);
        EXPECT_EQ(GetFocus(), Picker());
        EXPECT_EQ(GetDlgCtrlID(Picker()), 2000);
        // Masked with the same value, so all of these bits must be set while other style bits are
        // free.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(Picker(), GWL_STYLE)) & 0x50030000u, 0x50030000u);
        // WS_CAPTION is made of two bits, one of them the plain border. Comparing with the whole
        // mask lets a dialog with only a border pass.
        EXPECT_NE(GetWindowLongW(shown, GWL_STYLE) & WS_CAPTION, WS_CAPTION) << "no caption";
        EXPECT_EQ(dialog.GetTitleBar(), nullptr) << "no title bar";
        // The picker fills the dialog at its ideal size.
        RECT client{};
        GetClientRect(shown, &client);
        const SIZE ideal = dialog.GetPicker().GetIdealSize();
        EXPECT_EQ(client.right, ideal.cx);
        EXPECT_EQ(client.bottom, ideal.cy);
        // Centred over the owner's client area.
        RECT box{};
        GetWindowRect(shown, &box);
        RECT area{};
        GetClientRect(CurrentViewWindow(), &area);
        POINT origin{0, 0};
        // The dialog's rectangle is in screen coordinates, so the owner's client origin has to be
        // moved there too.
        ClientToScreen(CurrentViewWindow(), &origin);
        // Both sides are twice a centre, which avoids halving. A difference of 1 is the half pixel
        // left by an odd size: 101 wide over 240 may lie from 69 to 170, giving 239 against 240.
        EXPECT_LE(std::abs((box.left + box.right) - (2 * origin.x + area.right)), 1);
        EXPECT_LE(std::abs((box.top + box.bottom) - (2 * origin.y + area.bottom)), 1);
        // One soft key: Done.
        const HWND bar = SHFindMenuBar(shown);
        ASSERT_NE(bar, nullptr);
        // Set only after the ASSERT, which would leave just this lambda, so the check after Run
        // shows that the step got this far.
        checked = true;
        Key(Picker(), VK_RIGHT);
        SoftKey(1);
    });
    EXPECT_EQ(RunDialog(), VIEW_MONTH);
    EXPECT_TRUE(checked);
}

// The highlight is moved first, so 0 shows that a pending choice is dropped.
TEST_F(ViewSelectDialogTest, BackChoosesNothing) {
    OpenSeven();
    Later([&] {
        Key(Picker(), VK_RIGHT);
        Back();
    });
    EXPECT_EQ(RunDialog(), 0);
}

// Starts on Agenda, at position 1, so that Left has a view to move to: Today, at position 0.
TEST_F(ViewSelectDialogTest, EnterChoosesTheHighlightedView) {
    OpenSeven("pocketpc", VIEW_AGENDA);
    Later([&] {
        EXPECT_EQ(dialog.GetPicker().GetSelectedValue(), VIEW_AGENDA);
        Key(Picker(), VK_LEFT);
        Key(Picker(), VK_RETURN);
    });
    EXPECT_EQ(RunDialog(), VIEW_TODAY);
}

// The digit counts from 1, so '7' is the last of the seven views. No Enter follows; the key alone
// ends the dialog.
TEST_F(ViewSelectDialogTest, AKeypadKeyChoosesItsViewAtOnce) {
    OpenSeven();
    Later([&] { Key(Picker(), '7'); });
    EXPECT_EQ(RunDialog(), VIEW_SEARCH);
}

// Position 4 is Tasks. The taps are separate steps, so the dialog's loop runs between them and the
// first tap has to leave it open.
TEST_F(ViewSelectDialogTest, TheFirstTapHighlightsAndTheSecondChooses) {
    OpenSeven();
    Later([&] {
        TapItem(4);
        EXPECT_TRUE(IsWindow(Dialog())) << "still open after the first tap";
        EXPECT_EQ(dialog.GetPicker().GetSelectedValue(), VIEW_TASKS);
    });
    Later([&] { TapItem(4); });
    EXPECT_EQ(RunDialog(), VIEW_TASKS);
}

// Two steps to the right from Today pass Agenda and reach Week.
TEST_F(ViewSelectDialogTest, OnASmartphoneKeysAloneChoose) {
    OpenSeven("smartphone", VIEW_TODAY);
    Later([&] {
        Key(Picker(), VK_RIGHT);
        Key(Picker(), VK_RIGHT);
        Key(Picker(), VK_RETURN);
    });
    EXPECT_EQ(RunDialog(), VIEW_WEEK);
}

// All seven views are registered but two are switched on, so the list must come from the order and
// not from what is registered.
TEST_F(ViewSelectDialogTest, OnlyTheEnabledViewsAreListed) {
    OpenWith("pocketpc", {}, {std::begin(kSeven), std::end(kSeven)}, {VIEW_AGENDA, VIEW_TASKS}, VIEW_TASKS);
    Later([&] {
        EXPECT_EQ(ListedIds(), (std::vector<int>{VIEW_AGENDA, VIEW_TASKS}));
        EXPECT_EQ(dialog.GetPicker().GetSelectedValue(), VIEW_TASKS);
        SoftKey(1);
    });
    EXPECT_EQ(RunDialog(), VIEW_TASKS);
}

TEST_F(ViewSelectDialogTest, AViewWithoutANameOfItsOwnIsCaptionedByItsId) {
    OpenWith("pocketpc", {}, {{VIEW_AGENDA, 0, IDI_VIEW_AGENDA}, {VIEW_MONTH, 1302, IDI_VIEW_MONTH}},
             {VIEW_AGENDA, VIEW_MONTH}, VIEW_AGENDA);
    Later([&] {
        // The first check ties the caption to the table of names by id; the second fixes the word,
        // so two equal but wrong texts can't pass.
        EXPECT_EQ(Captions(), (std::vector<std::string>{pal::testing::ToUtf8(GetViewNameById(VIEW_AGENDA)), "Month"}));
        EXPECT_EQ(Captions()[0], "Agenda");
        Back();
    });
    EXPECT_EQ(RunDialog(), 0);
}

// Uses the plain device without views and queues no step, so Run has to return by itself. The
// owner being active afterwards shows that no dialog is left in front.
TEST_F(ViewSelectDialogTest, WithNoViewEnabledItEndsAtOnceWithNothing) {
    dlgtest::DialogFixture::Open();
    CViewManager empty;
    empty.SetMainWindow(owner);
    EXPECT_EQ(dialog.Run(owner, &empty, 0), 0);
    EXPECT_EQ(GetActiveWindow(), owner);
}

// The icon side: screen dpi, screen height and number of views.
struct IconSizeRow {
    const char* name;
    int dpi;
    int height;
    int views;
    int size;
};

// Pairs of rows enclose the points where the size changes. On 320 pixels 127 dpi gives 32 and 131
// gives 44; on 640 pixels 191 gives 44 and 192 gives 64. Height and count can lower it: seven
// views on 220 pixels get 22 where six still get 32, and 131 dpi on 240 pixels falls back to 32.
const IconSizeRow kIconSizes[] = {
    {"SevenAt96DpiOn320Pixels", 96, 320, 7, 32},   {"SevenAt96DpiOn240Pixels", 96, 240, 7, 32},
    {"SevenAt96DpiOn220Pixels", 96, 220, 7, 22},   {"SixAt96DpiOn220Pixels", 96, 220, 6, 32},
    {"SevenAt131DpiOn240Pixels", 131, 240, 7, 32}, {"SevenAt131DpiOn320Pixels", 131, 320, 7, 44},
    {"SevenAt127DpiOn320Pixels", 127, 320, 7, 32}, {"SevenAt191DpiOn640Pixels", 191, 640, 7, 44},
    {"SevenAt192DpiOn640Pixels", 192, 640, 7, 64}, {"ThreeAt192DpiOn240Pixels", 192, 240, 3, 44},
};

// Needs no device or window, as IconSizeFor works from its three arguments alone.
class IconSizeTest : public ::testing::TestWithParam<IconSizeRow> {};

TEST_P(IconSizeTest, FollowsTheScreen) {
    const IconSizeRow& row = GetParam();
    EXPECT_EQ(CViewSelectDialog::IconSizeFor(row.dpi, row.height, row.views), row.size);
}

// GoogleTest allows only letters, digits and underscores in these names and wants each to be
// unique, hence the spelled-out names in the table.
INSTANTIATE_TEST_SUITE_P(Screens, IconSizeTest, ::testing::ValuesIn(kIconSizes),
                         [](const ::testing::TestParamInfo<IconSizeRow>& info) { return info.param.name; });

// The same on real screens: what the dialog asks of the device.
struct ScreenRow {
    const char* name;
    const char* dpi;
    const char* height;
    int size;
};

const ScreenRow kScreens[] = {
    {"At96DpiOn320Pixels", "96", "320", 32},
    {"At96DpiOn220Pixels", "96", "220", 22},
    {"At131DpiOn240Pixels", "131", "240", 32},
    {"At192DpiOn640Pixels", "192", "640", 64},
};

class ScreenIconTest : public ViewSelectDialogTest, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(ScreenIconTest, SevenViewsGetTheIconSizeOfTheScreen) {
    const ScreenRow& row = GetParam();
    OpenWith("pocketpc", {{"Dpi", row.dpi}, {"ScreenHeight", row.height}}, {std::begin(kSeven), std::end(kSeven)},
             {2, 1, 3, 6, 8, 9, 11}, VIEW_WEEK);
    Later([&] {
        EXPECT_EQ(dialog.GetIconSize(), row.size);
        const RECT cell = dialog.GetPicker().GetCellRect(0);
        // The icon has to fit in its cell, so the cell is at least as wide.
        EXPECT_GE(cell.right - cell.left, row.size);
        Back();
    });
    EXPECT_EQ(RunDialog(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenIconTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenRow>& info) { return info.param.name; });

// The highlight is first moved from Week to Agenda. Week is still the current view, so finding
// Agenda afterwards proves that the highlight itself was kept and not set again from the manager.
TEST_F(ViewSelectDialogTest, ARotationKeepsTheHighlightAndPlacesTheDialogAgain) {
    OpenSeven();
    Later([&] {
        Key(Picker(), VK_LEFT);
        SendMessageW(Dialog(), WM_SETTINGCHANGE, 0x3002, 0);
        EXPECT_TRUE(IsWindowVisible(Dialog()));
        EXPECT_EQ(dialog.GetPicker().GetSelectedValue(), VIEW_AGENDA);
        EXPECT_EQ(dialog.GetItems().size(), 7u);
        EXPECT_EQ(GetFocus(), Picker());
        Key(Picker(), VK_RETURN);
    });
    EXPECT_EQ(RunDialog(), VIEW_AGENDA);
}

// SetOrder changes the manager; the open dialog is brought up to date by the message. Week moves
// from position 2 to position 0, so the highlight has to follow the view and not its place. Right
// then reaches Month, its neighbour in the new order.
TEST_F(ViewSelectDialogTest, ARebuildFollowsTheOrderAndKeepsTheHighlight) {
    OpenSeven();
    Later([&] {
        const int order[] = {VIEW_WEEK, VIEW_MONTH};
        manager.SetOrder(VIEW_WEEK, order, 2);
        SendMessageW(Dialog(), VSM_REBUILD, 0, 0);
        EXPECT_EQ(ListedIds(), (std::vector<int>{VIEW_WEEK, VIEW_MONTH}));
        EXPECT_EQ(dialog.GetPicker().GetSelectedValue(), VIEW_WEEK);
        EXPECT_EQ(GetFocus(), Picker());
        Key(Picker(), VK_RIGHT);
        Key(Picker(), VK_RETURN);
    });
    EXPECT_EQ(RunDialog(), VIEW_MONTH);
}

}  // namespace
