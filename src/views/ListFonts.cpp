/*
 * Turns a style's three fonts into handles through one lookup, which falls back to the stock
 * system font when the cache is missing or returns null.
 */
#include "views/ListFonts.h"

#include "utilities/FontCache.h"
#include "views/ViewServices.h"

HFONT CListFonts::Resolve(const CListFont& font) {
    HFONT handle = nullptr;
    if (CFontCache* cache = ViewServices().appFonts) handle = cache->GetFont(font.pointSize, font.style);
    return handle != nullptr ? handle : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

CListFonts::CListFonts(const CItemListStyle& style)
    : text(Resolve(style.textFont)), date(Resolve(style.dateFont)), plain(Resolve(style.plainFont)) {}
