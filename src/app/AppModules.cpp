#include "app/AppModules.h"

#include <atomic>

#include "platform/kernel.h"

namespace {

// Atomic so that a worker thread reading a handle never races the store;
// both are set once, before the workers start.
std::atomic<HINSTANCE> instanceHandle{nullptr};
std::atomic<HMODULE> languageModule{nullptr};

}  // namespace

HINSTANCE GetInstanceHandle() {
    HINSTANCE module = instanceHandle.load(std::memory_order_acquire);
    return module ? module : GetModuleHandleW(nullptr);
}

void SetInstanceHandle(HINSTANCE module) { instanceHandle.store(module, std::memory_order_release); }

HMODULE GetLanguageModule() { return languageModule.load(std::memory_order_acquire); }

void SetLanguageModule(HMODULE module) { languageModule.store(module, std::memory_order_release); }
