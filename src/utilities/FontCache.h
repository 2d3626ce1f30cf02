// CFontCache: the fonts the program draws with, by point size (4 to 12) and
// style code (FONTSTYLE_*), each made on its first request and handed out
// again afterwards. A change of face or of ClearType marks the fonts dirty;
// each is made again on its next request. The cache also owns one default
// user-interface font. Two caches exist: the application's (face from
// "App.Font") and the system-face one.
//
// Threads: the UI thread and the views' painter threads use a cache at once;
// every operation runs under the cache's lock. A painter keeps a
// CFontCache::CPainterScope open while it draws with the cache's fonts: a
// font replaced meanwhile (face or ClearType changed) is retired, not
// deleted, and retired fonts are deleted once no painter scope is open. The
// layer keeps a font selected into a DC alive until the DC lets go of it, so
// only the time between getting a handle and selecting it needs the scope.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi.h"
#include "utilities/ScopedHandle.h"

class CDeviceInfo;

// Style codes: weight, italic, underline and strike-out of a cached font.
constexpr int FONTSTYLE_REGULAR = 0;
constexpr int FONTSTYLE_BOLD = 1;
constexpr int FONTSTYLE_ITALIC = 2;
constexpr int FONTSTYLE_STRIKEOUT = 3;
constexpr int FONTSTYLE_ITALIC_STRIKEOUT = 4;
constexpr int FONTSTYLE_BOLD_ITALIC = 5;
constexpr int FONTSTYLE_BOLD_STRIKEOUT = 6;
constexpr int FONTSTYLE_BOLD_ITALIC_STRIKEOUT = 7;
constexpr int FONTSTYLE_UNDERLINE = 8;
constexpr int FONTSTYLE_BOLD_UNDERLINE = 9;
// Bold even on East-Asian devices, where the other bold styles are dropped.
constexpr int FONTSTYLE_BOLD_ALWAYS = 20;

// A font of `face` at `pointSize` points in style 0 to 9: height
// -trunc(points x LOGPIXELSY / 72), ClearType quality when asked.
HFONT CreateStyledFont(const WCHAR* face, double pointSize, int style, BOOL clearType);

class CFontCache {
public:
    static constexpr int kMinPointSize = 4;
    static constexpr int kMaxPointSize = 12;
    static constexpr int kStyleCount = 10;
    static constexpr int kEntryCount = (kMaxPointSize - kMinPointSize + 1) * kStyleCount;

    // Current and default face: the system font's.
    CFontCache();
    // Deletes every font: only once no painter thread runs any more (no
    // painter scope is open; checked).
    ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // The device whose facts (Smartphone, East-Asian language) shape the
    // styles and the default font; without one the cache asks its own.
    void SetDeviceInfo(const CDeviceInfo* info);

    // Null: current and default face become the system font's. A face equal
    // to the current one (ignoring case) changes nothing; any other becomes
    // current. Both changing cases mark every font dirty.
    void SetFaceName(const WCHAR* face);
    // Copies the current face (at most LF_FACESIZE characters with the
    // terminator).
    void GetFaceName(WCHAR* face) const;
    void SetClearType(BOOL clearType);
    BOOL GetClearType() const;
    void MarkAllDirty();

    // Null for a size outside 4 to 12 or a style outside 0 to 9 (after
    // MapStyle).
    HFONT GetFont(int pointSize, int style);
    // On an East-Asian device bold styles lose their bold; 20 is bold
    // everywhere.
    int MapStyle(int style) const;
    HFONT GetFontExact(int pointSize, int style);

    // The default user-interface font, made on the first call with its
    // metrics.
    HFONT GetDefaultFont();
    // The default font (null before GetDefaultFont) and its height and line
    // height (tmHeight + tmInternalLeading + tmExternalLeading).
    HFONT GetDefaultFontMetrics(int* height, int* lineHeight) const;

    // Deletes (or, while a painter draws, retires) every font of the table.
    void ReleaseAll();

    // Open while a painter thread draws with this cache's fonts.
    class CPainterScope {
    public:
        explicit CPainterScope(CFontCache& cache);
        ~CPainterScope();
        CPainterScope(const CPainterScope&) = delete;
        CPainterScope& operator=(const CPainterScope&) = delete;

    private:
        CFontCache& cache_;
    };

    // For tests and diagnostics: fonts waiting for the last painter.
    size_t GetRetiredCount() const;

private:
    struct CEntry {
        ScopedFont font;
        bool dirty = false;
    };

    bool IsEastAsianLocked() const;
    bool IsSmartphoneLocked() const;
    const CDeviceInfo& DeviceLocked() const;
    // Deletes `font` now, or keeps it until the last painter scope closes.
    void RetireLocked(ScopedFont font);
    void MarkAllDirtyLocked();

    mutable std::mutex lock;
    CEntry table[kEntryCount];
    WCHAR faceName[LF_FACESIZE] = {};
    WCHAR defaultFaceName[LF_FACESIZE] = {};
    ScopedFont defaultFont;
    int defaultFontLineHeight = 0;
    int defaultFontHeight = 0;
    BOOL clearTypeOn = FALSE;

    int activePainters = 0;           // open painter scopes
    std::vector<ScopedFont> retired;  // deleted when activePainters drops to 0
    const CDeviceInfo* deviceInfo = nullptr;
    mutable std::unique_ptr<CDeviceInfo> ownDeviceInfo;
};
