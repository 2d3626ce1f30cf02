// The program's own resources, embedded at build time: palvero-rcgen turns
// resources/manifest.txt into a table that registers itself here before
// main() runs (the library palvero_resources). Tests register tables of their
// own the same way.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace pal {

struct ProgramResource {
    WORD type;  // RT_BITMAP, RT_GROUP_ICON, RT_DIALOG, RT_MENU, RT_RCDATA, RT_ACCELERATOR
    WORD id;
    const BYTE* data;
    DWORD size;
};

struct ProgramString {
    UINT id;
    const WCHAR* text;  // text[length] == 0
    DWORD length;       // UTF-16 units
};

struct ProgramResourceTable {
    const ProgramResource* resources;
    size_t resourceCount;
    const ProgramString* strings;
    size_t stringCount;
};

// The arrays must live until the process ends. A later call replaces the
// table. Duplicate numbers are a broken table: the first one wins.
void RegisterProgramResources(const ProgramResourceTable& table);

}  // namespace pal
