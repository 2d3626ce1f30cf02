// The program's globals, built by static initialisers in this order before
// WinMain runs and destroyed by exit handlers in the reverse order after it
// returns: the application object first (so it goes last, saving its files),
// then the two font caches, the font-family list and the single-instance
// marker (made this early so that a second start sees it while the first is
// still starting).
#include "app/Application.h"
#include "app/SingleInstance.h"
#include "utilities/FontCache.h"
#include "utilities/FontFamilies.h"

namespace {

CApplication theApp;
CFontCache appFontCache;
CFontCache systemFontCache;
CFontFamilies fontFamilies;
CInstanceMutex instanceMutex;

}  // namespace

CApplication& GetApp() { return theApp; }
CAppOptions& GetOptions() { return theApp.GetOptions(); }
CColorScheme& GetColors() { return theApp.GetColors(); }
CDeviceInfo& GetDeviceInfo() { return theApp.GetDeviceInfo(); }
CImageCache& GetImageCache() { return theApp.GetImageCache(); }
CFontCache& GetAppFontCache() { return appFontCache; }
CFontCache& GetSystemFontCache() { return systemFontCache; }
CFontFamilies& GetFontFamilies() { return fontFamilies; }
CInstanceMutex& GetInstanceMutex() { return instanceMutex; }
HINSTANCE GetAppInstance() { return theApp.GetAppInstance(); }
const WCHAR* GetProductName() { return kProductName; }
const WCHAR* LoadResString(UINT id) { return theApp.GetResString(id, nullptr); }
