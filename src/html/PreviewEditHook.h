// How the preview's Edit reaches the item editors. The editors live in a
// folder this one may not include, so the application installs the one
// function that runs them; until it does, Edit does nothing and the preview
// stays.
#pragma once

#include "platform/types.h"

// Runs the editor of the item (ITEMKIND_APPOINTMENT or ITEMKIND_TASK) over
// `parent`: `date` is the occurrence's start for an appointment when it is
// known, else the day shown. The editor's result, with which the preview
// then ends.
using PreviewEditFunction = INT_PTR (*)(HWND parent, CEOID oid, int itemKind, DATE date);

// Start-up and tests only, before any preview runs; null takes it away.
void SetPreviewEditFunction(PreviewEditFunction function);
PreviewEditFunction GetPreviewEditFunction();
