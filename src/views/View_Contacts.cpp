/*
 * Shows the contacts in an owner-data list control that holds only a row count, while the view
 * draws each row, with an optional strip of pictures beside it. A background pass applies the
 * category filter, matches any typed text again and posts the count to the window, where ShowCount
 * sizes the list; a separate pass decodes the pictures. Each typed character adds a search level
 * to the contacts' match words, and erasing takes one away, so a row number means the n-th contact
 * that passes the current length. Changes to the search text take the view lock, and walks over
 * the contacts take the list's own guard.
 */
#include "views/View_Contacts.h"

#include <algorithm>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/automation.h"
#include "platform/crt.h"
#include "platform/locale.h"
#include "platform/shell.h"
#include "utilities/AppMessages.h"
#include "utilities/CeKeyboardMap.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"
#include "views/ContactTalk.h"
#include "views/ItemIcons.h"
#include "views/ItemMenus.h"
#include "views/RowsText.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewItems.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"

namespace {

// The loader's results, posted to the view's own thread.
constexpr UINT WM_CONTACTS_COUNTED = WM_APP + 0x41;   // wParam the count, lParam 1 when the list has loaded
constexpr UINT WM_CONTACTS_PICTURES = WM_APP + 0x42;  // the loader's pictures are waiting
// Retries the queued keystrokes while the view lock is busy.
constexpr UINT_PTR TIMER_PENDING_KEYS = 41;
// In milliseconds. Setting a timer whose identifier is already running restarts it, so repeated
// failures do not pile up timers.
constexpr UINT kPendingRetryMs = 20;

constexpr UINT CMD_NEW_CONTACT = 14003;
constexpr UINT CMD_CLEAR_SEARCH = 14005;
constexpr int kMenuCategories = 5;
// Rows published for automation.
constexpr int kPublishedRows = 200;

CAppOptions& Options() { return *ViewServices().options; }

// Takes a pointer to a member so that one function serves all the scheme's colours; the fallback
// is used when no scheme is loaded.
COLORREF Colour(COptionColor CColorScheme::*member, COLORREF fallback) {
    const CColorScheme* colors = ViewServices().colors;
    return colors ? (colors->*member).GetCurrent() : fallback;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const ScopedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

// Gives a font that belongs to the cache or to the system, so callers select it out again but do
// not delete it. The size is held between 4 and 12: an option of 0 gives 4 and one of 40 gives 12.
HFONT RowFont(BOOL bold) {
    CFontCache* fonts = ViewServices().appFonts;
    const int size = static_cast<int>(std::clamp<DWORD>(Options().contacts.textSize.GetCurrent(), 4, 12));
    HFONT font = fonts ? fonts->GetFont(size, bold ? FONTSTYLE_BOLD : FONTSTYLE_REGULAR) : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// What one row shows, copied under the list's lock.
struct RowFacts {
    BOOL found = FALSE;
    CeString name;
    CeString label;
    CeString value;
    // The matched part of the name or the value: from `matchAt` for
    // `matchLength` characters; -1 none.
    int nameMatchAt = -1;
    // At most one of the two positions is set, because FactsOf stops at the first match. That is
    // why a single matchLength serves both.
    int valueMatchAt = -1;
    int matchLength = 0;
    // At most three icons. DrawRow only draws them and does not destroy them.
    HICON icons[3] = {};
    int iconCount = 0;
};

// Returns where the typed text lies in the displayed text, or -1 when there is none or nothing to
// compare. `shownLength` is written only on success, and it is measured on the matched part
// itself, not taken from the number of typed characters.
int MatchPosition(const WCHAR* display, const WCHAR* prepared, const WCHAR* typed, int length, int* shownLength) {
    if (!display || !*display || !prepared || !*prepared || length <= 0) return -1;
    WCHAR part[64];
    int position = -1;
    if (!CeKeyboardMap::GetMatchHighlight(display, prepared, part, 64, &position, typed, length)) return -1;
    *shownLength = static_cast<int>(wcslen(part));
    return position;
}

// Copies what a row needs while the caller holds the list's guard, so that drawing can go on
// without it. The match is looked for in the name, then in the second field, then in the extra
// fields, and the first hit ends the search.
RowFacts FactsOf(COutlookMobileContact& contact, const WCHAR* typed, int length, const CContactSearchFields& fields,
                 int iconSize) {
    RowFacts facts;
    facts.found = TRUE;
    facts.name = contact.fileAs;
    CEPROPID id = 0;
    const WCHAR* second = ContactSecondField(contact, &id);
    facts.value = second;
    facts.label = COutlookMobileContact::GetPropertyLabel(id);
    int firstSize = 0;
    facts.iconCount = GetCategoryIcons(contact, iconSize, facts.icons, 3, &firstSize);
    // With nothing typed there is nothing to mark, and the match positions keep their -1.
    if (length <= 0) return facts;
    // The caches were made by the search that let the contact through.
    if (contact.visibleWord & COutlookMobileContact::kPreparedName)
        facts.nameMatchAt = MatchPosition(contact.fileAs, contact.preparedName, typed, length, &facts.matchLength);
    if (facts.nameMatchAt >= 0) return facts;
    // The prepared text is valid only for the property it was made from. When the contact's second
    // field is another one by now, no mark is looked for in it.
    if (second && contact.secondFieldPropId == id)
        facts.valueMatchAt = MatchPosition(second, contact.preparedSecond, typed, length, &facts.matchLength);
    if (facts.valueMatchAt >= 0 || !fields.smartSearch) return facts;
    // An extra field that matched takes the place of the usual label and value, so the row shows
    // why the contact is in the result. Unused slots and slots with no prepared text are passed
    // over.
    for (int which = 0; which < 3; ++which) {
        if (fields.extra[which] == 0 || !contact.preparedExtra[which][0]) continue;
        const CeString text = contact.GetTextOrEmpty(fields.extra[which]);
        const int at = MatchPosition(text, contact.preparedExtra[which], typed, length, &facts.matchLength);
        if (at < 0) continue;
        const UINT label = ExtraFieldLabel(fields.extra[which]);
        facts.label = label ? ViewText(label) : u"";
        facts.value = text;
        facts.valueMatchAt = at;
        break;
    }
    return facts;
}

// Text with part of it in inverse colours.
void DrawLine(HDC dc, const WCHAR* text, RECT rect, COLORREF colour, COLORREF background, int matchAt,
              int matchLength) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // The whole line is drawn first in normal colours; the matched part is then drawn over it with
    // an opaque background.
    DrawTextW(dc, text, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
    const int length = static_cast<int>(wcslen(text));
    // A position at or past the end of the text leaves the plain line as it is.
    if (matchAt < 0 || matchAt >= length || matchLength <= 0) return;
    SIZE before{};
    // The width of the text before the match gives the left edge of the part: for a match at 2 in
    // "Adams" this is the width of "Ad".
    GetTextExtentPoint32W(dc, text, matchAt, &before);
    RECT part = rect;
    part.left += before.cx;
    // The match begins beyond the right edge, where the line was cut, so there is nothing to mark.
    if (part.left >= part.right) return;
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, colour);
    SetTextColor(dc, background);
    // The length is cut to what is left of the text: five characters with a match at 3 and a
    // length of 4 draw only two.
    DrawTextW(dc, text + matchAt, std::min(matchLength, length - matchAt), &part,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SetBkMode(dc, TRANSPARENT);
}

}  // namespace

// --- The list's subclass ---------------------------------------------------

BOOL CContactListWnd::Create(HWND parent, DWORD style, int id) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    handle = CreateWindowExW(0, WC_LISTVIEWW, u"ContactList", style, 0, 0, 10, 10, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!handle) return FALSE;
    // The object pointer is stored before the procedure is replaced, since Procedure finds its
    // object through it. Until `listProcedure` is set as well, Procedure passes messages to the
    // default handling.
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    return TRUE;
}

// Stands in front of the list control's own procedure. Returning 0 uses a key up; everything else
// goes on to the original procedure, so the control keeps its normal behaviour.
LRESULT CALLBACK CContactListWnd::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CContactListWnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->listProcedure) return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC own = self->listProcedure;
    switch (message) {
        case WM_GETDLGCODE:
            // Adds to the control's own answer, so that arrows, characters and the other keys
            // reach the list and are not taken for dialog navigation.
            return CallWindowProcW(own, window, message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTALLKEYS |
                   DLGC_WANTCHARS;
        case WM_CHAR:
            // Characters from the space upwards feed the search. Control characters go on to the
            // control; erasing is done in OnListKeyUp instead.
            if (static_cast<WCHAR>(wParam) >= u' ') {
                self->view.TypeCharacter(static_cast<WCHAR>(wParam));
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (self->view.OnListKeyDown(static_cast<UINT>(wParam))) return 0;
            break;
        case WM_KEYUP:
            if (self->view.OnListKeyUp(static_cast<UINT>(wParam))) return 0;
            break;
        case WM_NCDESTROY:
            // The last message a window receives: the original procedure is put back and the
            // handle cleared, so later calls find no list. `own` was read beforehand and still
            // serves for the final call.
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->handle = nullptr;
            return CallWindowProcW(own, window, message, wParam, lParam);
        default: break;
    }
    return CallWindowProcW(own, window, message, wParam, lParam);
}

// --- The view ----------------------------------------------------------------

CView_Contacts::CView_Contacts() : listWnd(*this) { InitDefaults(); }

CView_Contacts::~CView_Contacts() {
    // The loader reads the search and hands over pictures: it stops first.
    StopWorkers();
    strip.FreePictures();
    // Pictures the loader delivered but TakePictures did not collect still belong to the view and
    // are destroyed here.
    for (auto& entry : arrivedPictures)
        if (entry.images) ImageList_Destroy(entry.images);
}

void CView_Contacts::InitDefaults() {
    SetIdentity({VIEW_CONTACTS, VFOLDER_CONTACTS, VDATA_CONTACTS, IDI_VIEW_CONTACTS, IDS_VIEW_CONTACTS,
                 IDS_VIEW_CONTACTS_SHORT});
}

// Null while there is no session, so callers must test the result before they use it.
COutlookMobileContactList* CView_Contacts::ContactList() const {
    CPoomSession* session = ViewServices().session;
    return session ? session->GetContactList() : nullptr;
}

COptionYesNo* CView_Contacts::NoCategoriesOption() const { return &ViewServices().options->contacts.noCategories; }

int CView_Contacts::ShowSettings(HWND owner) { return ViewHost().ShowViewSettings(viewId, owner); }

// Only the category choice counts as a filter; typed search text does not.
int CView_Contacts::IsFiltered() { return NoCategories() || categoryFilter.GetCount() > 0 ? 1 : 0; }

void CView_Contacts::UpdateTitle() {
    if (searchLength > 0) {
        WCHAR title[96];
        swprintf(title, 96, u"%s: %s", ViewText(IDS_VIEW_CONTACTS_FIND), searchText);
        SetCaption(title);
    } else {
        SetCaption(ViewText(IDS_VIEW_CONTACTS));
    }
}

// Puts up the short bar, whose single added entry asks for the full menu. Without `force` it does
// nothing while the bar is clean, which lets keys and commands call it freely. The dirty flag is
// cleared only at the end, so a call that gave up early is tried again next time.
void CView_Contacts::UpdateMenuBar(int force) {
    if (!menuDirty && !force) return;
    if (manager == nullptr || GetHandle() == nullptr) return;
    CViewMenus fresh;
    if (!manager->CreateViewMenu(&fresh, FALSE, TRUE, TRUE)) return;
    // Holds the new menu until the menu bar takes it, so that it is destroyed if the bar cannot be
    // made.
    ScopedMenu owned(fresh.menuBar);
    AppendMenu(fresh.menuBar, MF_STRING, CMD_REBUILD_MENUS, ViewText(IDS_SOFTKEY_MENU));
    menus = fresh;
    ShowMenus(std::move(owned));
    // Back and Talk come to the view, press and release.
    OverrideMenuBarKeys(VK_ESCAPE, VK_F3, 0, 0, 0, SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
    menuDirty = 0;
}

// On success the menu bar owns the menu and the wrapper lets go of it. On failure the wrapper
// destroys it, and `menus` is emptied so that it keeps no handles to a destroyed menu.
void CView_Contacts::ShowMenus(ScopedMenu bar) {
    // The Contacts view keeps the input-panel button: people type to find.
    if (CreateMenuBar(nullptr, reinterpret_cast<UINT_PTR>(bar.Get()), TRUE, SHCMBF_HMENU))
        bar.Release();
    else
        menus = CViewMenus();
}

// Builds the menu at the moment it is asked for, from the current search, filter and contact. The
// dirty flag is set at the start so that the next UpdateMenuBar puts the short bar back.
void CView_Contacts::BuildFullMenu() {
    if (manager == nullptr) return;
    menuDirty = 1;
    const int noCategories = NoCategories() ? 1 : 0;
    CViewMenus fresh;
    if (!manager->CreateViewMenu(&fresh, IsFilterActive(noCategories), FALSE, FALSE)) return;
    ScopedMenu owned(fresh.menuBar);
    menus = fresh;
    HMENU popup = menus.popup;
    const CEOID selectedOid = TakeContact();
    auto insert = [&](UINT flags, UINT_PTR id, const WCHAR* text) {
        // With MF_BYCOMMAND the 0 is an identifier and not a position: an entry goes in just
        // before the item with that identifier, so entries added in turn keep their order.
        return InsertMenu(popup, 0, MF_BYCOMMAND | flags, id, text);
    };
    if (searchLength > 0) insert(MF_STRING, CMD_CLEAR_SEARCH, ViewText(IDS_MENU_CLEAR_SEARCH));
    insert(MF_STRING, CMD_NEW_CONTACT, ViewText(IDS_MENU_NEW_CONTACT));
    ScopedMenu ownedItems(CreatePopupMenu());
    HMENU items = ownedItems.Get();
    if (selectedOid != 0) {
        AppendMenu(items, MF_STRING, CMD_EDIT_ITEM, ViewText(IDS_MENU_EDIT));
        AppendMenu(items, MF_STRING, CMD_DELETE_ITEM, ViewText(IDS_MENU_DELETE_CONTACT));
        AddContactMenuItems(items, selectedOid);
    }
    // Gives the submenu at least one entry when no contact is chosen or nothing could be added.
    if (GetMenuItemCount(items) <= 0) AppendMenu(items, MF_STRING, CMD_MENU_PLACEHOLDER, u"<>");
    // The submenu is greyed when there is no contact. Once it is inserted the parent menu destroys
    // it, so the wrapper must release it; if the insertion fails, the wrapper still owns it.
    if (insert(MF_POPUP | (selectedOid != 0 ? 0 : MF_GRAYED), reinterpret_cast<UINT_PTR>(items),
               ViewText(IDS_MENU_MORE))) {
        ownedItems.Release();
        menus.itemPopup = items;
    }
    if (HMENU filter = menus.subPopup) {
        AppendCategoryFilterItems(filter, IDS_MENU_ALL_CATEGORIES, MENUFOLDER_CONTACTS, kMenuCategories);
        CheckCategoryFilterItems(filter, noCategories);
    }
    ShowMenus(std::move(owned));
    OverrideMenuBarKeys(VK_ESCAPE, VK_F3, 0, 0, 0, SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
}

// Creates the window, the strip and the list on the first call and reuses them afterwards. Every
// showing starts with an empty search and a fresh load, whose count comes back later as
// WM_CONTACTS_COUNTED.
BOOL CView_Contacts::Show(HWND parent) {
    shown = TRUE;
    if (GetHandle() == nullptr) {
        {
            CViewWorker::CLockGuard guard(GetWorker());
            categoryFilter.Parse(Options().contacts.categories.GetText());
        }
        Create(u"PV:Contacts", u"Contacts View", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, parent, nullptr, nullptr,
               nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (GetHandle() != nullptr) {
            strip.CreateStrip(GetHandle(), GetHandle());
            // LVS_OWNERDATA means the control stores a count and no items. LVS_SHAREIMAGELISTS
            // stops it from destroying the image list, which `rowImages` owns.
            listWnd.Create(GetHandle(),
                           WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                               LVS_SHAREIMAGELISTS | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER,
                           kListId);
            if (HWND list = listWnd.GetHandle()) {
                if (CFontCache* fonts = ViewServices().systemFonts)
                    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(9, FONTSTYLE_REGULAR)), 0);
                LVCOLUMNW column{};
                column.mask = LVCF_WIDTH;
                // Report view needs a column to show rows; this first width lasts only until
                // Layout sets the real one.
                column.cx = 150;
                SendMessage(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
                SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_NOHSCROLL | LVS_EX_ONECLICKACTIVATE);
            }
            SetRowHeight();
            PublishWindow();
            UpdateTimeFilter(0);
        }
    }
    if (GetHandle() == nullptr) return FALSE;
    UpdateMenuBar(1);
    // Done before the reload is asked for, so the loader finds no old text to match.
    ClearSearch();
    FitToParent(TRUE);
    const BOOL result = CView::Show(parent);
    if (HWND list = listWnd.GetHandle()) SetFocus(list);
    RequestReload();
    UpdateFilterStatus(NoCategories() ? 1 : 0);
    return result;
}

BOOL CView_Contacts::Hide() { return HideWithMenuBar(); }

// Measures the row font and sets a height of two text lines with a little space. It must run again
// when the text size changes, because `lineHeight` also decides the icon size in DrawRow.
void CView_Contacts::SetRowHeight() {
    HWND list = listWnd.GetHandle();
    if (!list) return;
    HDC dc = GetDC(list);
    HGDIOBJ previous = SelectObject(dc, RowFont(Options().contacts.textBold.IsOn()));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    lineHeight = std::max<int>(1, metrics.tmHeight);
    // The list takes its row height from its small image list: two lines.
    const int height = 2 * (lineHeight + ScaledY(2));
    rowImages.Reset(ImageList_Create(1, height, ILC_COLOR, 1, 0));
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rowImages.Get()));
    SendMessage(list, LVM_SETBKCOLOR, 0, Colour(&CColorScheme::listBkgd, RGB(255, 255, 255)));
}

// Places the strip at the left in landscape and on top otherwise, and gives the rest to the list.
// It runs again whenever the size, the row count or the strip's visibility changes.
void CView_Contacts::Layout() {
    if (GetHandle() == nullptr) return;
    RECT client{};
    GetClientRect(GetHandle(), &client);
    const CDeviceInfo* device = ViewServices().device;
    const BOOL landscape = device != nullptr && device->IsLandscape();
    const BOOL stripShown = strip.GetHandle() && IsWindowVisible(strip.GetHandle());
    RECT listRect = client;
    if (stripShown) {
        const int thickness = strip.GetThickness();
        strip.SetOrientation(landscape ? 1 : 0);
        if (landscape) {
            MoveWindow(strip.GetHandle(), 0, 0, thickness, client.bottom, TRUE);
            // The limit keeps the list's rectangle from turning inside out when the window is
            // narrower than the strip; the portrait branch does the same for the height.
            listRect.left = std::min<LONG>(client.right, thickness);
        } else {
            MoveWindow(strip.GetHandle(), 0, 0, client.right, thickness, TRUE);
            listRect.top = std::min<LONG>(client.bottom, thickness);
        }
        strip.LayoutTiles();
    }
    if (HWND list = listWnd.GetHandle()) {
        MoveWindow(list, listRect.left, listRect.top, listRect.right - listRect.left, listRect.bottom - listRect.top,
                   TRUE);
        // Asked after the move, because the number of rows on a page depends on the new height.
        const int perPage = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
        int width = listRect.right - listRect.left;
        // Leaves room for the scroll bar when the rows do not fit: 240 wide with a bar of 13 gives
        // a column of 227.
        if (rowCount > perPage) width -= GetSystemMetrics(SM_CXVSCROLL);
        SendMessage(list, LVM_SETCOLUMNWIDTH, 0, std::max(0, width));
    }
    filterStatus.Reposition();
}

// The strip shows only when the option is on and there is at least one picture. The layout is done
// again only when the visibility really changes.
void CView_Contacts::UpdateStripVisibility() {
    if (!strip.GetHandle()) return;
    const BOOL wanted = Options().contacts.pictureBar.IsOn() && strip.GetCount() > 0;
    if ((IsWindowVisible(strip.GetHandle()) != FALSE) != (wanted != FALSE)) {
        ShowWindow(strip.GetHandle(), wanted ? SW_SHOW : SW_HIDE);
        Layout();
    }
}

void CView_Contacts::OnSize(UINT, int, int) {
    Layout();
    SetHandled(0);
}

// --- Loading -----------------------------------------------------------------

int CView_Contacts::LoadDataInBackground() {
    // One worker does two kinds of pass, and this flag picks the kind. The exchange clears it, so
    // the pass after a picture run is an ordinary load again.
    if (loadPicturesNext.exchange(FALSE)) {
        RunPictures();
        return 1;
    }
    int count = 0;
    BOOL loaded = FALSE;
    {
        // The lock keeps the search text and the category filter steady while they are applied. It
        // ends before the messages are posted.
        CViewWorker::CLockGuard guard(GetWorker());
        COutlookMobileContactList* list = ContactList();
        if (list != nullptr) {
            CCategoryItemsVariable hidden;
            const CCategoryItemsBase* filter = nullptr;
            const int mode = ChooseCategoryFilter(NoCategories(), hidden, &filter);
            int notLoaded = 1;
            list->ApplyCategoryFilter(filter, mode, &notLoaded, FALSE, searchLength == 0, 0);
            // A reload empties the match words: the typed text finds its
            // contacts again.
            if (searchLength > 0) RematchAll(*list, searchText, searchLength, ReadContactSearchFields());
            // An index of -1 asks for no contact, only for the number that pass at the present
            // search length.
            list->GetVisibleAt(-1, TRUE, searchLength, &count);
            loaded = notLoaded == 0;
        }
    }
    // The exchange lets only one load queue the picture pass, and only once the list has loaded.
    // The flag is set before the request so that the worker finds it when it wakes.
    if (loaded && !picturesRequested.exchange(TRUE)) {
        loadPicturesNext.store(TRUE);
        RequestReload();
    }
    // Posted and not sent, so the loader does not wait for the window's thread.
    if (const HWND window = GetWorkerWindow()) PostMessage(window, WM_CONTACTS_COUNTED, count, loaded ? 1 : 0);
    return 1;
}

// Decodes the contacts' pictures one at a time, after the list itself can already be used.
// Finished pictures go into `arrivedPictures`, and one message at the end tells the window to
// collect them.
void CView_Contacts::RunPictures() {
    COutlookMobileContactList* list = ContactList();
    CPoomSession* session = ViewServices().session;
    if (list == nullptr || session == nullptr) return;
    // The OIDs under the list's lock; the pictures outside it and outside
    // the view lock, so neither typing nor a change waits for the decoding.
    std::vector<CEOID> oids;
    {
        const COutlookMobilePIMItemList::Guard guard(*list);
        for (auto* p = list->Head(); p; p = p->next.load(std::memory_order_relaxed))
            if (!p->IsDeleted()) oids.push_back(p->oid);
    }
    const int size = strip.GetPictureSize();
    BOOL stopped = FALSE;
    for (CEOID oid : oids) {
        // Hidden or stopping: the run ends early and a later load runs it
        // again (the pictures found so far are kept).
        if (!GetWorker().IsLoadTaken()) {
            stopped = TRUE;
            break;
        }
        // A temporary contact that carries only the identifier is enough to load a picture, so no
        // shared contact is touched while decoding.
        COutlookMobileContact contact;
        contact.oid = oid;
        if (HIMAGELIST images = contact.LoadPicture(session, size, size)) {
            // The lock is held for the hand-over alone. From here `arrivedPictures` owns the image
            // list.
            std::lock_guard<std::mutex> guard(picturesLock);
            arrivedPictures.push_back({oid, images});
        }
    }
    // After a stop the request flag is cleared, so the next completed load queues another picture
    // run.
    if (stopped)
        picturesRequested.store(FALSE);
    else
        picturesLoaded.store(TRUE, std::memory_order_release);
    if (const HWND window = GetWorkerWindow()) PostMessage(window, WM_CONTACTS_PICTURES, 0, 0);
}

void CView_Contacts::TakePictures() {
    std::vector<CContactPictureListWnd::Entry> arrived;
    {
        // Swapping empties the shared vector in one short step; the strip is then filled without
        // holding the lock against the loader.
        std::lock_guard<std::mutex> guard(picturesLock);
        arrived.swap(arrivedPictures);
    }
    for (const auto& entry : arrived) strip.SetPicture(entry.oid, entry.images);
    UpdateStripVisibility();
    if (strip.GetHandle()) InvalidateRect(strip.GetHandle(), nullptr, FALSE);
    // The published properties include the number of pictures, which may just have changed.
    PublishRows();
}

int CView_Contacts::SelectedIndex() const {
    HWND list = listWnd.GetHandle();
    if (!list) return -1;
    // The search starts before the first item, and the control answers -1 when nothing is
    // selected.
    return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Brings the control in line with a new number of rows. The selection is kept by position and not
// by contact, so after a change the same row number may show another person.
void CView_Contacts::ShowCount(int count) {
    HWND list = listWnd.GetHandle();
    if (!list) return;
    // Read before the count is reset, as setting it to 0 drops the selection.
    int selected = SelectedIndex();
    if (selected < 0) selected = 0;
    rowCount = count;
    SendMessage(list, LVM_SETITEMCOUNT, 0, 0);
    SendMessage(list, LVM_SETITEMCOUNT, count, 0);
    if (count > 0) {
        // With row 9 selected and only four rows left, the selection moves to row 3, the last one.
        selected = std::min(selected, count - 1);
        LVITEMW state{};
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(list, LVM_SETITEMSTATE, selected, reinterpret_cast<LPARAM>(&state));
        SendMessage(list, LVM_ENSUREVISIBLE, selected, FALSE);
    }
    const BOOL wasShown = IsWindowVisible(list);
    // The control is hidden when there are no rows, which uncovers the view's own window and the
    // message painted there.
    ShowWindow(list, count > 0 ? SW_SHOW : SW_HIDE);
    // A hidden list cannot keep the focus. It gets it back only if the view itself or no window
    // has it, so the strip does not lose it.
    if (count > 0 && !wasShown && (GetFocus() == GetHandle() || GetFocus() == nullptr)) SetFocus(list);
    // The new row count may bring or remove the scroll bar, which changes the column width.
    Layout();
    InvalidateRect(list, nullptr, FALSE);
    if (count == 0) InvalidateRect(GetHandle(), nullptr, FALSE);
    UpdateTitle();
    PublishRows();
}

// Only counts; the match words must already fit the current search length.
int CView_Contacts::CountMatching() {
    COutlookMobileContactList* list = ContactList();
    if (!list) return 0;
    int count = 0;
    list->GetVisibleAt(-1, TRUE, searchLength, &count);
    return count;
}

LRESULT CView_Contacts::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleViewMessage(message, wParam, lParam)) {
        SetHandled(1);
        return 0;
    }
    switch (message) {
        case WM_CONTACTS_COUNTED:
            ShowCount(static_cast<int>(wParam));
            // From now on TryAppend accepts characters. Those typed earlier are waiting in the
            // queue, and the timer brings them in.
            firstFilterDone = TRUE;
            break;
        case WM_CONTACTS_PICTURES: TakePictures(); break;
        case APPMSG_VIEW_RELOAD: Reload(); break;
        default: return 0;
    }
    SetHandled(1);
    return 0;
}

void CView_Contacts::OnContactsLoaded() { RequestReload(); }

void CView_Contacts::Reload() {
    UpdateTitle();
    RequestReload();
    if (HWND list = listWnd.GetHandle()) InvalidateRect(list, nullptr, FALSE);
    if (strip.GetHandle()) InvalidateRect(strip.GetHandle(), nullptr, FALSE);
    UpdateFilterStatus(NoCategories() ? 1 : 0);
}

void CView_Contacts::Refresh(int) {
    UpdateMenuBar(0);
    // The text options may have changed, so the row height is measured before Layout works out how
    // many rows fit.
    SetRowHeight();
    ClearSearch();
    Reload();
    strip.UpdateMetrics();
    UpdateStripVisibility();
    Layout();
}

void CView_Contacts::OnCategoryFilterChanged() {
    Options().contacts.categories.SetText(categoryFilter.GetJoinedText());
    // A new filter starts with an empty search; the typed text is not carried over to the new set
    // of contacts.
    ClearSearch();
    UpdateMenuBar(0);
    Reload();
}

// Updates a single contact in place instead of reloading the whole list: first its picture, then
// its filter state and match word, and last the row count. Other folders are ignored.
void CView_Contacts::OnPimFolderChanged(UINT folder, CEOID oid, UINT message) {
    if (folder != PIMFOLDER_CONTACTS) return;
    const BOOL deleted = message == PIMCHANGE_DELETED_LOCAL || message == PIMCHANGE_DELETED_REMOTE;
    if (deleted) {
        // A null image takes the contact out of the strip.
        strip.SetPicture(oid, nullptr);
    } else if (picturesRequested.load()) {
        COutlookMobileContact contact;
        contact.oid = oid;
        // The old picture goes first, so a contact that has lost its picture does not keep the
        // earlier one.
        strip.SetPicture(oid, nullptr);
        if (HIMAGELIST images =
                contact.LoadPicture(ViewServices().session, strip.GetPictureSize(), strip.GetPictureSize()))
            strip.SetPicture(oid, images);
    }
    UpdateStripVisibility();
    if (strip.GetHandle()) {
        InvalidateRect(strip.GetHandle(), nullptr, FALSE);
        UpdateWindow(strip.GetHandle());
    }
    COutlookMobileContactList* list = ContactList();
    if (list == nullptr) return;
    if (!deleted) {
        CCategoryItemsVariable hidden;
        const CCategoryItemsBase* filter = nullptr;
        const int mode = ChooseCategoryFilter(NoCategories(), hidden, &filter);
        // Passes the contact's identifier where the loader passes 0.
        list->ApplyCategoryFilter(filter, mode, nullptr, FALSE, FALSE, oid);
        // The changed contact is a new wrapper with no match word: it stays
        // in the search when it still matches.
        if (searchLength > 0) {
            const COutlookMobilePIMItemList::Guard guard(*list);
            if (auto* contact = static_cast<COutlookMobileContact*>(list->FindByOid(oid)))
                contact->groupWord = ContactMatchWord(*contact, searchText, searchLength, ReadContactSearchFields());
        }
    }
    // Counts again in every case, because a deletion or a change of category alters the number of
    // rows too.
    ShowCount(CountMatching());
}

// --- Searching ---------------------------------------------------------------

void CView_Contacts::TypeCharacter(WCHAR character) {
    if (character < u' ') return;
    // Keys that found the view busy come first, in order.
    if (!pendingChars.empty()) {
        // Joining the queue keeps the order: with A still waiting, a typed B must not reach the
        // search first.
        pendingChars.push_back(character);
        ApplyPendingCharacters();
        return;
    }
    if (!TryAppend(character)) {
        pendingChars.push_back(character);
        if (GetHandle()) SetTimer(GetHandle(), TIMER_PENDING_KEYS, kPendingRetryMs, nullptr);
    }
}

// Takes characters from the front for as long as the search accepts them. One is erased only after
// it was accepted, so a failed try loses nothing; the timer stops when the queue is empty.
void CView_Contacts::ApplyPendingCharacters() {
    while (!pendingChars.empty()) {
        if (!TryAppend(pendingChars.front())) {
            if (GetHandle()) SetTimer(GetHandle(), TIMER_PENDING_KEYS, kPendingRetryMs, nullptr);
            return;
        }
        pendingChars.erase(pendingChars.begin());
    }
    if (GetHandle()) KillTimer(GetHandle(), TIMER_PENDING_KEYS);
}

void CView_Contacts::OnTimer(UINT_PTR id) {
    if (id != TIMER_PENDING_KEYS) return;
    ApplyPendingCharacters();
    SetHandled(0);
}

// Returns FALSE only when the character should be tried again later: before the first count, or
// while the loader holds the view lock. TRUE means it is dealt with, even if it was dropped.
BOOL CView_Contacts::TryAppend(WCHAR character) {
    // A digit stays a digit; in digit mode a letter becomes the digit of its
    // key (and is dropped when no key carries it); otherwise it is
    // upper-cased.
    WCHAR typed = character;
    if (!(typed >= u'0' && typed <= u'9')) {
        CeKeyboardMap::Init();
        if (CeKeyboardMap::IsDigitMode()) {
            typed = CeKeyboardMap::LetterToDigit(typed);
            if (typed == 0) return TRUE;
        } else {
            // CharUpperW changes a terminated string in place, hence the small buffer.
            WCHAR upper[2] = {typed, 0};
            CharUpperW(upper);
            typed = upper[0];
        }
    }
    if (searchLength >= kMaxSearch) return TRUE;  // full: the character is refused
    COutlookMobileContactList* list = ContactList();
    if (list == nullptr) return TRUE;
    // Before the first count the key waits for the list, like a busy view.
    if (!firstFilterDone) return FALSE;
    // Only tries the lock, because the loader may hold it for a whole pass and typing must not
    // freeze the window. No return may be placed between here and the unlock.
    if (!GetWorker().TryLock()) return FALSE;
    searchText[searchLength] = typed;
    ++searchLength;
    searchText[searchLength] = 0;
    // The new length is also the number of the search level that is added to the contacts' match
    // words.
    const int count = ApplySearchLevel(*list, searchText, searchLength, ReadContactSearchFields());
    GetWorker().Unlock();
    // The first key is the search's, not a tip's: the tip's bit is set.
    CAppOptions& options = Options();
    options.app.userTips.SetCurrent(options.app.userTips.GetCurrent() | 2);
    ShowCount(count);
    if (HWND list = listWnd.GetHandle()) {
        LVITEMW state{};
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // ShowCount keeps the old position, but after a new character the selection goes to the
        // first match. The list allows a single selection, so setting this one clears the other.
        if (count > 0) {
            SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
            SendMessage(list, LVM_ENSUREVISIBLE, 0, FALSE);
        }
    }
    return TRUE;
}

// Shortens the text by one and removes the matching level. Contacts that matched the shorter text
// still carry its mark, so they come back without being matched again.
void CView_Contacts::RemoveSearchChar() {
    if (searchLength == 0) return;
    COutlookMobileContactList* list = ContactList();
    {
        CViewWorker::CLockGuard guard(GetWorker());
        --searchLength;
        searchText[searchLength] = 0;
    }
    const int count = list ? RemoveSearchLevel(*list, searchLength) : 0;
    ShowCount(count);
}

// Drops waiting characters as well as the text, so that keys typed before the clearing do not
// start a new search afterwards.
void CView_Contacts::ClearSearch() {
    pendingChars.clear();
    if (GetHandle()) KillTimer(GetHandle(), TIMER_PENDING_KEYS);
    // Noted before the length is reset; without earlier text there are no match words to clear and
    // the rows do not change.
    const BOOL hadText = searchLength > 0;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        searchLength = 0;
        searchText[0] = 0;
    }
    if (COutlookMobileContactList* list = ContactList(); list && hadText) {
        const COutlookMobilePIMItemList::Guard guard(*list);
        for (auto* p = list->Head(); p; p = p->next.load(std::memory_order_relaxed))
            static_cast<COutlookMobileContact*>(p)->groupWord = 0;
    }
    // Before the first count has arrived the list has nothing to show, and the loader's message
    // will set it.
    if (hadText && firstFilterDone) ShowCount(CountMatching());
    UpdateTitle();
}

// --- Keys --------------------------------------------------------------------

BOOL CView_Contacts::OnListKeyDown(UINT key) {
    UpdateMenuBar(0);
    const BOOL row = strip.GetOrientation() == 0;
    const BOOL stripShown = strip.GetHandle() && IsWindowVisible(strip.GetHandle());
    // The strip lies above the list or to its left, so it is reached with Up from the first row or
    // with Left. Up is used up, while Left still goes on to the control.
    if (stripShown && ((key == VK_LEFT && !row) || (key == VK_UP && row && SelectedIndex() <= 0))) {
        // Posted, so the focus moves after the control has finished with this key.
        PostMessage(GetHandle(), WM_COMMAND, MAKEWPARAM(kListId, kFocusStrip), 0);
        return key == VK_UP;
    }
    if (key == VK_RIGHT) {
        CycleSelected();
        return TRUE;
    }
    return FALSE;
}

BOOL CView_Contacts::OnListKeyUp(UINT key) {
    // Erases on release, so holding the key down removes one character and not a whole run.
    if (key == VK_BACK) {
        RemoveSearchChar();
        return TRUE;
    }
    // Enter leaves the bar alone; other keys bring the short bar back if the full menu was up.
    if (key != VK_RETURN) UpdateMenuBar(0);
    return FALSE;
}

// Moves the selected contact on to its next preferred entry and redraws only that row. The contact
// is reached and changed under the list's guard, and the redraw is asked for after the guard is
// released.
void CView_Contacts::CycleSelected() {
    COutlookMobileContactList* list = ContactList();
    const int index = SelectedIndex();
    if (list == nullptr || index < 0) return;
    {
        const COutlookMobilePIMItemList::Guard guard(*list);
        COutlookMobileContact* contact = list->GetVisibleAt(index, TRUE, searchLength, nullptr);
        // The store's report of this one save is skipped (only after it
        // succeeded, and only for this contact); the match word stays.
        if (contact) contact->CyclePreferred(TRUE, ViewServices().session);
    }
    SendMessage(listWnd.GetHandle(), LVM_REDRAWITEMS, index, index);
    PublishRows();
}

void CView_Contacts::OnKeyDown(UINT, LPARAM) {
    if (HWND list = listWnd.GetHandle()) SetFocus(list);
    SetHandled(0);
}

// Receives the two keys claimed by OverrideMenuBarKeys, once for the press and once for the
// release. Both acts happen on the release; the press is only marked as handled.
void CView_Contacts::OnHotKey(int, UINT modifiers, UINT virtualKey) {
    const BOOL release = (modifiers & MOD_KEYUP) != 0;
    if (virtualKey == VK_F3) {
        // Talk acts once, on its release.
        if (release) TalkSelected();
        SetHandled(0);
        return;
    }
    if (virtualKey != VK_ESCAPE) return;
    if (!release) {
        SetHandled(0);
        return;
    }
    // Back erases a character while the list has the focus and text is typed. With no text left,
    // or with the focus elsewhere, it leaves the view.
    const BOOL listFocused = GetFocus() == listWnd.GetHandle();
    if (listFocused && searchLength > 0) {
        RemoveSearchChar();
        SetHandled(0);
        return;
    }
    if (manager != nullptr) manager->GoBack(TRUE);
    SetHandled(0);
}

// The contact a command applies to: the strip's when the strip has the focus, otherwise the list's
// selected row. 0 means none.
CEOID CView_Contacts::TakeContact() {
    if (strip.GetHandle() && GetFocus() == strip.GetHandle()) return strip.GetSelectedOid();
    return GetSelectedOid();
}

CEOID CView_Contacts::GetSelectedOid() {
    COutlookMobileContactList* list = ContactList();
    const int index = SelectedIndex();
    if (list == nullptr || index < 0) return 0;
    // The row number is turned into an identifier under the guard, and only the identifier leaves
    // it, so no caller keeps a pointer to a contact that may go away.
    const COutlookMobilePIMItemList::Guard guard(*list);
    const COutlookMobileContact* contact = list->GetVisibleAt(index, TRUE, searchLength, nullptr);
    return contact ? contact->oid : 0;
}

// Copies the value, its property and the name under the guard, then releases it before the call or
// message starts. It returns FALSE when there is no contact or it is no longer in the list.
BOOL CView_Contacts::TalkSelected() {
    const CEOID oid = TakeContact();
    COutlookMobileContactList* list = ContactList();
    if (oid == 0 || list == nullptr) return FALSE;
    CEPROPID id = 0;
    CeString value;
    CeString name;
    {
        const COutlookMobilePIMItemList::Guard guard(*list);
        const auto* contact = static_cast<const COutlookMobileContact*>(list->FindByOid(oid));
        if (!contact) return FALSE;
        value = ContactSecondField(*contact, &id);
        name = contact->fileAs;
    }
    const CDeviceInfo* device = ViewServices().device;
    CDeviceInfo* writable = const_cast<CDeviceInfo*>(device);
    const BOOL hasPhone = writable != nullptr && writable->HasPhone();
    // No lock is held here: a card or a composer may stay open a while.
    return TalkToContact(GetHandle(), oid, id, value, name, Options().contacts.oneTouchDial.IsOn(), hasPhone);
}

void CView_Contacts::OpenContact(CEOID oid) {
    if (oid != 0) ShowContactCard(GetHandle(), oid);
}

void CView_Contacts::EditContact(CEOID oid) {
    if (oid == 0) return;
    // The platform's form saves through the store; its change message
    // brings the contact back into the list.
    CPoomSession session;
    if (!session.Logon(GetHandle())) return;
    CComRef<IItem> item;
    if (SUCCEEDED(session.GetItemFromOidEx(oid, 0, item.Out())) && item) item->Edit(GetHandle());
}

// --- Commands and notifications ------------------------------------------

void CView_Contacts::OnCommand(int id, HWND control, int code) {
    UpdateMenuBar(0);
    // The strip reports through WM_COMMAND under its own identifier, and the code tells an opened
    // contact from a wish to give the focus back.
    if (id == CContactPictureListWnd::kStripId) {
        if (code == CContactPictureListWnd::kOpenContact) OpenContact(strip.GetSelectedOid());
        if (code == CContactPictureListWnd::kFocusList)
            if (HWND list = listWnd.GetHandle(); list && IsWindowVisible(list)) SetFocus(list);
        SetHandled(0);
        return;
    }
    // These commands are posted by the view to itself, from the activation notice and from
    // OnListKeyDown, so that the control is finished before a card opens or the focus moves.
    if (id == kListId) {
        if (code == kOpenSelected) OpenContact(GetSelectedOid());
        if (code == kFocusStrip && strip.GetHandle() && IsWindowVisible(strip.GetHandle())) SetFocus(strip.GetHandle());
        SetHandled(0);
        return;
    }
    if (RunSharedCommand(id, control, code)) return;
    const UINT command = static_cast<UINT>(id);
    if (command == CMD_REBUILD_MENUS) {
        BuildFullMenu();
        OpenRightKeyMenu();
        SetHandled(0);
        return;
    }
    if (command == CMD_CLEAR_SEARCH) {
        ClearSearch();
        SetHandled(0);
        return;
    }
    if (command == CMD_NEW_CONTACT) {
        // The new contact is edited in the platform's form, and each step is tested because the
        // logon or the creation may fail. A failure at any step ends the command without a form.
        CPoomSession session;
        if (session.Logon(GetHandle())) {
            CComRef<IDispatch> created;
            if (SUCCEEDED(session.GetApplication()->CreateItem(olContactItem, created.Out())) && created) {
                CComRef<IItem> item;
                created->QueryInterface(IID_IItem, item.OutVoid());
                if (item) item->Edit(GetHandle());
            }
        }
        SetHandled(0);
        return;
    }
    if (command == CMD_EDIT_ITEM) {
        EditContact(TakeContact());
        SetHandled(0);
        return;
    }
    if (OnCategoryCommand(command, NoCategories(), TRUE)) {
        SetHandled(0);
        return;
    }
    if (command == CMD_DELETE_ITEM || (command >= CMD_EXTENSION_FIRST && command <= CMD_EXTENSION_LAST)) {
        // The shared item commands expect a row description, so one is filled in by hand. With no
        // contact nothing is run, yet the command counts as handled.
        CRowInfo row;
        row.index = SelectedIndex();
        row.kind = VNODE_CONTACT;
        row.oid = TakeContact();
        if (row.oid != 0) RunItemCommand(command, row, GetHandle(), Options().app.confirmOnDelete.IsOn());
        SetHandled(0);
    }
}

// Answers only the list control. The value given to SetHandled is the answer the control receives,
// so it differs from one notification to the next.
void CView_Contacts::OnNotify(NMHDR* header, HWND, UINT_PTR id, UINT code) {
    if (id != static_cast<UINT_PTR>(kListId) || header == nullptr) return;
    switch (code) {
        case LVN_GETDISPINFOW: {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
            // Every row reads the same: the view draws them itself.
            if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
                static const WCHAR kRowText[] =
                    u"                                                                                               .";
                wcsncpy(info->item.pszText, kRowText, static_cast<size_t>(info->item.cchTextMax - 1));
                info->item.pszText[info->item.cchTextMax - 1] = 0;
            }
            // -1 means no image: the image list is there only for the row height.
            if (info->item.mask & LVIF_IMAGE) info->item.iImage = -1;
            SetHandled(0);
            return;
        }
        case LVN_ODFINDITEMW: {
            // Type-to-find narrows the list instead; the list stays where it is.
            SetHandled(-1);
            return;
        }
        case LVN_ITEMACTIVATE:
            PostMessage(GetHandle(), WM_COMMAND, MAKEWPARAM(kListId, kOpenSelected), 0);
            SetHandled(0);
            return;
        case NM_CUSTOMDRAW: SetHandled(DrawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(header))); return;
        default: return;
    }
}

// Called several times for each paint. The first stage asks for a call per item, the item stage
// draws the whole row, and CDRF_SKIPDEFAULT then stops the control from drawing its own text over
// it.
LRESULT CView_Contacts::DrawRow(NMLVCUSTOMDRAW& draw) {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    HDC dc = draw.nmcd.hdc;
    HWND list = listWnd.GetHandle();
    const int item = static_cast<int>(draw.nmcd.dwItemSpec);
    RECT row = draw.nmcd.rc;
    RECT client{};
    GetClientRect(list, &client);
    // The row is widened to the client edge, so the background and the selection fill the full
    // width whatever the column measures.
    row.right = client.right;
    const COLORREF background = Colour(&CColorScheme::listBkgd, RGB(255, 255, 255));
    FillSolid(dc, row, background);
    const int margin = ScaledX(3);
    const BOOL selected =
        (draw.nmcd.uItemState & CDIS_SELECTED) != 0 || SendMessage(list, LVM_GETITEMSTATE, item, LVIS_SELECTED) != 0;
    if (selected) {
        // Two fills make the selection: the outer colour first, then the inner one a pixel smaller
        // on each side, which leaves a one-pixel frame.
        RECT box = row;
        box.left += margin / 2;
        box.right -= margin / 2;
        FillSolid(dc, box, Colour(&CColorScheme::listHighlightBox, RGB(0, 0, 128)));
        box.left += 1;
        box.top += 1;
        box.right -= 1;
        box.bottom -= 1;
        FillSolid(dc, box, Colour(&CColorScheme::listHighlightBkgd, RGB(200, 220, 255)));
    }
    // The last row has no line under it.
    if (item < rowCount - 1) {
        const RECT separator{row.left + margin, row.bottom - 1, row.right - margin, row.bottom};
        FillSolid(dc, separator, Colour(&CColorScheme::listSeparators, RGB(208, 208, 208)));
    }
    RowFacts facts;
    // A little smaller than the text line: a line height of 13 gives 11, and the size does not go
    // below 8.
    const int iconSize = std::max(8, lineHeight - 2);
    if (COutlookMobileContactList* contacts = ContactList()) {
        const CContactSearchFields fields = ReadContactSearchFields();
        // Held only while the facts are copied. The drawing below works on the copies, so it does
        // not keep other users of the list waiting.
        const COutlookMobilePIMItemList::Guard guard(*contacts);
        if (COutlookMobileContact* contact = contacts->GetVisibleAt(item, TRUE, searchLength, nullptr))
            facts = FactsOf(*contact, searchText, searchLength, fields, iconSize);
    }
    RECT text{row.left + margin, row.top + ScaledY(3), row.right - margin, row.bottom - ScaledY(3)};
    const int half = (text.bottom - text.top) / 2;
    RECT first{text.left, text.top, text.right, text.top + half};
    RECT second{text.left, text.top + half, text.right, text.bottom};
    const COLORREF nameColour = Colour(&CColorScheme::contactsName, RGB(0, 0, 0));
    const COLORREF infoColour = Colour(&CColorScheme::contactsInfo, RGB(64, 64, 64));
    // The object that was selected at first is kept and put back on both ways out; the later font
    // change does not touch it.
    const HGDIOBJ previous = SelectObject(dc, RowFont(TRUE));
    if (!facts.found) {
        SetTextColor(dc, nameColour);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, u"<?>", -1, &first, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        SelectObject(dc, previous);
        return CDRF_SKIPDEFAULT;
    }
    // Category icons at the right of the first line.
    int right = first.right;
    // Icons are placed from right to left. With the edge at 200, a size of 11 and a gap of 1, the
    // first is drawn at 189 and the second at 177.
    for (int i = 0; i < facts.iconCount; ++i) {
        right -= iconSize;
        DrawIconEx(dc, right, first.top + (half - iconSize) / 2, facts.icons[i], iconSize, iconSize, 0, nullptr,
                   DI_NORMAL);
        right -= ScaledX(1);
    }
    // The name ends before the leftmost icon, and the limit keeps its rectangle from becoming
    // negative when there is little room.
    first.right = std::max(first.left, right - ScaledX(2));
    DrawLine(dc, facts.name, first, nameColour, background, facts.nameMatchAt, facts.matchLength);
    SelectObject(dc, RowFont(FALSE));
    RECT labelRect = second;
    if (!facts.label.IsEmpty()) {
        CeString label = facts.label;
        label.Append(u" ");
        SIZE extent{};
        GetTextExtentPoint32W(dc, label, label.GetLength(), &extent);
        SetTextColor(dc, infoColour);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, label, -1, &labelRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        // The value starts where the label ends, at most at the right edge. With an empty label it
        // starts at the left of the line.
        labelRect.left = std::min(labelRect.right, labelRect.left + extent.cx);
    }
    DrawLine(dc, facts.value, labelRect, infoColour, background, facts.valueMatchAt, facts.matchLength);
    SelectObject(dc, previous);
    return CDRF_SKIPDEFAULT;
}

// Publishes what the window shows as window properties: the rows one per line, the number of
// pictures and the typed text. When there are no rows, the message for an empty list stands in for
// them, chosen as in OnPaint.
void CView_Contacts::PublishRows() {
    if (GetHandle() == nullptr) return;
    CeString text;
    const std::vector<std::u16string> rows = GetRowTexts(kPublishedRows);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text.Append(u"\n");
        text.Append(rows[i].c_str());
    }
    if (rows.empty()) text = ViewText(searchLength > 0 ? IDS_CONTACTS_NONE_MATCH : IDS_CONTACTS_NONE);
    SetWindowAutomationProperty(GetHandle(), kRowsProperty, text.c_str());
    WCHAR pictures[16];
    swprintf(pictures, 16, u"%d", strip.GetCount());
    SetWindowAutomationProperty(GetHandle(), u"pictures", pictures);
    SetWindowAutomationProperty(GetHandle(), u"search", searchText);
}

// Gives up to `max` rows as text, with the name, the label and the value separated by tabs. The
// limit is also the count last shown, so no more rows are given than the control has.
std::vector<std::u16string> CView_Contacts::GetRowTexts(int max) {
    std::vector<std::u16string> rows;
    COutlookMobileContactList* list = ContactList();
    if (list == nullptr) return rows;
    const COutlookMobilePIMItemList::Guard guard(*list);
    const int count = std::min(rowCount, max);
    int index = 0;
    // One walk: the rows are the visible contacts that pass the search, in order.
    const DWORD need = searchLength >= 1 && searchLength <= 32 ? 1u << (searchLength - 1) : 0;
    for (auto* p = list->Head(); p && index < count; p = p->next.load(std::memory_order_relaxed)) {
        if (p->IsDeleted()) continue;
        auto* contact = static_cast<COutlookMobileContact*>(p);
        if (!(contact->visibleWord & COutlookMobileContact::kVisible) || contact->groupWord < need) continue;
        CEPROPID id = 0;
        const WCHAR* second = ContactSecondField(*contact, &id);
        std::u16string line = contact->fileAs.c_str();
        line += u'\t';
        line += COutlookMobileContact::GetPropertyLabel(id).c_str();
        line += u'\t';
        line += second ? second : u"";
        rows.push_back(std::move(line));
        ++index;
    }
    return rows;
}

// --- Focus, painting, menus ------------------------------------------------

void CView_Contacts::OnKillFocus(HWND receiving) {
    // FALSE only when the focus went to the visible strip. OnSetFocus reads it to send the focus
    // back where it was.
    listHadFocus = !(strip.GetHandle() && receiving == strip.GetHandle() && IsWindowVisible(strip.GetHandle()));
}

// The view does not keep the focus for itself: it passes it to the strip or the list, whichever
// had it last, provided that window is visible.
void CView_Contacts::OnSetFocus(HWND) {
    const BOOL stripShown = strip.GetHandle() && IsWindowVisible(strip.GetHandle());
    HWND target = (!listHadFocus && stripShown) ? strip.GetHandle() : listWnd.GetHandle();
    if (target && IsWindowVisible(target)) SetFocus(target);
    if (HWND list = listWnd.GetHandle()) InvalidateRect(list, nullptr, FALSE);
    if (strip.GetHandle()) InvalidateRect(strip.GetHandle(), nullptr, FALSE);
    UpdateTitle();
}

// Says that the background is already erased, since OnPaint fills the whole area itself; erasing
// first would only flicker.
void CView_Contacts::OnEraseBkgnd(HDC) { SetHandled(1); }

// Nothing is painted ahead of time here, as the control draws its rows through DrawRow.
int CView_Contacts::PaintInBackground(CDCState*) { return 0; }

void CView_Contacts::OnPaint(CDCState& dc, const PAINTSTRUCT&) {
    // Seen only where the list is hidden: no contacts, or none matches.
    RECT client{};
    GetClientRect(GetHandle(), &client);
    if (strip.GetHandle() && IsWindowVisible(strip.GetHandle())) {
        const int thickness = strip.GetThickness();
        const CDeviceInfo* device = ViewServices().device;
        if (device != nullptr && device->IsLandscape())
            client.left = std::min<LONG>(client.right, thickness);
        else
            client.top = std::min<LONG>(client.bottom, thickness);
    }
    FillSolid(dc, client, Colour(&CColorScheme::listBkgd, RGB(255, 255, 255)));
    HWND list = listWnd.GetHandle();
    if (list && IsWindowVisible(list)) {
        SetHandled(0);
        return;
    }
    const WCHAR* text = ViewText(searchLength > 0 ? IDS_CONTACTS_NONE_MATCH : IDS_CONTACTS_NONE);
    if (!text || !*text) text = u"No Items.";
    CFontCache* fonts = ViewServices().systemFonts;
    const HGDIOBJ previous =
        SelectObject(dc, fonts ? fonts->GetFont(9, FONTSTYLE_REGULAR) : GetStockObject(SYSTEM_FONT));
    RECT area = client;
    area.left += ScaledX(7);
    area.right -= ScaledX(7);
    RECT measure = area;
    // DT_CALCRECT draws nothing and only measures the wrapped text, so that it can be centred: a
    // height of 40 in an area 200 high starts 80 below the top.
    DrawTextW(dc, text, -1, &measure, DT_WORDBREAK | DT_CENTER | DT_CALCRECT | DT_NOPREFIX);
    const int height = measure.bottom - measure.top;
    area.top = client.top + (client.bottom - client.top - height) / 2;
    area.bottom = area.top + height;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, text, -1, &area, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, previous);
    SetHandled(0);
}

void CView_Contacts::OnContextMenu(HWND, int screenX, int screenY, int, int, BOOL fromKeyboard) {
    const CDeviceInfo* device = ViewServices().device;
    const CEOID oid = TakeContact();
    SetHandled(0);
    // No menu without a contact, and none on a smartphone.
    if (oid == 0 || (device != nullptr && device->IsSmartphone())) return;
    if (fromKeyboard) {
        RECT rect{};
        // The message reads the wanted part of the item from `left` before it writes the rectangle
        // there.
        rect.left = LVIR_BOUNDS;
        HWND list = listWnd.GetHandle();
        // From the keyboard there is no stylus point, so the menu opens at the middle of the
        // selected row, or of the first row when none is selected. If the rectangle cannot be had,
        // the given point stays.
        if (list && SendMessage(list, LVM_GETITEMRECT, std::max(0, SelectedIndex()), reinterpret_cast<LPARAM>(&rect))) {
            POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            ClientToScreen(list, &centre);
            screenX = centre.x;
            screenY = centre.y;
        }
    }
    ScopedMenu menu(CreatePopupMenu());
    AppendMenu(menu.Get(), MF_STRING, CMD_EDIT_ITEM, ViewText(IDS_MENU_EDIT));
    AppendMenu(menu.Get(), MF_STRING, CMD_DELETE_ITEM, ViewText(IDS_MENU_DELETE_CONTACT));
    AddContactMenuItems(menu.Get(), oid);
    // TPM_RETURNCMD hands the choice back here instead of sending a command, so it applies to the
    // contact taken before the menu opened, even if the selection has changed since. 0 means the
    // menu was dismissed.
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu.Get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                           screenX, screenY, GetHandle(), nullptr));
    if (chosen == 0) return;
    if (chosen == CMD_EDIT_ITEM) {
        EditContact(oid);
        return;
    }
    CRowInfo row;
    row.index = SelectedIndex();
    row.kind = VNODE_CONTACT;
    row.oid = oid;
    RunItemCommand(chosen, row, GetHandle(), Options().app.confirmOnDelete.IsOn());
}
