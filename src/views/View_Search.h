// CView_Search: appointments, tasks and contacts whose texts contain (or
// begin with) a typed text. The user types into an edit at the top; Enter
// or the Search command starts a search on the view's loader thread, item
// by item, so that it can be stopped at any time; the matches show in a
// results list below the edit (a CCalendarListWnd).
//
// Threads and ownership: the search runs on the loader thread without the
// view lock and keeps what it finds to itself; it takes the lock only to
// empty the shown results when it begins and to hand its own over when it
// ends, so the UI thread (taps, keys, the results' paint) never waits for a
// search and never reaches a wrapper a search frees. Hide and Clear move
// the search generation on: a search that began before them drops what it
// found instead of showing it.
#pragma once

#include <atomic>
#include <vector>

#include "pim/PimTextSearch.h"
#include "views/CalendarListWnd.h"
#include "views/ItemListStyle.h"
#include "views/View.h"
#include "views/ViewNodeList.h"

class CAppOptions;

// The view's own messages.
constexpr UINT SEARCHMSG_FOCUS_EDIT = 2024;     // the edit takes the focus
constexpr UINT SEARCHMSG_FOCUS_RESULTS = 2025;  // the first result is selected and takes the focus
constexpr UINT SEARCHMSG_ENTER = 2026;          // Enter in the edit: a search, or the running one stops
constexpr UINT SEARCHMSG_CUT_SHORT = 2027;      // the loader: a limit cut the search (wParam: the limit)

// Its commands.
constexpr UINT CMD_SEARCH_START = 14045;
constexpr UINT CMD_SEARCH_CLEAR = 14046;
constexpr UINT CMD_SEARCH_ANYWHERE = 14100;
constexpr UINT CMD_SEARCH_AT_START = 14101;
constexpr UINT CMD_SEARCH_APPOINTMENTS = 14110;
constexpr UINT CMD_SEARCH_TASKS = 14111;
constexpr UINT CMD_SEARCH_CONTACTS = 14112;
constexpr UINT CMD_SEARCH_ALL = 14113;

constexpr int IDC_SEARCH_EDIT = 1010;

class CView_Search : public CView {
public:
    CView_Search();
    ~CView_Search() override;

    // The results' list style from the options and colours.
    static void BuildStyle(const CAppOptions& options, CItemListStyle& style);
    // "Search.Items" as the menu marks it: a value with none of the three
    // kinds is all of them.
    static DWORD KindsOf(DWORD items);

    // View operations.
    int ShowSettings(HWND owner) override;
    void OnPimFolderChanged(UINT folder, CEOID oid, UINT message) override;
    void Refresh(int force) override;
    void Reload() override;
    void Invalidate() override;
    void UpdateTitle() override;
    void UpdateMenuBar(int force) override;
    void InitDefaults() override;
    BOOL Show(HWND parent) override;
    BOOL Hide() override;
    int PaintInBackground(CDCState* dc) override;
    int LoadDataInBackground() override;

    // Limits other than the store-wide ones (tests).
    void SetSearchLimits(int appointments, int tasks);

    // For tests and automation.
    HWND GetEdit() const { return edit; }
    CCalendarListWnd& GetResults() { return results; }
    std::vector<CRowInfo> GetRowInfos() { return results.GetRowInfos(); }

protected:
    void OnCommand(int id, HWND control, int code) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnInitMenuPopup(HMENU menu, int index, BOOL systemMenu) override;
    void OnHotKey(int id, UINT modifiers, UINT virtualKey) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnSetFocus(HWND losing) override;
    void OnDestroy() override;
    // Hands the rows' text to automation when a search changed it.
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;

private:
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Command 14045: takes the edit's text and asks the loader for a search.
    void StartSearch();
    // Command 14046: an empty edit and no results.
    void ClearSearch();
    // Empties the shown results (UI thread or loader, under the view lock).
    void EmptyResultsLocked(UINT emptyTextId);
    void LayoutResultsLocked(int mode);
    // Enter on a result, copied out of the rows before it opens anything.
    void OpenRow(const CRowInfo& row);
    BOOL ResultsHaveRows();
    void ShowWaitCursor(BOOL on);

    WNDPROC editProc = nullptr;
    std::atomic<BOOL> busy{FALSE};
    CCalendarListWnd results;
    RECT separator{};
    HWND edit = nullptr;
    std::atomic<BOOL> searched{FALSE};
    BOOL waitCursor = FALSE;

    // Under the view lock: the text the next search looks for (upper case),
    // the results shown and the wrappers they point at, the rows' text.
    CeString searchText;
    CViewNodeList rows;
    std::vector<CPimFoundItem> found;
    CeString rowsText;
    std::atomic<BOOL> rowsTextChanged{FALSE};
    std::atomic<unsigned> generation{0};
    int maxAppointments = CPimTextSearch::kMaxAppointments;
    int maxTasks = CPimTextSearch::kMaxTasks;
};
