// The application's shared objects that the views draw and act with. The
// application fills the record once at start-up, before any view's worker
// thread starts, and never changes it afterwards, so every thread reads it
// without a lock; the objects themselves guard what they share. Tests fill
// their own.
#pragma once

#include "platform/types.h"
#include "views/ViewNodeList.h"

class CAppOptions;
class CColorScheme;
class CDeviceInfo;
class CCategoryTable;
class CImageCache;
class CFontCache;
class CPoomSession;
class CViewHost;

struct CViewServices {
    CAppOptions* options = nullptr;
    CColorScheme* colors = nullptr;
    const CDeviceInfo* device = nullptr;  // null: a touch screen without a phone
    CCategoryTable* categories = nullptr;
    CImageCache* images = nullptr;
    CFontCache* appFonts = nullptr;       // face from "App.Font"
    CFontCache* systemFonts = nullptr;    // the system face
    CPoomSession* session = nullptr;      // the application's connection to the PIM store
    CViewHost* host = nullptr;            // null: a host that does nothing
    LinkKindsFinder findLinks = nullptr;  // the text linker's analysis; null: rows get no links
    HINSTANCE instance = nullptr;         // the program's module (icons)
    HINSTANCE languageModule = nullptr;   // the numbered texts
    HWND mainWindow = nullptr;            // set once the main window exists
    const WCHAR* productName = u"Palvero";
};

// Replaces the record (start-up and tests only: no worker may run).
void SetViewServices(const CViewServices& services);
const CViewServices& ViewServices();
// The host, or one that does nothing.
CViewHost& ViewHost();
// Language text `id`, "" when the module has none (valid until the module
// is freed; any thread).
const WCHAR* ViewText(UINT id);
