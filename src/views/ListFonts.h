// CListFonts: the three font handles of an item list's style, asked of the
// application's font cache (the stock system font when there is none). Made
// inside a font-cache painter scope and used only while it is open.
#pragma once

#include "platform/gdi.h"
#include "views/ItemListStyle.h"

class CListFonts {
public:
    explicit CListFonts(const CItemListStyle& style);
    HFONT Text() const { return text; }
    HFONT Date() const { return date; }
    HFONT Plain() const { return plain; }

    // One font of the application's cache.
    static HFONT Resolve(const CListFont& font);

private:
    HFONT text;
    HFONT date;
    HFONT plain;
};
