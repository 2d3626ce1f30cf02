// SDL, loaded when the host first shows a window rather than linked into the
// program: SDL needs some forty libraries of its own (audio, X11, Wayland,
// D-Bus ...), and mapping and relocating them took a third of a headless
// start (the tests', the benchmarks', the device tool's), which never draws
// a window.
//
// Only SDL's declarations come from its headers; each call the host makes is
// looked up once, when the library is first asked for.
#pragma once

#include <SDL.h>

namespace pal {

struct SdlLibrary {
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_Init) Init = nullptr;
    decltype(&SDL_Quit) Quit = nullptr;
    decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
    decltype(&SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&SDL_CreateRenderer) CreateRenderer = nullptr;
    decltype(&SDL_DestroyRenderer) DestroyRenderer = nullptr;
    decltype(&SDL_CreateTexture) CreateTexture = nullptr;
    decltype(&SDL_DestroyTexture) DestroyTexture = nullptr;
    decltype(&SDL_UpdateTexture) UpdateTexture = nullptr;
    decltype(&SDL_RenderClear) RenderClear = nullptr;
    decltype(&SDL_RenderCopy) RenderCopy = nullptr;
    decltype(&SDL_RenderPresent) RenderPresent = nullptr;
    decltype(&SDL_RegisterEvents) RegisterEvents = nullptr;
    decltype(&SDL_PushEvent) PushEvent = nullptr;
    decltype(&SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
    decltype(&SDL_StartTextInput) StartTextInput = nullptr;

    // The library with every call found, loaded on the first call and kept
    // for the process's life; null when it is not installed or lacks a call.
    static const SdlLibrary* Get();
};

}  // namespace pal
