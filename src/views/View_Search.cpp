/*
 * Searches appointments, tasks and contacts for a typed text and lists the hits under an edit. The
 * edit's own window procedure turns Enter and Down into posted messages; Enter leads to
 * StartSearch, which stores the checked text under the view lock and requests a load.
 * LoadDataInBackground copies that text, searches without the lock, then fills the found items and
 * the rows under it again. Hide and ClearSearch raise a generation number, so a load begun before
 * them drops its hits. The row text for automation is written where the rows change and published
 * by OnPaint.
 */
#include "views/View_Search.h"

#include <string>
#include <utility>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/automation.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "utilities/AppMessages.h"
#include "utilities/DCState.h"
#include "utilities/DeviceInfo.h"
#include "utilities/DrawingHelpers.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/ScreenScale.h"
#include "views/RowsText.h"
#include "views/SearchText.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewItems.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"

namespace {

const CAppOptions& Options() { return *ViewServices().options; }

// The edit: a visible child with a border, a tab stop and automatic
// horizontal scrolling.
constexpr DWORD kEditStyle = 0x50810080;
// What the edit's dialog code adds: the arrows, every key and the characters.
constexpr LRESULT kEditDialogCode = 0x85;
// Enter in the edit while a search runs waits this long for it to stop.
constexpr int kStopWaits = 10;
constexpr DWORD kStopWaitMs = 50;

int FontStyle(BOOL bold) { return bold ? FONTSTYLE_BOLD : FONTSTYLE_REGULAR; }

// Without a device object the answer is FALSE, so callers take the path for other devices.
BOOL OnPocketPC() { return ViewServices().device != nullptr && ViewServices().device->IsPocketPC(); }

int RowKindOf(int itemKind) {
    switch (itemKind) {
        case ITEMKIND_APPOINTMENT: return VNODE_APPOINTMENT;
        case ITEMKIND_TASK: return VNODE_TASK;
        case ITEMKIND_CONTACT: return VNODE_CONTACT;
        default: return VNODE_NONE;
    }
}

// The text with "%1" replaced by the number; a translation that lacks it (or
// carries other placeholders) is shown as it is, never formatted.
CeString WithNumber(const WCHAR* text, int number) {
    std::u16string out = text != nullptr ? text : u"";
    WCHAR digits[16];
    swprintf(digits, 16, u"%d", number);
    const size_t at = out.find(u"%1");
    if (at != std::u16string::npos) out.replace(at, 2, digits);
    return CeString(out.c_str());
}

}  // namespace

CView_Search::CView_Search() : results(this) { InitDefaults(); }

CView_Search::~CView_Search() {
    // The loader reads the rows and the found items, which go before the base.
    StopWorkers();
}

void CView_Search::InitDefaults() {
    SetIdentity({VIEW_SEARCH, VFOLDER_CONTACTS | VFOLDER_TASKS | VFOLDER_CALENDAR, VDATA_CALENDAR, IDI_VIEW_SEARCH,
                 IDS_VIEW_SEARCH, IDS_VIEW_SEARCH_SHORT});
    busy.store(FALSE);
    searched.store(FALSE);
}

// Builds on a default style, so nothing of the caller's old style survives. Both fonts share the
// option's size, and only textFont follows the bold option. The two highlights are zeroed after
// LoadListColors so that nothing it may put there lasts.
void CView_Search::BuildStyle(const CAppOptions& options, CItemListStyle& style) {
    style = CItemListStyle();
    style.taskDateLine = TRUE;
    style.resultMode = TRUE;
    style.maxLines = 2;
    const int textSize = static_cast<int>(options.search.textSize.GetCurrent());
    style.textFont = {textSize, FontStyle(options.search.textBold.IsOn())};
    style.plainFont = {textSize, FONTSTYLE_REGULAR};
    LoadListColors(style);
    style.dateHighlight = 0;
    style.headerHighlight = 0;
}

// Reduces a stored option to known kinds: foreign bits are dropped, and a value with no known bit,
// such as 0, means all kinds, so a search never runs over nothing.
DWORD CView_Search::KindsOf(DWORD items) { return (items & SEARCH_ALL) != 0 ? (items & SEARCH_ALL) : SEARCH_ALL; }

// The loader copies both limits together with the text at its start, so a search already running
// keeps the old ones.
void CView_Search::SetSearchLimits(int appointments, int tasks) {
    CViewWorker::CLockGuard guard(GetWorker());
    maxAppointments = appointments;
    maxTasks = tasks;
}

int CView_Search::ShowSettings(HWND owner) { return ViewHost().ShowViewSettings(viewId, owner); }

// A deleted item leaves the results; a changed one stays as it was found.
void CView_Search::OnPimFolderChanged(UINT, CEOID oid, UINT message) {
    if (message != PIMCHANGE_DELETED_LOCAL && message != PIMCHANGE_DELETED_REMOTE) return;
    // A hidden view has nothing to correct, since Hide has emptied the rows.
    if (GetHandle() == nullptr || !IsWindowVisible(GetHandle())) return;
    BOOL removed = FALSE;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        // The selection has to be remembered while the row still exists; the layout with
        // LAYOUT_RESTORE comes after the removal.
        results.GetList().RememberSelection(TRUE);
        removed = rows.RemoveByOid(oid);
        if (removed) {
            LayoutResultsLocked(LAYOUT_RESTORE);
            // The automation text is rewritten under the same lock as the rows, so the two agree.
            // The flag tells the next OnPaint to publish it.
            DescribeRows(rows, ViewText(IDS_SEARCH_NOTHING_FOUND), rowsText);
            rowsTextChanged.store(TRUE, std::memory_order_release);
        }
    }
    if (removed) Invalidate();
}

// Applies changed options to the rows already found: a fresh style is attached, then OnSize is
// called directly with the present client size to measure and lay out again. The search itself is
// not repeated.
void CView_Search::Refresh(int) {
    UpdateMenuBar(0);
    {
        CViewWorker::CLockGuard guard(GetWorker());
        CItemListStyle style;
        BuildStyle(Options(), style);
        results.GetList().Attach(&rows, &style);
    }
    RECT client{};
    if (GetHandle() != nullptr && GetClientRect(GetHandle(), &client)) OnSize(0, client.right, client.bottom);
    Reload();
}

// Starts no search, unlike RequestReload in StartSearch: it remembers the selection, sets the
// title and repaints what is there.
void CView_Search::Reload() {
    {
        CViewWorker::CLockGuard guard(GetWorker());
        results.GetList().RememberSelection(FALSE);
    }
    UpdateTitle();
    Invalidate();
}

// The view's own repaint is left to the message queue, while UpdateWindow paints the list before
// returning. The callers in this class have released the view lock by then, which keeps that
// immediate paint outside it.
void CView_Search::Invalidate() {
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
    if (results.GetHandle() != nullptr) {
        InvalidateRect(results.GetHandle(), nullptr, FALSE);
        UpdateWindow(results.GetHandle());
    }
}

void CView_Search::UpdateTitle() { SetCaption(ViewText(IDS_VIEW_SEARCH)); }

void CView_Search::UpdateMenuBar(int force) {
    // The menu is rebuilt only when marked dirty or forced. The mark is cleared on the last line
    // alone, so a build given up on the way is tried again at the next call.
    if (!menuDirty && !force) return;
    if (manager == nullptr || GetHandle() == nullptr) return;
    CViewMenus fresh;
    if (!manager->CreateViewMenu(&fresh, FALSE, TRUE, FALSE)) return;
    // Owns the new menu bar until ShowMenus takes it over.
    ScopedMenu owned(fresh.menuBar);
    if (HMENU popup = fresh.popup) {
        // The submenu is owned here until InsertMenu succeeds; if that fails, Release is not
        // reached and the guard still holds the menu.
        ScopedMenu options(CreatePopupMenu());
        AppendMenu(options.Get(), MF_STRING, CMD_SEARCH_ANYWHERE, ViewText(IDS_MATCH_ANYWHERE));
        AppendMenu(options.Get(), MF_STRING, CMD_SEARCH_AT_START, ViewText(IDS_MATCH_AT_START));
        AppendMenu(options.Get(), MF_SEPARATOR, 0, nullptr);
        AppendMenu(options.Get(), MF_STRING, CMD_SEARCH_APPOINTMENTS, ViewText(IDS_SEARCH_APPOINTMENTS));
        AppendMenu(options.Get(), MF_STRING, CMD_SEARCH_TASKS, ViewText(IDS_SEARCH_TASKS));
        AppendMenu(options.Get(), MF_STRING, CMD_SEARCH_CONTACTS, ViewText(IDS_SEARCH_CONTACTS));
        AppendMenu(options.Get(), MF_STRING, CMD_SEARCH_ALL, ViewText(IDS_SEARCH_ALL_ITEMS));
        // At the top of the popup, in this order.
        InsertMenu(popup, 0, MF_BYPOSITION | MF_STRING, CMD_SEARCH_START, ViewText(IDS_MENU_SEARCH));
        InsertMenu(popup, 1, MF_BYPOSITION | MF_STRING, CMD_SEARCH_CLEAR, ViewText(IDS_SEARCH_MENU_CLEAR));
        // The popup belongs to the menu it went into.
        if (InsertMenu(popup, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(options.Get()),
                       ViewText(IDS_OPT_MATCH)))
            options.Release();
    }
    menus = fresh;
    ShowMenus(std::move(owned), TRUE);
    menuDirty = 0;
}

void CView_Search::OnInitMenuPopup(HMENU menu, int, BOOL) {
    CAppOptions& options = *ViewServices().options;
    CheckMenuRadioItem(menu, CMD_SEARCH_ANYWHERE, CMD_SEARCH_AT_START,
                       options.search.type.GetCurrent() == 1 ? CMD_SEARCH_AT_START : CMD_SEARCH_ANYWHERE, MF_BYCOMMAND);
    // The cleaned value is written back when it differs, so the option and the mark agree from
    // here on.
    const DWORD kinds = KindsOf(options.search.items.GetCurrent());
    if (kinds != options.search.items.GetCurrent()) options.search.items.SetCurrent(kinds);
    // The radio group can show one mark only. For a mix of kinds short of all, the first match
    // wins: appointments and contacts together mark appointments, tasks and contacts mark tasks.
    UINT mark = CMD_SEARCH_ALL;
    if (kinds != SEARCH_ALL) {
        if (kinds & SEARCH_APPOINTMENTS)
            mark = CMD_SEARCH_APPOINTMENTS;
        else if (kinds & SEARCH_TASKS)
            mark = CMD_SEARCH_TASKS;
        else
            mark = CMD_SEARCH_CONTACTS;
    }
    CheckMenuRadioItem(menu, CMD_SEARCH_APPOINTMENTS, CMD_SEARCH_ALL, mark, MF_BYCOMMAND);
    SetHandled(0);
}

// The window and its children are created on the first call and reused by later ones. Both
// children start at a token 10 by 10 size and get their real places in OnSize. If the edit can't
// be created the view still shows, which is why other methods test it for null.
BOOL CView_Search::Show(HWND parent) {
    shown = TRUE;
    busy.store(FALSE);
    if (GetHandle() == nullptr) {
        if (!Create(u"PV:Search", u"Search View", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, parent, nullptr, nullptr,
                    nullptr, nullptr))
            return FALSE;
        PublishWindow();
        results.Create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetHandle(), IDC_CALENDAR_LIST);
        edit = CreateWindowExW(0, u"CAPEDIT", u"", kEditStyle, 0, 0, 10, 10, GetHandle(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SEARCH_EDIT)), ViewServices().instance,
                               nullptr);
        {
            CViewWorker::CLockGuard guard(GetWorker());
            results.GetList().SetEmptyText(ViewText(IDS_SEARCH_TYPE_TEXT));
            CItemListStyle style;
            BuildStyle(Options(), style);
            results.GetList().Attach(&rows, &style);
        }
        if (edit != nullptr) {
            // The first value is the mask and the second the new bits, so the edit's other
            // extended styles stay as they are.
            SendMessageW(edit, EM_SETEXTENDEDSTYLE, ES_EX_CLEARONBACKPRESSHOLD, ES_EX_CLEARONBACKPRESSHOLD);
            if (!OnPocketPC()) {
                const CAppOptions::InputModeSettings mode = Options().GetInputModeSettings();
                SendMessageW(edit, EM_SETINPUTMODE, 0, static_cast<LPARAM>(mode.inputMode));
            }
            // The view pointer is stored before the procedure is replaced, because EditProc finds
            // the view through it. A message arriving before editProc is assigned goes to
            // DefWindowProcW.
            SetWindowLongPtrW(edit, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
            editProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CView_Search::EditProc)));
        }
    }
    searched.store(FALSE);
    UpdateMenuBar(1);
    FitToParent(TRUE);
    const BOOL result = CView::Show(parent);
    {
        // The rows are laid out only after FitToParent and the base's Show, when the list window
        // has its place.
        CViewWorker::CLockGuard guard(GetWorker());
        LayoutResultsLocked(0);
    }
    Invalidate();
    return result;
}

BOOL CView_Search::Hide() {
    const BOOL hidden = HideWithMenuBar();
    if (OnPocketPC() && GetHandle() != nullptr) SHSipPreference(GetHandle(), SIP_FORCEDOWN);
    {
        // Under the lock with the text, which a search takes with the
        // generation: one still running drops what it finds, and one about
        // to begin finds nothing to search for.
        CViewWorker::CLockGuard guard(GetWorker());
        generation.fetch_add(1, std::memory_order_acq_rel);
        searchText = CeString();
        EmptyResultsLocked(IDS_SEARCH_TYPE_TEXT);
    }
    // The edit is cleared after the lock is released, since SetWindowTextW sends messages to the
    // control before it returns.
    if (edit != nullptr) SetWindowTextW(edit, u"");
    SetDataReady(FALSE);
    return hidden;
}

// A parent gets WM_DESTROY while its children still exist, so the edit gets its own procedure back
// here and its last messages no longer pass through this view.
void CView_Search::OnDestroy() {
    if (edit != nullptr && editProc != nullptr) {
        SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
        editProc = nullptr;
    }
    SetHandled(0);
}

// Call with the view lock held, from the UI thread or the loader. The rows are given plain
// pointers to items held in found, so the rows are cleared first and found after them. The same
// text serves the empty list and the automation property.
void CView_Search::EmptyResultsLocked(UINT emptyTextId) {
    results.GetList().SetEmptyText(ViewText(emptyTextId));
    rows.Clear();
    CItemListStyle style;
    BuildStyle(Options(), style);
    results.GetList().Attach(&rows, &style);
    found.clear();
    LayoutResultsLocked(0);
    DescribeRows(rows, ViewText(emptyTextId), rowsText);
    rowsTextChanged.store(TRUE, std::memory_order_release);
}

// Call with the view lock held. Before the list window exists there is nothing to lay out, and the
// call does nothing.
void CView_Search::LayoutResultsLocked(int mode) {
    if (results.GetHandle() != nullptr) results.LayoutWhole(mode);
}

// The gradient needs no shared state and is drawn before the lock is tried. The separator's place
// is written by OnSize, so it is copied under the lock; if the lock is busy the painter does not
// wait and this pass ends without the line.
int CView_Search::PaintInBackground(CDCState* dc) {
    if (dc == nullptr || GetWorkerWindow() == nullptr) return 1;
    const CColorScheme& colors = *ViewServices().colors;
    RECT client{};
    GetClientRect(GetWorkerWindow(), &client);
    FillGradient(dc->GetDC(), &client, colors.optTitleBar1.GetCurrent(), colors.optTitleBar2.GetCurrent());
    RECT line{};
    {
        CViewWorker::CTryLockGuard guard(GetWorker());
        if (!guard.owns()) return 1;
        line = separator;
    }
    FillRect(dc->GetDC(), &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return 1;
}

// Works in three steps: under the lock it copies the input and empties the list, without the lock
// it searches, and under the lock again it shows the hits. The UI thread can therefore take the
// lock while the store is being read, to clear, hide or stop.
int CView_Search::LoadDataInBackground() {
    const HWND window = GetWorkerWindow();
    CeString text;
    unsigned began = 0;
    int appointmentLimit = 0;
    int taskLimit = 0;
    {
        // What was shown goes at once: nothing can reach it while it goes.
        CViewWorker::CLockGuard guard(GetWorker());
        text = searchText;
        // Read under the same lock as the text, so the number belongs to exactly this text.
        began = generation.load(std::memory_order_acquire);
        appointmentLimit = maxAppointments;
        taskLimit = maxTasks;
        // Leaves before anything is emptied. This keeps the rows on screen when Enter has stopped
        // a search and cleared the text.
        if (text.IsEmpty()) return 1;
        SetDataReady(FALSE);
        EmptyResultsLocked(IDS_SEARCH_TYPE_TEXT);
    }
    if (window != nullptr) {
        // Posted because the wait cursor is changed by the view's message handler; the matching 0
        // is posted at the end, whether or not anything was found.
        PostMessage(window, APPMSG_VIEW_BUSY, 1, 0);
        InvalidateRect(results.GetHandle(), nullptr, FALSE);
    }

    CPimSearchResult result;
    BOOL searchedStore = FALSE;
    {
        CPoomSession session;
        if (session.Logon(nullptr)) {
            CPimTextSearch search(text.c_str(), Options().search.type.GetCurrent() == 1,
                                  KindsOf(Options().search.items.GetCurrent()));
            search.SetLimits(appointmentLimit, taskLimit);
            // The search asks this function whether the load is still wanted. ClearTaken makes it
            // answer FALSE, which is how a running search is stopped.
            searchedStore = search.Run(
                session, [this] { return GetWorker().IsLoadTaken(); }, result);
        } else {
            // Without a logon searchedStore stays FALSE, so the list remains empty with the prompt
            // to type a text, not the "nothing found" text.
            MessageBeep(MB_ICONEXCLAMATION);
        }
    }

    {
        CViewWorker::CLockGuard guard(GetWorker());
        // Hidden or cleared meanwhile: what was found is not shown.
        if (searchedStore && generation.load(std::memory_order_acquire) == began) {
            found = std::move(result.found);
            rows.Clear();
            // Each row gets a pointer into found, which is why found is filled first and must not
            // be changed while these rows stand.
            for (const CPimFoundItem& item : found) rows.Append(RowKindOf(item.kind), item.item.get(), DATE_NONE);
            results.GetList().SetEmptyText(ViewText(IDS_SEARCH_NOTHING_FOUND));
            CItemListStyle style;
            BuildStyle(Options(), style);
            results.GetList().Attach(&rows, &style);
            LayoutResultsLocked(0);
            DescribeRows(rows, ViewText(IDS_SEARCH_NOTHING_FOUND), rowsText);
            rowsTextChanged.store(TRUE, std::memory_order_release);
            // The notice is only posted, as a message box must not open under the lock. A stopped
            // search gives none. When both kinds were cut, with limits of 100 appointments and 50
            // tasks say, the number reported is 100.
            if (window != nullptr && !result.stopped && (result.appointmentsCut || result.tasksCut))
                PostMessage(window, SEARCHMSG_CUT_SHORT,
                            static_cast<WPARAM>(result.appointmentsCut ? appointmentLimit : taskLimit), 0);
        }
        SetDataReady(TRUE);
    }
    if (window != nullptr) {
        PostMessage(window, APPMSG_VIEW_BUSY, 0, 0);
        InvalidateRect(window, nullptr, FALSE);
        InvalidateRect(results.GetHandle(), nullptr, FALSE);
    }
    return 1;
}

// The edit keeps the trimmed text, while the upper-case form goes to the loader. A check result
// other than Ready or TooShort starts nothing and shows no message.
void CView_Search::StartSearch() {
    if (edit == nullptr) return;
    busy.store(TRUE);
    WCHAR typed[kMaxSearchText + 2] = {};
    // The count passed includes the terminator, so at most kMaxSearchText characters are read.
    GetWindowTextW(edit, typed, kMaxSearchText + 1);
    CeString trimmed;
    CeString upper;
    const SearchTextCheck check = CheckSearchText(typed, trimmed, upper);
    if (!trimmed.IsEmpty()) {
        SetWindowTextW(edit, trimmed.c_str());
        const int end = trimmed.GetLength();
        // Equal start and end select nothing and put the caret behind the last character, ready
        // for more typing.
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
    }
    if (check == SearchTextCheck::Ready) {
        {
            CViewWorker::CLockGuard guard(GetWorker());
            searchText = upper;
        }
        searched.store(TRUE);
        // A search under way stops (its taken flag goes) and this one follows.
        RequestReload();
    } else if (check == SearchTextCheck::TooShort) {
        searched.store(FALSE);
        {
            CViewWorker::CLockGuard guard(GetWorker());
            results.GetList().SetEmptyText(ViewText(IDS_SEARCH_TYPE_TEXT));
        }
        MessageBox(GetHandle(), ViewText(IDS_SEARCH_TOO_SHORT), ViewServices().productName, MB_OK | MB_ICONINFORMATION);
    }
    busy.store(FALSE);
}

// The running search is told to stop first, but it may already be past its last check. Raising the
// generation under the lock covers that case, since its hits are then refused.
void CView_Search::ClearSearch() {
    GetWorker().ClearTaken();
    if (edit != nullptr) {
        SetWindowTextW(edit, u"");
        SetFocus(edit);
    }
    searched.store(FALSE);
    {
        CViewWorker::CLockGuard guard(GetWorker());
        generation.fetch_add(1, std::memory_order_acq_rel);
        searchText = CeString();
        EmptyResultsLocked(IDS_SEARCH_TYPE_TEXT);
    }
    Invalidate();
}

void CView_Search::OnCommand(int id, HWND control, int code) {
    UpdateMenuBar(0);
    // Commands common to the views are tried first; only what they leave reaches the switch.
    if (RunSharedCommand(id, control, code)) return;
    CAppOptions& options = *ViewServices().options;
    switch (static_cast<UINT>(id)) {
        case CMD_SEARCH_START: StartSearch(); break;
        case CMD_SEARCH_CLEAR: ClearSearch(); break;
        // The match and kind commands only store the option. The loader reads it when a search
        // runs, so rows already shown stay as they are until the next one.
        case CMD_SEARCH_ANYWHERE: options.search.type.SetCurrent(0); break;
        case CMD_SEARCH_AT_START: options.search.type.SetCurrent(1); break;
        case CMD_SEARCH_APPOINTMENTS: options.search.items.SetCurrent(SEARCH_APPOINTMENTS); break;
        case CMD_SEARCH_TASKS: options.search.items.SetCurrent(SEARCH_TASKS); break;
        case CMD_SEARCH_CONTACTS: options.search.items.SetCurrent(SEARCH_CONTACTS); break;
        case CMD_SEARCH_ALL: options.search.items.SetCurrent(SEARCH_ALL); break;
        default: return;
    }
    SetHandled(0);
}

LRESULT CView_Search::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleViewMessage(message, wParam, lParam)) {
        SetHandled(1);
        return 0;
    }
    switch (message) {
        case SEARCHMSG_FOCUS_EDIT:
            if (edit != nullptr) SetFocus(edit);
            break;
        case SEARCHMSG_FOCUS_RESULTS:
            if (results.GetHandle() != nullptr) {
                {
                    CViewWorker::CLockGuard guard(GetWorker());
                    // The selection is changed under the lock, but the focus is moved after it is
                    // released, because SetFocus sends messages before it returns.
                    results.GetList().SelectFirst();
                }
                SetFocus(results.GetHandle());
                InvalidateRect(results.GetHandle(), nullptr, FALSE);
            }
            break;
        // Enter has two meanings: with no load running it posts the search command, otherwise it
        // stops the load.
        case SEARCHMSG_ENTER:
            if (!GetWorker().IsLoading()) {
                PostMessage(GetHandle(), WM_COMMAND, CMD_SEARCH_START, 0);
                break;
            }
            // Enter during a search stops it; the rows found so far stay.
            GetWorker().ClearTaken();
            {
                // With the text empty, a load that starts over returns at once. The generation
                // stays as it was, unlike in ClearSearch, so the stopped search may still show its
                // hits.
                CViewWorker::CLockGuard guard(GetWorker());
                searchText = CeString();
            }
            // Waits at most 10 times 50 ms, half a second, and less if the load ends sooner. The
            // lock is free meanwhile, as the loader needs it to finish.
            for (int i = 0; i < kStopWaits && GetWorker().IsLoading(); ++i) Sleep(kStopWaitMs);
            break;
        case SEARCHMSG_CUT_SHORT: {
            const CeString text = WithNumber(ViewText(IDS_SEARCH_CUT_SHORT), static_cast<int>(wParam));
            MessageBox(GetHandle(), text.c_str(), ViewServices().productName, MB_OK | MB_ICONINFORMATION);
            break;
        }
        case APPMSG_VIEW_BUSY: ShowWaitCursor(wParam != 0); break;
        case APPMSG_VIEW_RELOAD: Reload(); break;
        default: return 0;
    }
    SetHandled(1);
    return 0;
}

// The flag makes repeated messages harmless: the cursor is touched only when the state changes.
void CView_Search::ShowWaitCursor(BOOL on) {
    if (on && !waitCursor) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        waitCursor = TRUE;
    } else if (!on && waitCursor) {
        SetCursor(nullptr);
        waitCursor = FALSE;
    }
}

// Stacks the edit, the separator line and the result list. The edit's height comes from the bold
// font it will use, or is ScaledY(20) if the font or the screen DC is missing.
void CView_Search::OnSize(UINT, int width, int height) {
    const CViewServices& services = ViewServices();
    HFONT bold = services.systemFonts != nullptr ? services.systemFonts->GetFont(9, FONTSTYLE_BOLD) : nullptr;
    int editHeight = ScaledY(20);
    {
        ScopedWindowDc screen(GetHandle());
        CDCState dc(screen.Get());
        if (dc.IsAttached() && bold != nullptr) editHeight = dc.GetPaddedLineHeight(ScaledY(3), bold);
    }
    const int marginX = ScaledX(2);
    const int marginY = ScaledY(2);
    // The width follows the screen, not the window: 240 pixels with margins of 2 give 236.
    const int editWidth = GetSystemMetrics(SM_CXSCREEN) - 2 * marginX;
    if (edit != nullptr) {
        if (bold != nullptr) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(bold), FALSE);
        MoveWindow(edit, marginX, marginY, editWidth, editHeight, TRUE);
    }
    // With margins of 2 and an edit 20 high the line starts at 24; if it is 1 thick, the list
    // starts at 25.
    const int lineTop = marginY + editHeight + marginY;
    {
        CViewWorker::CLockGuard guard(GetWorker());
        separator = RECT{0, lineTop, width, lineTop + ScaledY(1)};
    }
    if (results.GetHandle() != nullptr) {
        const int top = lineTop + ScaledY(1);
        // A window lower than the list's top gives the list height 0, never a negative one. The
        // lock is taken only afterwards, since MoveWindow sends messages before it returns.
        MoveWindow(results.GetHandle(), 0, top, width, height > top ? height - top : 0, TRUE);
        CViewWorker::CLockGuard guard(GetWorker());
        LayoutResultsLocked(0);
    }
    Invalidate();
    SetHandled(0);
}

void CView_Search::OnHotKey(int id, UINT modifiers, UINT virtualKey) {
    // Back deletes in the edit; it never leaves the Search view.
    if (virtualKey == VK_ESCAPE && edit != nullptr && GetFocus() == edit)
        SHSendBackToFocusWindow(WM_HOTKEY, static_cast<WPARAM>(id), MAKELPARAM(modifiers, virtualKey));
    SetHandled(0);
}

// Keys of the results window, which hands them on to the view.
void CView_Search::OnKeyDown(UINT virtualKey, LPARAM) {
    const HWND main = manager != nullptr ? manager->GetMainWindow() : nullptr;
    if (virtualKey == VK_F9 || virtualKey == VK_TPOUND) {
        if (main != nullptr) PostMessage(main, WM_COMMAND, CMD_SETTINGS, 0);
        SetHandled(0);
        return;
    }
    switch (virtualKey) {
        case VK_RETURN: OpenRow(results.GetSelectedRowInfo()); break;
        case VK_UP: {
            BOOL first = FALSE;
            {
                CViewWorker::CLockGuard guard(GetWorker());
                CItemListCtrl& list = results.GetList();
                // An index of 0 or less covers both the first row and no selection. In these
                // cases, or before any layout, Up leaves the list and sends the focus back to the
                // edit.
                first = !list.IsLaidOut() || list.GetSelectedIndex() <= 0;
                if (!first) list.SelectPrevious();
            }
            if (first) PostMessage(GetHandle(), SEARCHMSG_FOCUS_EDIT, 0, 0);
            break;
        }
        case VK_DOWN: {
            CViewWorker::CLockGuard guard(GetWorker());
            results.GetList().SelectNext();
            break;
        }
        // Other keys leave without a repaint and without touching the handled mark.
        default: return;
    }
    if (results.GetHandle() != nullptr) InvalidateRect(results.GetHandle(), nullptr, FALSE);
    SetHandled(0);
}

// Acts on a copied row description, so the list may change while the preview or card is opened.
// Rows without an object id, and kinds other than the three, open nothing.
void CView_Search::OpenRow(const CRowInfo& row) {
    if (!row.IsValid() || row.oid == 0) return;
    switch (row.kind) {
        case VNODE_APPOINTMENT:
            ViewHost().ShowPreview(GetHandle(), row.oid, ITEMKIND_APPOINTMENT, row.start, DATE_NONE);
            break;
        case VNODE_TASK: ViewHost().ShowPreview(GetHandle(), row.oid, ITEMKIND_TASK, row.start, DATE_NONE); break;
        case VNODE_CONTACT: ShowContactCard(GetHandle(), row.oid); break;
        default: break;
    }
}

// Takes the lock itself, so the caller must not rely on the answer later: a load may empty the
// rows right after. The handler of SEARCHMSG_FOCUS_RESULTS selects anew under its own lock.
BOOL CView_Search::ResultsHaveRows() {
    CViewWorker::CLockGuard guard(GetWorker());
    return rows.GetCount() > 0;
}

// The view window passes the focus on to the edit, so typing can start as soon as the view is
// activated.
void CView_Search::OnSetFocus(HWND) {
    UpdateTitle();
    if (edit != nullptr) SetFocus(edit);
    if (results.GetHandle() != nullptr) {
        InvalidateRect(results.GetHandle(), nullptr, FALSE);
        UpdateWindow(results.GetHandle());
    }
    SetHandled(0);
}

void CView_Search::OnPaint(CDCState& dc, const PAINTSTRUCT& paint) {
    // The flag is cleared before the text is read. A change made after that sets it again, so a
    // later paint publishes the newer text and none is lost.
    if (rowsTextChanged.exchange(FALSE, std::memory_order_acq_rel) && GetHandle() != nullptr) {
        CViewWorker::CLockGuard guard(GetWorker());
        SetWindowAutomationProperty(GetHandle(), kRowsProperty, rowsText.c_str());
    }
    CView::OnPaint(dc, paint);
}

// Runs in front of the edit's original procedure and passes on whatever it does not consume. The
// results are reached by posted messages, so the key message is finished before the focus moves or
// a search starts.
LRESULT CALLBACK CView_Search::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<CView_Search*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (view == nullptr || view->editProc == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_GETDLGCODE: return CallWindowProcW(view->editProc, window, message, wParam, lParam) | kEditDialogCode;
        case WM_KEYDOWN:
            if (wParam == VK_DOWN) {
                // Down is consumed even with no rows, but then the focus stays in the edit.
                if (view->ResultsHaveRows()) PostMessage(view->GetHandle(), SEARCHMSG_FOCUS_RESULTS, 0, 0);
                return 0;
            }
            if (wParam == VK_RETURN) {
                PostMessage(view->GetHandle(), SEARCHMSG_ENTER, 0, 0);
                return 0;
            }
            break;
        case WM_CHAR:
            // The key-down case has already dealt with Enter, but its character arrives as a
            // separate message. On a Pocket PC it is dropped here, so the edit never sees it.
            if (wParam == u'\r' && OnPocketPC()) return 0;
            break;
        default: break;
    }
    return CallWindowProcW(view->editProc, window, message, wParam, lParam);
}
