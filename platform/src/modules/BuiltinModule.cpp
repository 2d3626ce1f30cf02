/*
 * Finds an export by exact name; the first match in list order wins.
 */
#include "modules/BuiltinModule.h"

namespace pal {

FARPROC BuiltinModule::FindProc(std::string_view name) const {
    for (const auto& e : info_.exports)
        if (e.name && name == e.name) return e.proc;
    return nullptr;
}

}  // namespace pal
