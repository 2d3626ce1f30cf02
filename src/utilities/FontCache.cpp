/*
 * Hands out GDI fonts from a fixed table with one slot for each size and style, filling a slot
 * when it is first asked for. The setters create nothing: they mark filled slots dirty, and the
 * next GetFontExact for such a slot moves the old font out and makes a new one. Whether the old
 * font is deleted at once depends on the painter count, which CPainterScope raises and lowers
 * under the same lock. That lock is not recursive, so code already holding it may call only the
 * functions ending in Locked.
 */
#include "utilities/FontCache.h"

#include <cstring>
#include <utility>

#include "platform/crt.h"
#include "platform/locale.h"
#include "utilities/Check.h"
#include "utilities/DeviceInfo.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

struct CStyleTraits {
    LONG weight;
    BYTE italic;
    BYTE underline;
    BYTE strikeOut;
};

// Indexed directly by style code, so the order of the rows must match the FONTSTYLE_ values 0 to
// 9.
constexpr CStyleTraits kStyles[CFontCache::kStyleCount] = {
    {FW_NORMAL, 0, 0, 0},  // FONTSTYLE_REGULAR
    {FW_BOLD, 0, 0, 0},    // FONTSTYLE_BOLD
    {FW_NORMAL, 1, 0, 0},  // FONTSTYLE_ITALIC
    {FW_NORMAL, 0, 0, 1},  // FONTSTYLE_STRIKEOUT
    {FW_NORMAL, 1, 0, 1},  // FONTSTYLE_ITALIC_STRIKEOUT
    {FW_BOLD, 1, 0, 0},    // FONTSTYLE_BOLD_ITALIC
    {FW_BOLD, 0, 0, 1},    // FONTSTYLE_BOLD_STRIKEOUT
    {FW_BOLD, 1, 0, 1},    // FONTSTYLE_BOLD_ITALIC_STRIKEOUT
    {FW_NORMAL, 0, 1, 0},  // FONTSTYLE_UNDERLINE
    {FW_BOLD, 0, 1, 0},    // FONTSTYLE_BOLD_UNDERLINE
};

// The fallback of 96 keeps the computed font heights from becoming 0 when no resolution is
// reported.
int ScreenDpiY() {
    const int dpi = GetScreenDpiY();
    return dpi > 0 ? dpi : 96;
}

// `to` must hold LF_FACESIZE characters. Clearing it first and copying one less guarantees a
// terminator, since wcsncpy adds none to a name that fills its limit; a null `from` gives the
// empty name.
void CopyFace(WCHAR* to, const WCHAR* from) {
    std::memset(to, 0, sizeof(WCHAR) * LF_FACESIZE);
    if (from) wcsncpy(to, from, LF_FACESIZE - 1);
}

// The stock system font's face.
void GetSystemFace(WCHAR* face) {
    LOGFONTW font{};
    CopyFace(face, nullptr);
    if (GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font) == sizeof font) CopyFace(face, font.lfFaceName);
}

// Goes by the user's default language, not by the CDeviceInfo that MapStyle asks.
bool IsEastAsianLanguage() {
    const WORD language = PRIMARYLANGID(GetUserDefaultLangID());
    return language == 4 || language == 17 || language == 18;
}

}  // namespace

// A negative lfHeight asks GDI for the character height instead of the cell height. At 96 dpi, 9
// points give -12, and 10 points give 13.33, cut to -13. The caller owns the returned font.
HFONT CreateStyledFont(const WCHAR* face, double pointSize, int style, BOOL clearType) {
    if (style < 0 || style >= CFontCache::kStyleCount) return nullptr;
    LOGFONTW font{};
    CopyFace(font.lfFaceName, face);
    // Truncated toward zero, as the integer conversion does.
    font.lfHeight = -static_cast<LONG>(pointSize * ScreenDpiY() / 72.0);
    font.lfWeight = kStyles[style].weight;
    font.lfItalic = kStyles[style].italic;
    font.lfUnderline = kStyles[style].underline;
    font.lfStrikeOut = kStyles[style].strikeOut;
    if (clearType) font.lfQuality = CLEARTYPE_COMPAT_QUALITY;
    return CreateFontIndirectW(&font);
}

CFontCache::CFontCache() {
    GetSystemFace(faceName);
    CopyFace(defaultFaceName, faceName);
}

CFontCache::~CFontCache() {
    {
        std::lock_guard<std::mutex> guard(lock);
        PV_CHECK(activePainters == 0, "a font cache goes only once no painter draws with its fonts");
    }
    // ReleaseAll takes the lock itself, so the guard used for the check above has to be gone by
    // now.
    ReleaseAll();
    std::lock_guard<std::mutex> guard(lock);
    retired.clear();
    defaultFont.Reset();
}

// Only the pointer is kept, so the object must outlive its use here. Fonts already made are not
// marked dirty.
void CFontCache::SetDeviceInfo(const CDeviceInfo* info) {
    std::lock_guard<std::mutex> guard(lock);
    deviceInfo = info;
}

const CDeviceInfo& CFontCache::DeviceLocked() const {
    if (deviceInfo) return *deviceInfo;
    if (!ownDeviceInfo) ownDeviceInfo = std::make_unique<CDeviceInfo>();
    return *ownDeviceInfo;
}

bool CFontCache::IsEastAsianLocked() const { return DeviceLocked().IsEastAsian() != FALSE; }
bool CFontCache::IsSmartphoneLocked() const { return DeviceLocked().IsSmartphone() != FALSE; }

void CFontCache::SetFaceName(const WCHAR* face) {
    std::lock_guard<std::mutex> guard(lock);
    if (!face) {
        GetSystemFace(faceName);
        CopyFace(defaultFaceName, faceName);
    } else if (_wcsicmp(face, faceName) == 0) {
        return;
    } else {
        CopyFace(faceName, face);
    }
    MarkAllDirtyLocked();
}

void CFontCache::GetFaceName(WCHAR* face) const {
    std::lock_guard<std::mutex> guard(lock);
    CopyFace(face, faceName);
}

void CFontCache::SetClearType(BOOL clearType) {
    std::lock_guard<std::mutex> guard(lock);
    if ((clearType != FALSE) == (clearTypeOn != FALSE)) return;
    MarkAllDirtyLocked();
    clearTypeOn = clearType ? TRUE : FALSE;
}

BOOL CFontCache::GetClearType() const {
    std::lock_guard<std::mutex> guard(lock);
    return clearTypeOn;
}

void CFontCache::MarkAllDirty() {
    std::lock_guard<std::mutex> guard(lock);
    MarkAllDirtyLocked();
}

void CFontCache::MarkAllDirtyLocked() {
    // An empty slot needs no mark, because GetFontExact fills it with the current settings anyway.
    for (CEntry& entry : table) entry.dirty = entry.font.Valid();
}

int CFontCache::MapStyle(int style) const {
    if (style == FONTSTYLE_BOLD_ALWAYS) return FONTSTYLE_BOLD;
    std::lock_guard<std::mutex> guard(lock);
    if (!IsEastAsianLocked()) return style;
    switch (style) {
        case FONTSTYLE_BOLD: return FONTSTYLE_REGULAR;
        case FONTSTYLE_BOLD_ITALIC: return FONTSTYLE_ITALIC;
        case FONTSTYLE_BOLD_STRIKEOUT: return FONTSTYLE_STRIKEOUT;
        case FONTSTYLE_BOLD_ITALIC_STRIKEOUT: return FONTSTYLE_ITALIC_STRIKEOUT;
        default: return style;
    }
}

// The style is mapped first because GetFontExact refuses FONTSTYLE_BOLD_ALWAYS (20). The two calls
// take the lock one after the other, never nested.
HFONT CFontCache::GetFont(int pointSize, int style) { return GetFontExact(pointSize, MapStyle(style)); }

HFONT CFontCache::GetFontExact(int pointSize, int style) {
    if (pointSize < kMinPointSize || pointSize > kMaxPointSize || style < 0 || style >= kStyleCount) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    // Ten styles lie side by side for each size: 9 points bold is (9 - 4) * 10 + 1 = 51, and the
    // last slot is (12 - 4) * 10 + 9 = 89.
    CEntry& entry = table[(pointSize - kMinPointSize) * kStyleCount + style];
    if (entry.dirty) {
        RetireLocked(std::move(entry.font));
        entry.dirty = false;
    }
    // If creation fails the slot stays empty, so the next request tries again.
    if (!entry.font) entry.font.Reset(CreateStyledFont(faceName, pointSize, style, clearTypeOn));
    return entry.font.Get();
}

HFONT CFontCache::GetDefaultFont() {
    std::lock_guard<std::mutex> guard(lock);
    // Once made, this font stays until the cache is destroyed; changes of face or ClearType and
    // ReleaseAll do not touch it.
    if (defaultFont) return defaultFont.Get();
    LOGFONTW font{};
    if (GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font) != sizeof font) return nullptr;
    const int dpiY = ScreenDpiY();
    if (IsEastAsianLanguage()) {
        font.lfWeight = FW_NORMAL;
        font.lfHeight = -static_cast<LONG>(dpiY * 0.125 + 0.5);  // 9 points, rounded
    } else {
        // At 96 dpi, 8.5 points give 11.33, so a height of -11; a Smartphone's 10 points give -13.
        const double points = IsSmartphoneLocked() ? 10.0 : (GetScreenDpiX() < 192 ? 8.5 : 8.0);
        font.lfWeight = FW_BOLD;
        font.lfHeight = -static_cast<LONG>(dpiY * points / 72.0);
    }
    defaultFont.Reset(CreateFontIndirectW(&font));
    if (!defaultFont) return nullptr;

    const ScopedWindowDc screen(nullptr);
    // The metrics are measured in a memory DC. If none can be had, the font is still returned and
    // both metrics stay 0.
    const ScopedMemoryDc memory(screen ? CreateCompatibleDC(screen.Get()) : nullptr);
    if (memory) {
        const CSelectGuard select(memory.Get(), defaultFont.Get());
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(memory.Get(), &metrics)) {
            defaultFontHeight = metrics.tmHeight;
            defaultFontLineHeight = metrics.tmHeight + metrics.tmInternalLeading + metrics.tmExternalLeading;
        }
    }
    return defaultFont.Get();
}

HFONT CFontCache::GetDefaultFontMetrics(int* height, int* lineHeight) const {
    std::lock_guard<std::mutex> guard(lock);
    if (height) *height = defaultFontHeight;
    if (lineHeight) *lineHeight = defaultFontLineHeight;
    return defaultFont.Get();
}

// Leaves the slots empty but usable: a later request makes its font again.
void CFontCache::ReleaseAll() {
    std::lock_guard<std::mutex> guard(lock);
    for (CEntry& entry : table) {
        RetireLocked(std::move(entry.font));
        entry.dirty = false;
    }
}

void CFontCache::RetireLocked(ScopedFont font) {
    // With no painter drawing, the font is deleted as it goes out of scope.
    if (font && activePainters > 0) retired.push_back(std::move(font));
}

size_t CFontCache::GetRetiredCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return retired.size();
}

// Open the scope before asking for a handle; otherwise a change of face on another thread could
// delete the font before it is selected.
CFontCache::CPainterScope::CPainterScope(CFontCache& cache) : cache_(cache) {
    std::lock_guard<std::mutex> guard(cache_.lock);
    ++cache_.activePainters;
}

CFontCache::CPainterScope::~CPainterScope() {
    std::lock_guard<std::mutex> guard(cache_.lock);
    // Only the last scope goes on: with two open, the first to close lowers the count to 1 and
    // returns, the second reaches 0 and deletes the retired fonts.
    if (--cache_.activePainters > 0) return;
    cache_.retired.clear();
}
