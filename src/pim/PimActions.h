// Actions on single items by object id, each on a short-lived session of
// its own: delete (with the confirmations the user's setting asks for and
// the occurrence-or-series question), mark a task complete or not, set a
// task's importance, replace an item's categories; and the box that
// explains a store error. The store's change notification then updates the
// caches and the views.
#pragma once

#include "platform/poom.h"
#include "utilities/ResourceIds.h"

// Results of the delete actions.
constexpr int PIMDELETE_DONE = 0;     // deleted (or skipped), or the item is gone
constexpr int PIMDELETE_NOTHING = 1;  // the user declined, or the occurrence was not found
// A negative result is the store's error.

constexpr int TASKCOMPLETE_CLEAR = 0;
constexpr int TASKCOMPLETE_SET = 1;
constexpr int TASKCOMPLETE_TOGGLE = 2;

// Deletes an appointment, contact or task, asking as the kind needs
// (`confirm`: App.ConfirmOnDelete; `occurrenceDay`: the day of the
// occurrence shown, or DATE_NONE). PIMDELETE_DONE also for id 0 and an item
// the store does not have; a negative HRESULT when the store cannot be
// reached or refuses.
int DeleteItemWithConfirm(CEOID oid, HWND owner, BOOL confirm, DATE occurrenceDay);
int DeleteAppointmentWithConfirm(IAppointment* appointment, HWND owner, BOOL confirm, DATE occurrenceDay,
                                 UINT questionId);
int DeleteTaskWithConfirm(ITask* task, HWND owner, BOOL confirm, UINT questionId);
int DeleteContactWithConfirm(IContact* contact, HWND owner, BOOL confirm);

// TASKCOMPLETE_*; the save's result (an error when the task cannot be had).
HRESULT SetTaskComplete(CEOID oid, int mode);
// Writes the importance only when it differs; TRUE when it was set already
// or the save succeeded.
BOOL SetTaskImportance(CEOID oid, LONG importance);
// The item's categories become the text ("" for none); the result of
// putting them, or of the save that follows; S_FALSE when the item cannot be
// reached or is of another kind.
HRESULT SetItemCategories(CEOID oid, const WCHAR* categories);
BOOL IsPimItemType(int kind);
// The error box: what the store's error means, with the product name as
// its caption.
void ShowPoomError(HRESULT code, HWND owner);
// The box's text for a code (without showing it).
void FormatPoomError(HRESULT code, WCHAR* out, int size);
