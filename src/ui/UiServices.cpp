/*
 * Reaches the record through one pointer, which starts at a default record and can be moved to
 * another. SetUiServices copies into whichever record is current, so a reference obtained before a
 * move still names the earlier one.
 */
#include "ui/UiServices.h"

#include "platform/kernel.h"

namespace {

CUiServices*& Placed() {
    static CUiServices own;
    static CUiServices* placed = &own;
    return placed;
}

}  // namespace

void SetUiServices(const CUiServices& services) { *Placed() = services; }

const CUiServices& UiServices() { return *Placed(); }

void PlaceUiServices(CUiServices& record) { Placed() = &record; }

HINSTANCE ProgramModule() {
    HINSTANCE module = UiServices().instance;
    return module ? module : GetModuleHandleW(nullptr);
}

HMENU BuildDialogMenu(int kind) {
    const auto build = UiServices().buildDialogMenu;
    return build != nullptr ? build(kind) : nullptr;
}
