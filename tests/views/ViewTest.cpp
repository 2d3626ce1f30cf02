// The view base: its icon at the size buckets the view selector draws, the
// filter status window's icon for a name filter and a time filter, the
// category filter a load applies, and the filter kept only by a view with a
// "no categories" option of its own.
#include "views/View.h"

#include <gtest/gtest.h>

#include "FrozenClock.h"
#include "ViewsTesting.h"
#include "options/OptionYesNo.h"
#include "pim/CategoryRecord.h"
#include "pim/PimDefs.h"
#include "ui/ImageCache.h"
#include "utilities/ResourceIds.h"

namespace {

// A view with an empty window of its own and the base's behaviour.
class BaseView : public CView {
public:
    // With 0 the view has no icon group, and GetIcon then gives null for any size the tests ask.
    explicit BaseView(int icons) { iconGroup = icons; }
    ~BaseView() override { StopWorkers(); }

    BOOL Open(HWND parent) {
        return Create(u"Test.BaseView", u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 240, 268, parent, nullptr, nullptr,
                      nullptr, nullptr);
    }
    // Writes the filter straight into the view, because SetCategoryFilter drops it on a view
    // without a "no categories" option.
    void FilterOnNames(const WCHAR* names) { categoryFilter.Parse(names); }
    int FilterIcon() const { return filterStatus.GetIcon(); }
    // IsWindowVisible is also false while a parent is hidden, so the view has to be opened in a
    // visible main window for this to be TRUE.
    BOOL FilterShown() const {
        return filterStatus.GetHandle() != nullptr && IsWindowVisible(filterStatus.GetHandle());
    }
};

// A base view with a "no categories" option of its own.
class OptionView : public BaseView {
public:
    // The option is borrowed, so it has to outlive the view.
    explicit OptionView(COptionYesNo* option) : BaseView(0), option(option) {}

protected:
    COptionYesNo* NoCategoriesOption() const override { return option; }

private:
    COptionYesNo* option;
};

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives 0 when the icon can't be read, which matches no bucket. GetIconInfo hands out copies of
// the bitmaps, so both are deleted here; the icon itself stays with the view.
int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

class ViewTest : public viewstest::ViewsTest {};

TEST_F(ViewTest, TheIconComesAtTheBucketThatHoldsTheSize) {
    BaseView view(IDI_VIEW_AGENDA);
    struct Case {
        int asked;
        int bucket;
    };
    // Each size gets the smallest bucket that is not below it: 16 still fits 16, while 17 already
    // needs 22.
    const Case cases[] = {{1, 16}, {16, 16}, {17, 22}, {20, 22}, {22, 22}, {23, 32}, {44, 44}, {64, 64}};
    for (const Case& c : cases) {
        HICON icon = view.GetIcon(c.asked);
        ASSERT_NE(icon, nullptr) << c.asked;
        EXPECT_EQ(IconWidth(icon), c.bucket) << c.asked;
    }
    EXPECT_EQ(view.GetIcon(20), view.GetIcon(22)) << "one handle per bucket";
    EXPECT_NE(view.GetIcon(16), view.GetIcon(17));
    EXPECT_EQ(view.GetIcon(65), nullptr) << "nothing above the largest bucket";
    EXPECT_EQ(BaseView(0).GetIcon(16), nullptr) << "no icon group";
}

TEST_F(ViewTest, TheFilterStatusShowsTheFilterIconForNamesAndTheClockForTimes) {
    // Wednesday 08:00: a category filtered to the first hour of weekdays is
    // hidden now.
    pal::testing::FrozenClock clock("2026-03-04T08:00:00");
    // Declared before the view, so it is destroyed after it: the services keep only a pointer to
    // this cache.
    CImageCache images;
    env.services.images = &images;
    SetViewServices(env.services);
    const HWND main = viewstest::MakeMainWindow(MainProc);
    ASSERT_NE(main, nullptr);
    BaseView view(IDI_VIEW_AGENDA);
    ASSERT_TRUE(view.Open(main));

    view.UpdateFilterStatus(0);
    EXPECT_FALSE(view.FilterShown()) << "no filter";
    view.FilterOnNames(u"Work");
    view.UpdateFilterStatus(0);
    EXPECT_TRUE(view.FilterShown());
    EXPECT_EQ(view.FilterIcon(), NAMEDICON_FILTER);

    // The names are cleared so that only the time filter can bring the icon. The category has to
    // be in the table before UpdateTimeFilter looks for hidden ones, and the status is updated
    // last because it shows the result.
    view.FilterOnNames(u"");
    env.AddNightCategory();
    view.UpdateTimeFilter(0);
    view.UpdateFilterStatus(0);
    EXPECT_TRUE(view.FilterShown());
    EXPECT_EQ(view.FilterIcon(), NAMEDICON_CLOCK);
    // A name filter wins over the time filter.
    view.UpdateFilterStatus(1);
    // The names are still empty here; it is the argument 1 that brings the filter icon while
    // "Night" is still hidden.
    EXPECT_EQ(view.FilterIcon(), NAMEDICON_FILTER);
    DestroyWindow(main);
}

TEST_F(ViewTest, ALoadFiltersOnTheTimeFilterThenNoCategoriesThenTheNames) {
    // Wednesday 08:00: "Night", filtered to the first hour of weekdays, is
    // hidden now.
    pal::testing::FrozenClock clock("2026-03-04T08:00:00");
    env.AddNightCategory();
    SetViewServices(env.services);

    // Which list the call must point to: null, the caller's own list, or one that belongs to the
    // view.
    enum class Names { none, hidden, view };
    struct Case {
        const char* name;
        const WCHAR* names;
        BOOL timeFilter;
        BOOL noCategories;
        int mode;
        Names list;
    };
    // From the second row on, each row keeps the conditions above it and adds one that outranks
    // them, so the last row has all three and the time filter decides.
    const Case cases[] = {
        {"no filter", u"", FALSE, FALSE, CATFILTER_NONE, Names::none},
        {"the view's names", u"Work", FALSE, FALSE, CATFILTER_ANY, Names::view},
        {"no categories before the names", u"Work", FALSE, TRUE, CATFILTER_UNCATEGORIZED, Names::none},
        {"the time filter before both", u"Work", TRUE, TRUE, CATFILTER_EXCLUDE, Names::hidden},
    };
    for (const Case& c : cases) {
        BaseView view(0);
        view.FilterOnNames(c.names);
        // "Night" is in the table for every row, but a view takes no notice of it until this call.
        if (c.timeFilter) view.UpdateTimeFilter(0);
        CCategoryItemsVariable hidden;
        // Starts at the caller's list, so a null afterwards was written by the call. In the hidden
        // case the pointer proves nothing, and finding "Night" in the list does.
        const CCategoryItemsBase* names = &hidden;
        EXPECT_EQ(view.ChooseCategoryFilter(c.noCategories, hidden, &names), c.mode) << c.name;
        switch (c.list) {
            case Names::none: EXPECT_EQ(names, nullptr) << c.name; break;
            case Names::hidden:
                EXPECT_EQ(names, &hidden) << c.name;
                EXPECT_TRUE(hidden.Contains(u"Night")) << c.name;
                break;
            case Names::view:
                ASSERT_NE(names, nullptr) << c.name;
                EXPECT_NE(names, &hidden) << c.name;
                EXPECT_TRUE(names->Contains(u"Work")) << c.name;
                break;
        }
    }
}

TEST_F(ViewTest, OnlyAViewWithANoCategoriesOptionKeepsAFilter) {
    CCategoryItemsVariable work;
    work.Parse(u"Work");
    CCategoryItemsVariable out;
    // Neither 0 nor 1, so the checks below show that the call wrote it.
    int noCategories = -1;

    BaseView plain(0);
    plain.SetCategoryFilter(&work, 1);
    EXPECT_EQ(plain.GetCategoryFilter(&out, &noCategories), 0);
    EXPECT_EQ(noCategories, 0);

    // Turned off first, so that finding it on later proves that SetCategoryFilter wrote the flag
    // through to the option.
    COptionYesNo& option = env.options.agenda.noCategories;
    option.SetCurrent(0);
    OptionView view(&option);
    view.SetCategoryFilter(&work, 1);
    EXPECT_EQ(view.GetCategoryFilter(&out, &noCategories), 1);
    EXPECT_TRUE(out.Contains(u"Work"));
    EXPECT_EQ(noCategories, 1);
    EXPECT_TRUE(option.IsOn());
    EXPECT_TRUE(view.NoCategories());

    // A null list clears the names, and the 0 is written through to the option as well.
    view.SetCategoryFilter(nullptr, 0);
    EXPECT_EQ(view.GetCategoryFilter(&out, &noCategories), 0);
    EXPECT_EQ(noCategories, 0);
    EXPECT_FALSE(option.IsOn());
}

}  // namespace
