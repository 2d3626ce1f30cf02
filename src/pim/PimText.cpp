#include "pim/PimText.h"

#include <atomic>

namespace {

std::atomic<HMODULE> gModule{nullptr};

}  // namespace

void SetPimTextModule(HMODULE module) { gModule.store(module, std::memory_order_release); }

HMODULE GetPimTextModule() { return gModule.load(std::memory_order_acquire); }

const WCHAR* PimText(UINT id) {
    HMODULE module = GetPimTextModule();
    if (!module) return u"";
    const WCHAR* text = nullptr;
    // With a zero-sized buffer the module hands out a pointer to its own
    // text, which stays valid while the module is loaded.
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? text : u"";
}
