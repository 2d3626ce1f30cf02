/*
 * Fallback answers for a host that overrides nothing: commands count as not handled, choosers as
 * cancelled.
 */
#include "views/ViewHost.h"

BOOL CViewHost::OnSharedCommand(HWND, int, HWND, int) { return FALSE; }

void CViewHost::ShowPreview(HWND, CEOID, int, DATE, DATE) {}

BOOL CViewHost::ChooseCategories(HWND, CCategoryItemsVariable&, const WCHAR*) { return FALSE; }

// The one nonzero default: 9600 makes the caller open the general options page.
int CViewHost::ShowViewSettings(int, HWND) { return CMD_ALL_OPTIONS; }

int CViewHost::AddMenuExtensions(HMENU, CEOID, int, UINT) { return 0; }

void CViewHost::NavigateBack() {}

int CViewHost::RunViewSelection(HWND, CViewManager*) { return 0; }
