// CViewHost: what the views ask of the rest of the program that lies outside
// the views: the shared commands of the main window, the preview dialog, the
// category manager, the views' settings pages, the PIM menu extensions and
// the Back key's way out of the program.
// The application derives from it and hands it to the views (ViewServices);
// each default does nothing, so the views run (and are tested) without them.
#pragma once

#include "platform/types.h"

class CCategoryItemsVariable;
class CViewManager;

// A view's settings run returns this when it has no page of its own: the
// caller opens the general options page instead.
constexpr int CMD_ALL_OPTIONS = 9600;

class CViewHost {
public:
    virtual ~CViewHost() = default;

    // Every WM_COMMAND of a view comes here first; TRUE when it was one of
    // the commands all views share (it has then been carried out).
    virtual BOOL OnSharedCommand(HWND view, int id, HWND control, int code);
    // The preview of an appointment (ITEMKIND_APPOINTMENT) or a task
    // (ITEMKIND_TASK), modal, owned by `owner`.
    virtual void ShowPreview(HWND owner, CEOID oid, int itemKind, DATE date, DATE secondDate);
    // The category manager in choose mode, `names` checked at first; TRUE on
    // OK with the names chosen in `names`.
    virtual BOOL ChooseCategories(HWND owner, CCategoryItemsVariable& names, const WCHAR* titleSuffix);
    // The settings page of a view; CMD_ALL_OPTIONS when it has none.
    virtual int ShowViewSettings(int viewId, HWND owner);
    // Appends the PIM menu extensions for the item (ITEMKIND_*) with command
    // ids from `firstId`; the number of items added.
    virtual int AddMenuExtensions(HMENU menu, CEOID oid, int itemKind, UINT firstId);
    // The Back key with no view left in the history: the device returns to
    // the previous program.
    virtual void NavigateBack();
    // The view selection dialog owned by `owner` for the enabled views of
    // `manager`: the chosen view's id, 0 when cancelled.
    virtual int RunViewSelection(HWND owner, CViewManager* manager);
};
