/*
 * Opens SDL at run time and fills a table with its functions, all or nothing. Get runs Load once
 * and keeps the answer, null included, so a failed load is not tried again.
 */
#include "host/main/SdlLibrary.h"

#include <dlfcn.h>

namespace pal {

namespace {

// Function is deduced from the table's field, so the cast takes the type SDL's header declares.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const SdlLibrary* Load() {
    // SDL 2's stable name; the library is never unloaded, as its own
    // threads may outlive SDL_Quit.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    // Static, as callers keep the pointer to it after Load returns.
    static SdlLibrary sdl;
    // The chain stops at the first name not found; a partly filled table is then withheld by
    // returning null.
    const bool found =
        Find(library, "SDL_SetHint", sdl.SetHint) && Find(library, "SDL_Init", sdl.Init) &&
        Find(library, "SDL_Quit", sdl.Quit) &&
        Find(library, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds) &&
        Find(library, "SDL_CreateWindow", sdl.CreateWindow) && Find(library, "SDL_DestroyWindow", sdl.DestroyWindow) &&
        Find(library, "SDL_CreateRenderer", sdl.CreateRenderer) &&
        Find(library, "SDL_DestroyRenderer", sdl.DestroyRenderer) &&
        Find(library, "SDL_CreateTexture", sdl.CreateTexture) &&
        Find(library, "SDL_DestroyTexture", sdl.DestroyTexture) &&
        Find(library, "SDL_UpdateTexture", sdl.UpdateTexture) && Find(library, "SDL_RenderClear", sdl.RenderClear) &&
        Find(library, "SDL_RenderCopy", sdl.RenderCopy) && Find(library, "SDL_RenderPresent", sdl.RenderPresent) &&
        Find(library, "SDL_RegisterEvents", sdl.RegisterEvents) && Find(library, "SDL_PushEvent", sdl.PushEvent) &&
        Find(library, "SDL_WaitEventTimeout", sdl.WaitEventTimeout) &&
        Find(library, "SDL_StartTextInput", sdl.StartTextInput);
    return found ? &sdl : nullptr;
}

}  // namespace

const SdlLibrary* SdlLibrary::Get() {
    // The language runs this initializer once, even when several threads call Get together.
    static const SdlLibrary* const loaded = Load();
    return loaded;
}

}  // namespace pal
