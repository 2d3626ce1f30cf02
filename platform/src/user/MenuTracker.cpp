/*
 * Shows popup menus as a stack of windows and runs them in a modal loop until an item is chosen or
 * the menu is cancelled. Run checks its arguments, opens the first level and enters Loop, which
 * hands keys to Key and stylus messages to Stylus; these move the selection, open or close
 * submenus, or end the menu. The state they share is levels_, whose last entry is the innermost
 * popup: Open pushes a level and CloseLast pops one. A handler ends the menu by setting end_,
 * which Loop tests before it takes another message; the windows are closed afterwards, in Run.
 */
#include "user/MenuTracker.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user/ModalShell.h"
#include "user/ShellLook.h"
#include "user/ShellSeams.h"

namespace pal {

namespace {

constexpr const char16_t* kPopupClass = u"#32768";
// One per thread, pointing at the tracker on Run's stack, so Run has to clear it before it
// returns.
thread_local MenuTracker* t_current = nullptr;

int ItemHeight() { return look::Scaled(22); }
int SeparatorHeight() { return look::Scaled(7); }
int CheckColumn() { return look::Scaled(20); }
int ArrowColumn() { return look::Scaled(18); }

// Grayed items count as selectable: the highlight may rest on them, and Activate and OpenSubmenu
// are what refuse them.
bool Selectable(const MenuItem& item) { return !item.IsSeparator(); }

// The right and bottom edges lie outside, so neighbouring rows never share a point: with rows 0 to
// 22 and 22 to 44, y = 22 belongs to the second.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void DrawCheck(HDC dc, const RECT& box, bool radio, COLORREF colour) {
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    const int s = look::Scaled(1);
    if (radio) {
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, cx - 3 * s, cy - 3 * s, cx + 3 * s + 1, cy + 3 * s + 1);
        // The old pen and brush go back first, because a brush must not be deleted while it is
        // selected into a device context.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, std::max(1, 2 * s), colour);
    HGDIOBJ old = SelectObject(dc, pen);
    // With s = 1 and the centre at (10, 11), the points are (6, 11), (9, 14) and (14, 8): a short
    // stroke down, then a long one up.
    const POINT tick[] = {{cx - 4 * s, cy}, {cx - 1 * s, cy + 3 * s}, {cx + 4 * s, cy - 3 * s}};
    Polyline(dc, tick, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawArrow(HDC dc, const RECT& box, COLORREF colour) {
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    const int s = look::Scaled(1);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const POINT arrow[] = {{cx - 2 * s, cy - 4 * s}, {cx + 2 * s + 1, cy}, {cx - 2 * s, cy + 4 * s + 1}};
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

}  // namespace

MenuTracker* MenuTracker::Current() { return t_current; }

UINT MenuTracker::Run(HMENU menu, UINT flags, POINT at, HWND owner, bool* shown) {
    *shown = false;
    // A handler run from Loop may ask for another menu on this thread. It is refused here, before
    // the owner is sent anything.
    if (t_current) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return 0;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!MenuTable::Instance().Exists(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    WNDCLASSW existing;
    // The class is registered on first use; later calls find it and skip this.
    if (!GetClassInfoW(nullptr, kPopupClass, &existing)) {
        WNDCLASSW cls{};
        cls.lpfnWndProc = &MenuTracker::PopupProc;
        cls.lpszClassName = kPopupClass;
        RegisterClassW(&cls);
    }
    MenuTracker tracker(flags, owner);
    // Set before Open, since PopupProc finds the tracker only through t_current and a popup may be
    // asked to paint as soon as it is shown.
    t_current = &tracker;
    {
        // This block ends the modal scope before the owner is sent WM_EXITMENULOOP and before the
        // command is posted.
        ModalShell::Scope modal;
        if (tracker.Notifies()) SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
        const UINT align = flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN | TPM_VCENTERALIGN | TPM_BOTTOMALIGN);
        *shown = tracker.Open(menu, 0, at, align);
        if (*shown) {
            SetCapture(tracker.levels_.front().window);
            tracker.Loop();
        }
        // Also runs when Open failed; with no levels it does nothing.
        tracker.CloseAll();
    }
    // Cleared before WM_EXITMENULOOP is sent, so the owner's handler for it may itself open a menu
    // without meeting the check at the top.
    t_current = nullptr;
    if (tracker.Notifies() && IsWindow(owner)) SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    // An empty menu or a failed window creation is reported with this same error. It is set last,
    // so the closing calls above can't overwrite it.
    if (!*shown) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    if (tracker.end_ != End::Chosen) return 0;
    // Posted rather than sent, so the command is handled from a message loop after Run has
    // returned, not from inside it.
    if (!(flags & TPM_RETURNCMD) && IsWindow(owner)) {
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(tracker.chosen_, 0), 0);
    }
    return tracker.chosen_;
}

// Loop asks this before each message it takes, because a dispatched handler may destroy the owner,
// a popup or a menu. One lost level ends the whole menu, not just that level. A true result also
// means levels_ is not empty, which Key and Step rely on.
bool MenuTracker::StillValid() const {
    if (!IsWindow(owner_) || levels_.empty()) return false;
    MenuTable& table = MenuTable::Instance();
    for (const Level& level : levels_) {
        if (!IsWindow(level.window) || !table.Exists(level.menu)) return false;
    }
    return true;
}

// When this returns false, levels_ is as it was: the new level is pushed only after its window
// exists. The parent of a submenu is taken to be levels_.back(), so a caller must close deeper
// levels first.
bool MenuTracker::Open(HMENU menu, int parentIndex, POINT at, UINT align) {
    if (Notifies())
        SendMessageW(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(std::max(parentIndex, 0), FALSE));
    // The owner's handling may have destroyed the owner, the menu or the
    // levels below.
    if (!IsWindow(owner_)) return false;
    // Read after WM_INITMENUPOPUP, so that items the owner adds or changes while handling it are
    // the ones shown.
    auto items = MenuTable::Instance().Items(menu);
    if (!items || items->empty()) return false;
    for (const Level& open : levels_) {
        if (!IsWindow(open.window)) return false;
    }

    Level level;
    level.menu = menu;
    level.items = std::move(*items);
    Layout(level);
    const int width = level.onScreen.right + 2;  // Layout leaves the client size; the border adds a pixel a side
    const int height = level.onScreen.bottom + 2;

    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT area = ShellLayout::WorkArea();
    // A popup too tall for the work area is placed against the whole screen instead.
    if (height > area.bottom - area.top) area = screen;
    const bool submenu = !levels_.empty();
    int left = at.x;
    if (align & TPM_RIGHTALIGN) left = at.x - width;
    if (align & TPM_CENTERALIGN) left = at.x - width / 2;
    int top = at.y;
    if (align & TPM_BOTTOMALIGN) top = at.y - height;
    if (align & TPM_VCENTERALIGN) top = at.y - height / 2;
    // With the parent's left edge at 100 and a width of 80, the submenu goes to 100 - 80 + 1 = 21,
    // so its last pixel column lies on the parent's border.
    if (left + width > area.right) {
        // A submenu that finds no room on the right opens on the left of its parent.
        left = submenu ? levels_.back().onScreen.left - width + 1 : area.right - width;
    }
    // Applied after the right edge is dealt with, so when both edges can't fit, the left one stays
    // visible.
    left = std::max<int>(left, area.left);
    if (top + height > area.bottom) {
        // Only a first popup with the default vertical alignment flips above its point, and only
        // if it fits there whole. With an area from 0 to 300, at.y = 250 and a height of 100, top
        // becomes 150; a submenu in the same place is pushed up to 200 instead.
        const bool flipUp = !submenu && !(align & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN)) && at.y - height >= area.top;
        top = flipUp ? at.y - height : area.bottom - height;
    }
    // The top edge wins over the bottom one: a popup taller than the area starts at its top and
    // runs off below.
    top = std::max<int>(std::min<int>(top, area.bottom - height), area.top);

    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, nullptr, WS_POPUP | WS_BORDER, left,
                                  top, width, height, owner_, nullptr, nullptr, nullptr);
    if (!window) return false;
    // The size before the push is the index this level will have. It stays right because levels
    // are added and removed only at the end of levels_.
    SetWindowLongW(window, GWL_USERDATA, static_cast<LONG_PTR>(levels_.size()));
    level.window = window;
    level.onScreen = {left, top, left + width, top + height};
    // The first item that is no separator starts out selected, so Enter works at once; if there is
    // none, selected stays -1.
    for (std::size_t i = 0; i < level.items.size() && level.selected < 0; ++i) {
        if (Selectable(level.items[i])) level.selected = static_cast<int>(i);
    }
    // Pushed before the window is shown, since PopupProc paints only a window it finds in levels_.
    levels_.push_back(std::move(level));
    MenuTable::Instance().Watch(menu, window);
    // SW_SHOWNA shows the popup without activating it, so the active window stays as it is.
    ShowWindow(window, SW_SHOWNA);
    return true;
}

// CloseAfter keeps the level it is given, so the first level needs a CloseLast of its own.
void MenuTracker::CloseAll() {
    CloseAfter(0);
    if (!levels_.empty()) CloseLast();
}

// Needs at least one open level; both callers check that.
void MenuTracker::CloseLast() {
    Level& last = levels_.back();
    MenuTable::Instance().Unwatch(last.menu, last.window);
    // Copied because pop_back ends the level that `last` refers to. The level leaves levels_
    // before DestroyWindow, so messages sent during the destruction no longer find it.
    const HWND window = last.window;
    levels_.pop_back();
    DestroyWindow(window);
}

// `level` is the last one kept: with three levels open, CloseAfter(0) leaves one and CloseAfter(2)
// changes nothing.
void MenuTracker::CloseAfter(std::size_t level) {
    while (levels_.size() > level + 1) CloseLast();
}

// Works out item rectangles in client coordinates and leaves the client size in onScreen, which
// Open then replaces with the window's place on the screen. Text is measured on the screen's
// device context, because Open calls this before the popup has a window.
void MenuTracker::Layout(Level& level) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, look::TextFont());
    int textWidth = 0;
    for (const MenuItem& item : level.items) {
        if (item.IsSeparator()) continue;
        const std::u16string label = look::WithoutMnemonics(item.text);
        SIZE size{};
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
        textWidth = std::max<int>(textWidth, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // If Scaled returned its argument unchanged, a widest label of 50 would give 20 + 50 + 18 =
    // 88, and one of 10 would be raised from 48 to 60. The limit leaves two pixels for the border.
    const int width = std::min(std::max(look::Scaled(60), CheckColumn() + textWidth + ArrowColumn()), screenWidth - 2);
    level.itemRects.clear();
    int y = 0;
    // Separators get a rectangle too, so an index into itemRects is also the index of the item.
    // Paint, HitTest and OpenSubmenu depend on that.
    for (const MenuItem& item : level.items) {
        const int h = item.IsSeparator() ? SeparatorHeight() : ItemHeight();
        level.itemRects.push_back({0, y, width, y + h});
        y += h;
    }
    level.onScreen = {0, 0, width, y};
}

LRESULT CALLBACK MenuTracker::PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MenuTracker* tracker = t_current;
    switch (message) {
        case WM_ERASEBKGND: return 1;  // the paint covers everything
        case WM_PAINT: {
            const auto index = static_cast<std::size_t>(GetWindowLongW(window, GWL_USERDATA));
            // The stored index counts only if that level still belongs to this window; a popup
            // already popped from levels_ falls through to DefWindowProcW.
            if (tracker && index < tracker->levels_.size() && tracker->levels_[index].window == window) {
                tracker->Paint(index, window);
                return 0;
            }
            break;
        }
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void MenuTracker::Paint(std::size_t index, HWND window) {
    Level& level = levels_[index];
    // Another thread (or the owner's WM_INITMENUPOPUP, posted on) may have
    // changed the items since the popup opened: show them as they are.
    if (auto items = MenuTable::Instance().Items(level.menu); items && !items->empty()) {
        const bool relayout = items->size() != level.items.size();
        level.items = std::move(*items);
        if (relayout) {
            Layout(level);
            if (level.selected >= static_cast<int>(level.items.size())) level.selected = -1;
        }
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    // WM_ERASEBKGND draws nothing, so this fill is what removes the old highlight and text.
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    for (std::size_t i = 0; i < level.items.size() && i < level.itemRects.size(); ++i) {
        const MenuItem& item = level.items[i];
        const RECT r = level.itemRects[i];
        if (item.IsSeparator()) {
            const int y = (r.top + r.bottom) / 2;
            RECT line{r.left + look::Scaled(4), y, r.right - look::Scaled(4), y + 1};
            FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
            continue;
        }
        const bool selected = static_cast<int>(i) == level.selected;
        if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Gray wins over the selection: a selected grayed item gets the highlight behind it but
        // keeps its gray text.
        const COLORREF colour = item.IsGrayed() ? GetSysColor(COLOR_GRAYTEXT)
                                : selected      ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                : GetSysColor(COLOR_MENUTEXT);
        if (item.IsChecked()) {
            DrawCheck(dc, {r.left, r.top, r.left + CheckColumn(), r.bottom}, (item.type & MFT_RADIOCHECK) != 0, colour);
        }
        const RECT text{r.left + CheckColumn(), r.top, r.right - ArrowColumn(), r.bottom};
        look::DrawLabel(dc, look::WithoutMnemonics(item.text), text, DT_LEFT, colour, look::TextFont());
        if (item.subMenu) DrawArrow(dc, {r.right - ArrowColumn(), r.top, r.right, r.bottom}, colour);
    }
    EndPaint(window, &paint);
}

// An index of -1 clears the selection. An unchanged selection returns early, so stylus moves
// within one item cause no repaint.
void MenuTracker::Select(std::size_t level, int index) {
    if (level >= levels_.size() || levels_[level].selected == index) return;
    levels_[level].selected = index;
    InvalidateRect(levels_[level].window, nullptr, FALSE);
}

// Moves the innermost selection to the next item that is no separator, wrapping at both ends. With
// nothing selected, down starts at the first item and up at the last. At most `count` tries are
// made, so a menu of separators alone ends the search with no change.
void MenuTracker::Step(int direction) {
    Level& level = levels_.back();
    const int count = static_cast<int>(level.items.size());
    int index = level.selected;
    if (index < 0) index = direction > 0 ? -1 : count;
    for (int tries = 0; tries < count; ++tries) {
        // In C++ the remainder of a negative number is negative, hence the added count: with 4
        // items, going up from 0 gives (-1 + 4) % 4 = 3.
        index = ((index + direction) % count + count) % count;
        if (Selectable(level.items[static_cast<std::size_t>(index)])) {
            Select(levels_.size() - 1, index);
            return;
        }
    }
}

// An index of -1, a separator or a grayed item does nothing and leaves the menu up, so Key and
// Stylus may pass on whatever they have.
void MenuTracker::Activate(std::size_t level, int index) {
    if (level >= levels_.size() || index < 0 || static_cast<std::size_t>(index) >= levels_[level].items.size()) return;
    const MenuItem item = levels_[level].items[static_cast<std::size_t>(index)];
    if (item.IsSeparator() || item.IsGrayed()) return;
    if (item.subMenu) {
        OpenSubmenu(level, index);
        return;
    }
    // Nothing is closed here: Loop stops on end_, then Run takes the popups down and delivers
    // chosen_.
    chosen_ = item.id;
    end_ = End::Chosen;
}

// The index must be valid for the level; Key and Activate check it before calling.
void MenuTracker::OpenSubmenu(std::size_t level, int index) {
    const MenuItem item = levels_[level].items[static_cast<std::size_t>(index)];
    if (!item.subMenu || item.IsGrayed()) return;
    // The selection is compared as well as the menu, because two items may open the same submenu
    // and it has to appear beside the right one.
    if (levels_.size() > level + 1 && levels_[level + 1].menu == item.subMenu && levels_[level].selected == index)
        return;  // open already
    // Deeper levels go first: Open puts the new level at the end and treats the one before it as
    // its parent.
    CloseAfter(level);
    Select(level, index);
    POINT corner{levels_[level].itemRects[static_cast<std::size_t>(index)].right,
                 levels_[level].itemRects[static_cast<std::size_t>(index)].top};
    ClientToScreen(levels_[level].window, &corner);
    // One pixel up makes up for the submenu's border: for a parent item whose top is at 100, the
    // window starts at 99 and its first row at 100. If Open fails, the parent item just stays
    // selected.
    Open(item.subMenu, index, {corner.x - 1, corner.y - 1}, TPM_LEFTALIGN | TPM_TOPALIGN);
}

void MenuTracker::Key(UINT virtualKey) {
    const std::size_t innermost = levels_.size() - 1;
    const int selected = levels_.back().selected;
    switch (virtualKey) {
        case VK_UP: Step(-1); break;
        case VK_DOWN: Step(+1); break;
        case VK_RIGHT:
            if (selected >= 0 && levels_.back().items[static_cast<std::size_t>(selected)].subMenu)
                OpenSubmenu(innermost, selected);
            break;
        case VK_LEFT:
            // Closes the innermost level only: with three open, innermost is 2 and CloseAfter(1)
            // leaves two. On the first level the key does nothing, whereas VK_ESCAPE there cancels
            // the menu.
            if (innermost > 0) CloseAfter(innermost - 1);
            break;
        case VK_RETURN: Activate(innermost, selected); break;
        case VK_ESCAPE:
            if (innermost > 0) {
                CloseAfter(innermost - 1);
            } else {
                end_ = End::Cancelled;
            }
            break;
        case VK_F1:
        case VK_F2:
            // A soft key while the menu is up takes it down.
            end_ = End::Cancelled;
            break;
        default: break;
    }
}

bool MenuTracker::HitTest(POINT screen, std::size_t* level, int* index) const {
    // Searched from the innermost level outwards, because a submenu overlaps its parent and lies
    // on top of it. A point on a popup's border is inside the level but on no item, and gives -1.
    for (std::size_t l = levels_.size(); l-- > 0;) {
        const Level& open = levels_[l];
        if (!Inside(open.onScreen, screen)) continue;
        POINT client = screen;
        ScreenToClient(open.window, &client);
        *level = l;
        *index = -1;
        for (std::size_t i = 0; i < open.itemRects.size(); ++i) {
            if (Inside(open.itemRects[i], client)) *index = static_cast<int>(i);
        }
        return true;
    }
    return false;
}

void MenuTracker::Stylus(UINT message, POINT screen) {
    std::size_t level = 0;
    int index = -1;
    const bool inside = HitTest(screen, &level, &index);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!inside) {
                end_ = End::Cancelled;
                return;
            }
            pressedInMenu_ = true;
            pressedLevel_ = level;
            pressedIndex_ = index;
            // Compared with the old selection, so this has to come before Select. Pressing another
            // item closes the submenu opened from the old one; pressing the same item leaves it
            // open.
            if (levels_.size() > level + 1 && levels_[level].selected != index) CloseAfter(level);
            Select(level, index);
            break;
        case WM_MOUSEMOVE:
            // Moves count only while the stylus is down after a press in the menu. Sliding off the
            // popups keeps the last selection.
            if (!pressedInMenu_ || !inside) return;
            if (levels_.size() > level + 1 && levels_[level].selected != index) CloseAfter(level);
            Select(level, index);
            break;
        case WM_LBUTTONUP:
            // Only a tap that began in the menu chooses: the release of the
            // tap that opened it does nothing.
            if (!pressedInMenu_) return;
            pressedInMenu_ = false;
            // The item under the release is what counts, not the one pressed, so the stylus can
            // slide to its choice. A release outside the popups chooses nothing and leaves the
            // menu up.
            if (inside && index >= 0) Activate(level, index);
            break;
        default: break;
    }
}

void MenuTracker::Loop() {
    while (end_ == End::None) {
        if (!StillValid()) {
            end_ = End::Cancelled;
            break;
        }
        MSG message;
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) {
            end_ = End::Cancelled;
            break;
        }
        if (got == 0) {
            // The thread is asked to quit: the menu goes, and the request
            // stays for the loop outside.
            PostQuitMessage(static_cast<int>(message.wParam));
            end_ = End::Cancelled;
            break;
        }
        // Every key message stops here, releases and characters included, so the window with the
        // focus sees none of the typing while the menu is up.
        if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
            if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
                Key(static_cast<UINT>(message.wParam));
            }
            continue;
        }
        if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP || message.message == WM_MOUSEMOVE ||
            message.message == WM_LBUTTONDBLCLK) {
            // The point in the MSG is in screen coordinates, as HitTest needs. The one in lParam
            // is relative to the window that got the message.
            Stylus(message.message, message.pt);
            continue;
        }
        // A press on a window's scroll bar made before the capture was
        // taken is the menu's too: outside it, it closes the menu. The
        // non-client messages carry the point in screen coordinates.
        if (message.message == WM_NCLBUTTONDOWN || message.message == WM_NCLBUTTONUP ||
            message.message == WM_NCMOUSEMOVE) {
            const UINT as = message.message == WM_NCLBUTTONDOWN ? WM_LBUTTONDOWN
                            : message.message == WM_NCLBUTTONUP ? WM_LBUTTONUP
                                                                : WM_MOUSEMOVE;
            Stylus(as, POINT{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)});
            continue;
        }
        // Painting, timers and the like go on as usual, for the popups and for the thread's other
        // windows.
        DispatchMessageW(&message);
    }
}

}  // namespace pal

using namespace pal;

// With TPM_RETURNCMD the result is the command, and 0 stands for both a cancel and a failure.
// Without it the result is TRUE once the menu was shown, even if nothing was chosen. `params` is
// ignored.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    (void)params;
    bool shown = false;
    const UINT chosen = MenuTracker::Run(menu, flags, {x, y}, owner, &shown);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    return shown ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
    (void)reserved;
    (void)rect;
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
