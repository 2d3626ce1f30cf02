// The host's window: the device's screen in an SDL window at an integer
// zoom, and the keys and the mouse of the desktop as the device's keys and
// stylus.
//
// Everything SDL runs on a thread of the host's own, which never runs a
// window procedure: it presses keys and the stylus through the input router
// (which only posts) and copies the screen out when the screen reports
// damage. Keys: arrows = the d-pad, Enter = action, F1/F2 = the soft keys,
// Esc = Back, F3/F4 = Talk/End, F8 = star, F9 = pound; letters, digits and
// other characters as typed (SDL's text input gives the character); the
// left mouse button is the stylus (held still, it makes tap-and-hold).
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <unordered_map>

#include "host/main/SdlLibrary.h"

namespace pal {

class SdlHost {
public:
    // Opens the window on the host's thread; null when SDL can show none
    // (no display, or SDL is not installed). `zoom` 0 chooses the largest that fits the display.
    static std::unique_ptr<SdlHost> Start(int zoom);
    // Closes the window and ends the thread.
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

private:
    SdlHost(const SdlLibrary& sdl, int zoom) : sdl_(sdl), zoom_(zoom) {}
    void Run(std::promise<bool> opened);
    bool Open();
    void Close();
    void Present(bool whole);
    void HandleEvent(const SDL_Event& event);
    void Key(const SDL_KeyboardEvent& key, bool down);
    void Text(const char* utf8);
    void Mouse(int x, int y, int action);

    const SdlLibrary& sdl_;
    int zoom_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> damagePending_{false};
    Uint32 wakeEvent_ = 0;  // SDL user event: screen damage, or stop
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool stylusDown_ = false;
    // Keys that type text wait for SDL's text event, which brings their
    // character: scancode -> virtual key, and whether its press went out.
    struct TextKey {
        unsigned virtualKey = 0;
        bool pressed = false;
    };
    std::unordered_map<int, TextKey> textKeys_;
    int lastTextScancode_ = -1;
};

}  // namespace pal
