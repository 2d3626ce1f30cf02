// What the list views do with the item of a row, on the UI thread, from the
// row's facts copied under the view lock: the item commands of the context
// and soft-key menus, the contact card, and the occurrence a preview opens.
#pragma once

#include "views/RowInfo.h"

// Carries out an item command on the row (delete, duplicate, beam, copy to
// the other kind, importance); TRUE when `id` is one of them, also when the
// row's kind does not fit (then nothing happens).
BOOL RunItemCommand(UINT id, const CRowInfo& row, HWND owner, BOOL confirmDelete);
// The platform's contact card for the contact, owned by `owner`.
void ShowContactCard(HWND owner, CEOID oid);
// The start of the occurrence the appointment store holds for the
// appointment on the day (the later one when the day holds two); the day
// itself when the store has none.
DATE CachedOccurrenceStart(CEOID oid, DATE day);
