// The program's globals: the application object, the two font caches, the
// font-family list and the single-instance marker. Each is made on first
// use and destroyed by an exit handler in the reverse order of making.
// WinMain makes them first thing, in that order, so the application object
// goes last (saving its files) and the marker exists before the program
// looks for another instance. Made on first use rather than by static
// initialisers, so that a test process that links a piece of the program
// touches no device before it has opened its own.
#include "app/Application.h"
#include "app/SingleInstance.h"
#include "utilities/FontCache.h"
#include "utilities/FontFamilies.h"

CApplication& GetApp() {
    static CApplication app;
    return app;
}

CFontCache& GetAppFontCache() {
    static CFontCache cache;
    return cache;
}

CFontCache& GetSystemFontCache() {
    static CFontCache cache;
    return cache;
}

CFontFamilies& GetFontFamilies() {
    static CFontFamilies families;
    return families;
}

CInstanceMutex& GetInstanceMutex() {
    static CInstanceMutex marker;
    return marker;
}

void MakeGlobals() {
    GetApp();
    GetAppFontCache();
    GetSystemFontCache();
    GetFontFamilies();
    GetInstanceMutex();
}

CAppOptions& GetOptions() { return GetApp().GetOptions(); }
CColorScheme& GetColors() { return GetApp().GetColors(); }
CDeviceInfo& GetDeviceInfo() { return GetApp().GetDeviceInfo(); }
CImageCache& GetImageCache() { return GetApp().GetImageCache(); }
HINSTANCE GetAppInstance() { return GetApp().GetAppInstance(); }
const WCHAR* GetProductName() { return kProductName; }
const WCHAR* LoadResString(UINT id) { return GetApp().GetResString(id, nullptr); }
