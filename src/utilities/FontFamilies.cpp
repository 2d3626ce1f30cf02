/*
 * Runs the same GDI enumeration twice, with EnumProc switching between counting and storing by the
 * `counting` flag. The object itself travels through the LPARAM, since the callback is static.
 * After the second pass `count` and the size of `names` agree, which GetName relies on.
 */
#include "utilities/FontFamilies.h"

#include "utilities/ScopedWindowDc.h"

CFontFamilies::CFontFamilies() { Enumerate(); }

CFontFamilies::~CFontFamilies() { Clear(); }

void CFontFamilies::Enumerate() {
    Clear();
    const ScopedWindowDc screen(nullptr);
    if (!screen) return;
    LOGFONTW query{};
    // With the face name left empty, DEFAULT_CHARSET asks for the families of every character set.
    query.lfCharSet = DEFAULT_CHARSET;

    counting = TRUE;
    enumerated = 0;
    EnumFontFamiliesExW(screen.Get(), &query, EnumProc, reinterpret_cast<LPARAM>(this), 0);
    const int counted = enumerated;
    if (counted > 0) {
        names.resize(static_cast<size_t>(counted));
        counting = FALSE;
        enumerated = 0;
        EnumFontFamiliesExW(screen.Get(), &query, EnumProc, reinterpret_cast<LPARAM>(this), 0);
        // A family that went away between the passes leaves its slot unused.
        count = enumerated;
        names.resize(static_cast<size_t>(count));
    }
    counting = FALSE;
}

int CALLBACK CFontFamilies::EnumProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto* self = reinterpret_cast<CFontFamilies*>(param);
    if (self->counting) {
        // The bound drops a family that was installed between the two passes instead of writing
        // past the end of `names`.
        ++self->enumerated;
    } else if (self->enumerated < static_cast<int>(self->names.size())) {
        // The layer hands an ENUMLOGFONTEXW whose full name is the family
        // name, which CreateFontIndirect accepts.
        const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
        self->names[static_cast<size_t>(self->enumerated)] = full->elfFullName;
        ++self->enumerated;
    }
    // Any nonzero value lets the enumeration go on; 0 would end it.
    return 1;
}

const WCHAR* CFontFamilies::GetName(int index) const {
    if (index < 0 || index >= count) return nullptr;
    return names[static_cast<size_t>(index)].c_str();
}

void CFontFamilies::Clear() {
    names.clear();
    count = 0;
    enumerated = 0;
}
