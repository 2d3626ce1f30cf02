// The item list engine: row heights, wrapping, the scroll bar and its range,
// selection and hit tests at their edges, remembering the selection, and
// what a paint puts where.
#include "views/ItemListCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewsTesting.h"
#include "pim/DayItems.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "utilities/DCState.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "utilities/ScreenScale.h"
#include "views/ListFonts.h"
#include "views/TextLines.h"

namespace {

// A whole DATE is midnight and the fraction is the time of day, so kDay + 0.4 is 09:36 and kDay +
// 0.45 is 10:48.
constexpr DATE kDay = 46000.0;
constexpr int kWidth = 240;
constexpr int kHeight = 268;

// Leaves every message to the default handling. The tests call the list's methods directly, and
// the window lends them a client area and a real scroll bar.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The rows are filled with raw pointers while the two vectors own the items. No test empties those
// vectors, so an item outlives rows.Clear() and can be put into a rebuilt list. Each item sits
// behind its own unique_ptr, so a growing vector does not move it.
class ItemListTest : public viewstest::ViewsTest {
protected:
    void SetUp() override {
        // The cache goes into the services before the list gets its window, so fonts are at hand
        // for the first layout. One cache serves as both the application's and the system's.
        fonts = std::make_unique<CFontCache>();
        env.services.appFonts = fonts.get();
        env.services.systemFonts = fonts.get();
        SetViewServices(env.services);
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = u"Test.List";
        // SetUp runs once for each test, so the class may already be registered by an earlier one.
        // The result is therefore not checked; the assertion on the window catches a real failure.
        RegisterClass(&wc);
        // A popup without a border has its whole 240 by 268 pixels as client area, less the width
        // of the scroll bar while that shows. WS_VSCROLL provides the bar that Bar() reads back.
        window = CreateWindowEx(0, u"Test.List", u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 26, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        list.SetWindow(window, nullptr);
        // Caps a wrapped subject: a longer text still gets six lines, which the wrapping test
        // counts on.
        style.maxLines = 6;
        style.textFont = {8, FONTSTYLE_REGULAR};
        style.dateFont = {8, FONTSTYLE_BOLD};
        style.plainFont = {8, FONTSTYLE_REGULAR};
        // The paint tests look for these colours by exact pixel value, so the background and the
        // highlight must stay different from each other.
        style.background = RGB(250, 250, 240);
        style.highlightBackground = RGB(255, 200, 160);
        style.highlightBox = RGB(160, 130, 100);
        style.header = RGB(40, 80, 130);
    }
    void TearDown() override {
        // TearDown also runs after a fatal failure in SetUp, when there may be no window to
        // destroy.
        if (window != nullptr) DestroyWindow(window);
    }

    COutlookMobileAppointment* Appointment(const std::u16string& subject, const WCHAR* location = u"") {
        auto item = std::make_unique<COutlookMobileAppointment>();
        // The size is read before the item is added, so the ids run 0x40001, 0x40002 and so on.
        // They must differ, because a remembered selection is found again by its item.
        item->oid = 0x40000 + static_cast<CEOID>(appointments.size()) + 1;
        item->SetSubject(subject.c_str());
        item->SetLocation(location);
        item->start = kDay + 0.4;
        item->end = kDay + 0.45;
        appointments.push_back(std::move(item));
        return appointments.back().get();
    }
    COutlookMobileTask* Task(const std::u16string& subject, BOOL complete) {
        auto item = std::make_unique<COutlookMobileTask>();
        // Tasks count from 0xC0001, well away from the appointments' ids, so the two kinds do not
        // collide in one list.
        item->oid = 0xC0000 + static_cast<CEOID>(tasks.size()) + 1;
        item->SetSubject(subject.c_str());
        item->SetFlag(ITEMFLAG_COMPLETE, complete);
        tasks.push_back(std::move(item));
        return tasks.back().get();
    }
    void AddAppointments(int count) {
        // Each row gets an item of its own with its own id. The equal subjects give equal row
        // heights, and scroll tests only need enough of them.
        for (int i = 0; i < count; ++i) rows.Append(VNODE_APPOINTMENT, Appointment(u"Meeting"), kDay);
    }
    // Attaches and measures in one step. The list is given the addresses of rows and style, so a
    // test changes either one first and then calls this again to have the heights, the selection
    // and the bar follow. Tests that depend on an exact height pass their own area.
    void LayOut(int mode = LAYOUT_SELECT_FIRST, const RECT* area = nullptr) {
        list.Attach(&rows, &style);
        list.Layout(mode, 0, 0, area);
    }
    SCROLLINFO Bar() const {
        // GetScrollInfo needs the structure's size filled in first. Reading the window's own bar
        // checks what the list really set there, not what it believes it set.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(window, SB_VERT, &info);
        return info;
    }
    // The space above a row's text, and again below it; hence the factor of two in the expected
    // heights. It follows the style at the time of the call, so set style.compressed beforehand.
    int Padding() const { return style.compressed ? ScaledY(1) : ScaledY(3); }

    std::unique_ptr<CFontCache> fonts;
    HWND window = nullptr;
    CItemListCtrl list;
    CItemListStyle style;
    CViewNodeList rows;
    std::vector<std::unique_ptr<COutlookMobileAppointment>> appointments;
    std::vector<std::unique_ptr<COutlookMobileTask>> tasks;
};

TEST_F(ItemListTest, CompressedRowsAreOneLineAndHeadingsTheirOwnHeight) {
    style.compressed = TRUE;
    rows.AppendDayHeader(nullptr, kDay);
    rows.Append(VNODE_APPOINTMENT, Appointment(u"Long subject that would wrap if it could, on and on and on"), kDay);
    rows.Append(VNODE_TASK, Task(u"A task", FALSE), kDay);
    LayOut();
    const CItemListMetrics& m = list.GetMetrics();
    ASSERT_GT(m.textLineHeight, 0);
    // A heading is taller than its text line by one scaled pixel and one plain one, then 2 more
    // pixels and the padding.
    EXPECT_EQ(rows.GetHeightAt(0), m.dateLineHeight + ScaledY(1) + 1 + 2 * Padding());
    EXPECT_EQ(rows.GetHeightAt(1), m.textLineHeight + 2 * Padding());
    EXPECT_EQ(rows.GetHeightAt(2), m.textLineHeight + 2 * Padding());
    // GetHeightUpTo includes the row it is given, so index 2 adds up all three rows.
    EXPECT_EQ(list.GetContentHeight(), rows.GetHeightUpTo(2));
}

TEST_F(ItemListTest, WrappedSubjectIsCappedAndTimeAndLocationLinesAdded) {
    style.wrapAppointments = TRUE;
    style.locationLine = TRUE;
    std::u16string longText;
    // 60 times 9 characters is 540. To fit into six lines each would have to hold 90 characters in
    // at most 240 pixels, so the cap is certain to apply.
    for (int i = 0; i < 60; ++i) longText += u"wrapping ";
    rows.Append(VNODE_APPOINTMENT, Appointment(longText), kDay);
    rows.Append(VNODE_APPOINTMENT, Appointment(u"Short", u"Room 4"), kDay);
    LayOut();
    const int line = list.GetMetrics().textLineHeight;
    EXPECT_EQ(rows.GetAt(0)->lineCount, 6);
    // The first appointment has an empty location, so it gets no location line although the style
    // allows one: 6 + 1 lines, against 1 + 1 + 1 for the second.
    EXPECT_EQ(rows.GetHeightAt(0), (6 + 1) * line + 2 * Padding()) << "six subject lines and the time line";
    EXPECT_EQ(rows.GetAt(1)->lineCount, 1);
    EXPECT_TRUE(rows.GetAt(1)->locationLine);
    EXPECT_EQ(rows.GetHeightAt(1), (1 + 1 + 1) * line + 2 * Padding());
}

TEST_F(ItemListTest, CompletedTaskTakesOneLineEvenWithWrapping) {
    style.wrapTasks = TRUE;
    style.taskDateLine = TRUE;
    std::u16string longText;
    for (int i = 0; i < 30; ++i) longText += u"wrapping ";
    // Both rows carry the same 270 characters and differ only in the complete flag, so the flag
    // alone explains the different line counts.
    rows.Append(VNODE_TASK, Task(longText, TRUE), kDay);
    rows.Append(VNODE_TASK, Task(longText, FALSE), kDay);
    LayOut();
    EXPECT_EQ(rows.GetAt(0)->lineCount, 1);
    EXPECT_GT(rows.GetAt(1)->lineCount, 1);
}

TEST_F(ItemListTest, OnePixelTooTallReservesTheBarAndMeasuresNarrower) {
    style.compressed = TRUE;
    AddAppointments(5);
    // The areas here are inclusive: right and bottom name the last pixel. This one is 240 wide and
    // 1000 high, far more than five compressed rows need.
    const RECT roomy = {0, 0, kWidth - 1, 999};
    LayOut(LAYOUT_SELECT_FIRST, &roomy);
    // Compressed rows stay one line high at any width, so this height still holds after the bar
    // has narrowed the list.
    const int content = list.GetContentHeight();
    EXPECT_EQ(list.GetMetrics().fullWidth, kWidth - 1);
    EXPECT_EQ(Bar().nMax - Bar().nMin, 0) << "no range: nothing to scroll";

    const RECT exact = {0, 0, kWidth - 1, content - 1};  // as tall as the content
    LayOut(LAYOUT_SELECT_FIRST, &exact);
    EXPECT_EQ(list.GetMetrics().fullWidth, kWidth - 1);

    const RECT shorter = {0, 0, kWidth - 1, content - 2};  // one pixel short
    LayOut(LAYOUT_SELECT_FIRST, &shorter);
    // The bar's width comes off before the rows are measured. If the rows were measured at full
    // width, their text would run under the bar.
    EXPECT_EQ(list.GetMetrics().fullWidth, kWidth - GetSystemMetrics(SM_CXVSCROLL) - 1);
    const SCROLLINFO bar = Bar();
    // The largest position a bar allows is nMax - nPage + 1. With both at content - 1 that is 1,
    // exactly the one pixel that does not fit.
    EXPECT_EQ(bar.nMax, content - 1);
    EXPECT_EQ(static_cast<int>(bar.nPage), content - 1);
}

TEST_F(ItemListTest, BottomShowsTheListsEnd) {
    style.compressed = TRUE;
    AddAppointments(100);
    LayOut();
    const int content = list.GetContentHeight();
    RECT client;
    GetClientRect(window, &client);
    // Without this the end position would be zero or less, and the test would say nothing about
    // scrolling.
    ASSERT_GT(content, client.bottom);
    SCROLLINFO info = Bar();
    list.OnVScroll(SB_BOTTOM, info);
    // client.bottom is exclusive and so equals the visible height. With a content of 1500 and a
    // client height of 268 the last position would be 1232, which puts the final content row on
    // the last visible line.
    EXPECT_EQ(list.GetScrollPosition(), content - client.bottom);
    // The bar agrees: its range lets the position reach the end.
    EXPECT_EQ(Bar().nPos, content - client.bottom);
    list.OnVScroll(SB_TOP, Bar());
    EXPECT_EQ(list.GetScrollPosition(), 0);
}

TEST_F(ItemListTest, ThumbDragFollowsTheTrackPositionBeyondSixteenBits) {
    style.compressed = TRUE;
    AddAppointments(6000);
    LayOut();
    // 6000 rows reach this from 14 pixels a row. It also leaves 70000 well short of the last
    // position, so the result below is not a clamped one.
    ASSERT_GT(list.GetContentHeight(), 80000);
    SCROLLINFO info = Bar();
    // A scroll message carries only 16 bits of position, in which 70000 would arrive as 4464. The
    // list has to take the full value from nTrackPos.
    info.nTrackPos = 70000;
    list.OnVScroll(SB_THUMBTRACK, info);
    EXPECT_EQ(list.GetScrollPosition(), 70000) << "not 70000 & 0xFFFF";
    EXPECT_EQ(Bar().nPos, 70000);
    // The end of a drag moves nothing more.
    info.nTrackPos = 10;
    // The position of 10 is a decoy: had the list acted on it here, it would jump back almost to
    // the top.
    list.OnVScroll(SB_THUMBPOSITION, info);
    EXPECT_EQ(list.GetScrollPosition(), 70000);
}

TEST_F(ItemListTest, SelectionAtTheEdges) {
    AddAppointments(5);
    LayOut();
    // An index past the end is clamped to the last row, here 4 of 0 to 4, and stepping on from
    // there stays put.
    list.Select(99);
    EXPECT_EQ(list.GetSelectedIndex(), 4);
    list.SelectNext();
    EXPECT_EQ(list.GetSelectedIndex(), 4);
    list.SelectFirst();
    list.SelectPrevious();
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    rows.Clear();
    LayOut();
    list.Select(99);
    // An empty list still reports index 0. Whether anything is selected can only be told from a
    // null row or a zero id, not from the index.
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_EQ(list.GetSelectedRow(), nullptr);
    EXPECT_EQ(list.GetSelectedOid(), 0u);
}

TEST_F(ItemListTest, HitTestsOnlyVisibleRows) {
    style.compressed = TRUE;
    AddAppointments(3);
    LayOut();
    const int first = rows.GetHeightAt(0);
    EXPECT_EQ(list.HitTest(10, 1, nullptr), 0);
    // A row's bottom edge is exclusive: row 0 covers 0 to first - 1, and y = first is already the
    // top pixel of row 1.
    EXPECT_EQ(list.HitTest(10, first, nullptr), 1);
    EXPECT_EQ(list.HitTest(10, list.GetContentHeight() + 1, nullptr), -1) << "below the last row";
    EXPECT_EQ(list.HitTest(10, -1, nullptr), -1);
    // Starts as TRUE so that a call which leaves the flag unwritten fails the check below.
    BOOL inIcon = TRUE;
    // Unlike HitTest, this moves the selection to the row it finds as well as returning it.
    CViewNode* row = list.HitTestSelect(10, first + 1, &inIcon);
    EXPECT_EQ(row, rows.GetAt(1));
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_FALSE(inIcon);
}

TEST_F(ItemListTest, CheckBoxCountsOnlyOnTheSelectedTask) {
    rows.Append(VNODE_TASK, Task(u"one", FALSE), kDay);
    rows.Append(VNODE_TASK, Task(u"two", FALSE), kDay);
    LayOut();
    // One pixel inside the margin, where the box begins, and two pixels into the second row. The
    // layout has selected the first row, so the same point is tried before and after row 1 becomes
    // the selected one.
    const int x = list.GetMetrics().margin + 1;
    const int y = rows.GetHeightAt(0) + 2;
    BOOL inIcon = TRUE;
    list.HitTestIcon(x, y, &inIcon);
    EXPECT_FALSE(inIcon) << "row 1 is not selected";
    list.Select(1);
    list.HitTestIcon(x, y, &inIcon);
    EXPECT_TRUE(inIcon);
    list.HitTestIcon(list.GetMetrics().rightEdge - 2, y, &inIcon);
    EXPECT_FALSE(inIcon) << "beside the box";
}

TEST_F(ItemListTest, RememberedItemIsFoundAgainAfterARebuild) {
    COutlookMobileAppointment* a = Appointment(u"a");
    COutlookMobileAppointment* b = Appointment(u"b");
    rows.Append(VNODE_APPOINTMENT, a, kDay);
    rows.Append(VNODE_APPOINTMENT, b, kDay);
    LayOut();
    list.Select(1);
    // FALSE remembers the item and not only its place, so the restoring layout follows b from
    // index 1 to index 2.
    list.RememberSelection(FALSE);
    // A rebuild that puts a new row in front.
    rows.Clear();
    rows.Append(VNODE_APPOINTMENT, Appointment(u"new"), kDay);
    rows.Append(VNODE_APPOINTMENT, a, kDay);
    rows.Append(VNODE_APPOINTMENT, b, kDay);
    LayOut(LAYOUT_RESTORE);
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    // By position only: the same index whatever it shows now.
    list.RememberSelection(TRUE);
    rows.Clear();
    // These are new items with new ids, so only the remembered position can lead to index 2.
    AddAppointments(4);
    LayOut(LAYOUT_RESTORE);
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    // A remembered index past the end becomes the last row.
    rows.Clear();
    AddAppointments(1);
    // Nothing was remembered anew, so index 2 is still the one to restore, and a single row leaves
    // only index 0.
    LayOut(LAYOUT_RESTORE);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
}

TEST_F(ItemListTest, ToggleShownUntilTheRowsAgree) {
    COutlookMobileTask* task = Task(u"t", FALSE);
    rows.Append(VNODE_TASK, task, kDay);
    LayOut();
    // The toggle is held by item id, outside the task, until a layout meets a row whose own state
    // agrees with it.
    list.SetShownComplete(task->oid, TRUE);
    EXPECT_TRUE(list.IsShownComplete(rows.GetAt(0)));
    EXPECT_TRUE(list.GetRowInfo(0).complete);
    EXPECT_FALSE(task->IsComplete()) << "the cached task is the list's, untouched";
    // A rebuild before the store's change keeps the toggle.
    LayOut();
    EXPECT_TRUE(list.IsShownComplete(rows.GetAt(0)));
    // The store's change arrives as a new, complete wrapper: the toggle is done.
    COutlookMobileTask* saved = Task(u"t", TRUE);
    // Task() hands out a fresh id. Taking over the old one makes this the same item to the list,
    // which is how the pending toggle is matched to it.
    saved->oid = task->oid;
    rows.Clear();
    rows.Append(VNODE_TASK, saved, kDay);
    LayOut();
    BOOL pending = FALSE;
    EXPECT_FALSE(list.GetPendingComplete(task->oid, &pending));
    // With nothing pending any more, the answer now comes from the task itself.
    EXPECT_TRUE(list.IsShownComplete(rows.GetAt(0)));
}

// Paints into a memory DC the size of the window and reads its pixels.
class PaintedList {
public:
    // Paints once, on construction, so the style, the layout and the selection must be in place
    // beforehand. A later change needs a new PaintedList, as the timeline test does.
    explicit PaintedList(CItemListCtrl& list, int width = kWidth, int height = kHeight) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen DC because a new memory DC holds a one-pixel monochrome bitmap, and
        // a bitmap compatible with that would have no colours.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        CDCState state(dc);
        // Paint takes an inclusive area too, hence the last pixel and not the size.
        const RECT area = {0, 0, width - 1, height - 1};
        list.Paint(state, &area);
    }
    ~PaintedList() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // Pixels darker than `limit` in every channel.
    int CountDark(int limit, int top, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF c = At(x, y);
                n += (GetRValue(c) < limit && GetGValue(c) < limit && GetBValue(c) < limit) ? 1 : 0;
            }
        return n;
    }
    // Pixels lighter than `limit` in every channel.
    int CountLight(int limit, int top, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF c = At(x, y);
                n += (GetRValue(c) > limit && GetGValue(c) > limit && GetBValue(c) > limit) ? 1 : 0;
            }
        return n;
    }
    // Matches exactly, so the blended pixels at the edges of smoothed text are left out.
    int CountOf(COLORREF color, int top, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x) n += At(x, y) == color ? 1 : 0;
        return n;
    }

private:
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(ItemListTest, PaintFillsTheBackgroundAndHighlightsTheSelectedRow) {
    style.compressed = TRUE;
    AddAppointments(3);
    LayOut();
    list.Select(1);
    PaintedList painted(list);
    EXPECT_EQ(painted.At(kWidth - 2, kHeight - 2), style.background) << "below the rows";
    const int top = rows.GetHeightAt(0);
    const int bottom = top + rows.GetHeightAt(1);
    EXPECT_GT(painted.CountOf(style.highlightBackground, top, bottom), 0) << "the selected row";
    EXPECT_EQ(painted.CountOf(style.highlightBackground, 0, top), 0) << "not the others";
}

TEST_F(ItemListTest, EmptyListShowsItsTextInBlackWithAWhiteHalo) {
    style.background = RGB(40, 80, 130);  // dark, so the halo stands out
    LayOut();
    PaintedList painted(list);
    // Text is drawn smoothed: its strokes are dark rather than pure black.
    const int black = painted.CountDark(96, kHeight / 2 - 20, kHeight / 2 + 20);
    const int white = painted.CountLight(224, kHeight / 2 - 20, kHeight / 2 + 20);
    EXPECT_GT(black, 0) << "\"No Items.\" in the middle";
    EXPECT_EQ(painted.CountDark(96, 0, kHeight / 2 - 20), 0) << "nothing above it";
    EXPECT_GT(white, 0) << "a white halo around the strokes";
    EXPECT_EQ(painted.CountLight(224, 0, kHeight / 2 - 20), 0);
    EXPECT_EQ(painted.At(1, 1), style.background);
}

TEST_F(ItemListTest, DayHeadingCarriesTheDaysBusyBar) {
    style.timeline = TRUE;
    // Pure red is used nowhere else in this list, so every red pixel belongs to the busy bar.
    env.colors.apptBusy.SetCurrent(RGB(255, 0, 0));
    // 09:00 to 11:00 busy.
    COutlookMobileAppointment* meeting = Appointment(u"Meeting");
    meeting->start = kDay + 9.0 / 24;
    meeting->end = kDay + 11.0 / 24;
    meeting->busyStatus = BUSY_BUSY;
    CDayItems day;
    day.SetDay(DayNumber(kDay));
    day.headingDate = kDay;
    day.AddAppointment(meeting, FALSE);
    // Adding the appointment lists it; marking it busy is a separate step that provides the hours
    // for the bar.
    day.MarkBusy(meeting);
    rows.AppendDay(&day, TRUE, nullptr);
    LayOut();
    PaintedList painted(list);
    const int heading = rows.GetHeightAt(0);
    EXPECT_GT(painted.CountOf(RGB(255, 0, 0), 0, heading), 0) << "the busy hours in the heading";
    EXPECT_EQ(painted.CountOf(RGB(255, 0, 0), heading, kHeight), 0) << "only there";
    // Without the timeline the heading shows no bar.
    style.timeline = FALSE;
    // The style is read again only by a new layout and a new paint; the earlier bitmap keeps its
    // bar.
    LayOut();
    PaintedList plain(list);
    EXPECT_EQ(plain.CountOf(RGB(255, 0, 0), 0, heading), 0);
}

TEST_F(ItemListTest, WrappedLinesArePaintedWhereTheyWereMeasured) {
    style.wrapAppointments = TRUE;
    // The list is still empty. This layout only serves to learn the wrapping width, which the
    // subject is then built to fit.
    LayOut();
    const int width = list.GetMetrics().WrapWidth(0);
    // A first word that fills the measured width to its last pixel, then a
    // word of full blocks that fits only a line of its own: one pixel
    // narrower the first word breaks and pushes the blocks to a third line.
    std::u16string subject;
    {
        // The inner block ends this scope, and with it the measuring, before the list lays out and
        // paints with the same cache.
        CFontCache::CPainterScope scope(*fonts);
        const CListFonts listFonts(style);
        CTextLines lines(window, nullptr);
        ASSERT_TRUE(lines.IsValid());
        // The rows' own text font, since a width found in another font would say nothing about
        // where the list breaks.
        lines.SetFont(listFonts.Text());
        // The number of lines a text takes at a given width.
        auto count = [&](const std::u16string& text, int at) {
            lines.SetSize(at, 40);
            return lines.SetText(text.c_str());
        };
        // A word of two letters, some of the one and then some of the other,
        // that fits the measured width but not one pixel less.
        auto find = [&]() -> std::u16string {
            for (const WCHAR wide : std::u16string(u"nmoeaxuh")) {
                for (const WCHAR narrow : std::u16string(u"iltrfj.")) {
                    std::u16string most;
                    while (count(most + wide, width) == 1) most += wide;
                    // If 20 wide letters fit, k runs from 20 down to 16. The test for k > 0 ends
                    // the loop before the unsigned counter could wrap.
                    for (size_t k = most.size(); k + 4 >= most.size() && k > 0; --k) {
                        for (std::u16string first(k, wide); count(first, width) == 1; first += narrow) {
                            // Still fits one pixel narrower, so there is slack left: add another
                            // narrow letter.
                            if (count(first, width - 1) == 1) continue;
                            std::u16string blocks;
                            while (count(first + u" " + blocks + u'\u2588', width) == 2) blocks += u'\u2588';
                            // Accepted only if one pixel less really gives a third line; otherwise
                            // the text could not tell the two widths apart.
                            if (!blocks.empty() && count(first + u" " + blocks, width - 1) > 2)
                                return first + u" " + blocks;
                        }
                    }
                }
            }
            return {};
        };
        subject = find();
    }
    ASSERT_FALSE(subject.empty()) << "no text breaks in the last pixel";
    rows.Append(VNODE_APPOINTMENT, Appointment(subject), kDay);
    LayOut();
    // The list agrees with the measurement above. What remains is whether painting breaks the
    // lines at the same place.
    ASSERT_EQ(rows.GetAt(0)->lineCount, 2);
    PaintedList painted(list);
    const int line = list.GetMetrics().textLineHeight;
    // The top of the second subject line: past the row's upper padding and the first line.
    const int top = Padding() + line;
    // The row is selected: what is neither background is text.
    const int inked = kWidth * line - painted.CountOf(style.background, top, top + line) -
                      painted.CountOf(style.highlightBackground, top, top + line);
    // Solid blocks ink most of their line. Had painting used a narrower width, this line would
    // hold just the broken-off end of the first word, far less than half.
    EXPECT_GT(inked, width * line / 2) << "the blocks fill the second line";
}

TEST_F(ItemListTest, NothingIsPaintedBeforeTheFirstLayout) {
    AddAppointments(2);
    // Attached but deliberately not laid out, so there are no measured heights to paint from. The
    // bitmap must come back without the list's background.
    list.Attach(&rows, &style);
    PaintedList painted(list);
    EXPECT_NE(painted.At(1, 1), style.background);
}

}  // namespace
