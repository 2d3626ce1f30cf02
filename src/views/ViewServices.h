// The application's shared objects that the views draw and act with: the
// widgets' record (CUiServices) and what only the views need. The
// application fills the record once at start-up, before any view's worker
// thread starts, and never changes it afterwards, so every thread reads it
// without a lock; the objects themselves guard what they share. Tests fill
// their own.
#pragma once

#include "platform/types.h"
#include "ui/UiServices.h"
#include "views/ViewNodeList.h"

class CCategoryTable;
class CPoomSession;
class CViewHost;

struct CViewServices : CUiServices {
    CCategoryTable* categories = nullptr;
    CPoomSession* session = nullptr;      // the application's connection to the PIM store
    CViewHost* host = nullptr;            // null: a host that does nothing
    LinkKindsFinder findLinks = nullptr;  // the text linker's analysis; null: rows get no links
    HWND mainWindow = nullptr;            // set once the main window exists
};

// Replaces the record (start-up and tests only: no worker may run). The
// widgets read its ui part from then on (UiServices).
void SetViewServices(const CViewServices& services);
const CViewServices& ViewServices();
// The host, or one that does nothing.
CViewHost& ViewHost();
// Language text `id`, "" when the module has none (valid until the module
// is freed; any thread).
const WCHAR* ViewText(UINT id);
