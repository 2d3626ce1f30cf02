/*
 * Runs an SDL window on its own thread, from opening to closing. Start waits for that thread to
 * report whether the window opened; Run then loops over events until the destructor sets stop_.
 * Outward, the screen's damage listener sets a flag and pushes a wake event, and Present uploads
 * the damaged part and shows it. Inward, HandleEvent passes keys, text and mouse to the input
 * router. A key that types text is held back in textKeys_ until the text event brings its
 * character or the key is released.
 */
#include "host/main/SdlHost.h"

#include <algorithm>

#include "host/HostShutdown.h"
#include "host/KeyNames.h"
#include "platform/user.h"
#include "runtime/Utf.h"
#include "user/InputRouter.h"
#include "user/Screen.h"

namespace pal {

namespace {

constexpr int kMaxZoom = 8;

// The device key of a desktop key that types no text; 0 for none.
unsigned CommandKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_F1: return VK_TSOFT1;
        case SDLK_F2: return VK_TSOFT2;
        case SDLK_ESCAPE: return VK_TBACK;
        case SDLK_F3: return VK_TTALK;
        case SDLK_F4: return VK_TEND;
        case SDLK_F5: return VK_F5;
        case SDLK_F6: return VK_F6;
        case SDLK_F7: return VK_F7;
        case SDLK_F8: return VK_TSTAR;
        case SDLK_F9: return VK_TPOUND;
        case SDLK_F10: return VK_F10;
        case SDLK_F11: return VK_F11;
        case SDLK_F12: return VK_F12;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        default: return 0;
    }
}

// The device key of a desktop key that types text (letters, digits, the
// space, punctuation); 0 for none.
unsigned TextKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<unsigned>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<unsigned>(key - SDLK_0);
    if (key == SDLK_SPACE) return VK_SPACE;
    // Other signs start as VK_PACKET, because their character is not known yet; Text puts in the
    // real key, such as VK_MULTIPLY for '*'.
    if (key > SDLK_SPACE && key < 0x7F) return VK_PACKET;
    return 0;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Start(int zoom) {
    const SdlLibrary* sdl = SdlLibrary::Get();
    if (!sdl) return nullptr;
    std::unique_ptr<SdlHost> host(new SdlHost(*sdl, zoom));
    // Carries Open's result back from the new thread, as Start may only return a host whose window
    // is open.
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    host->thread_ = std::thread(&SdlHost::Run, host.get(), std::move(opened));
    // Run returns right after reporting failure, so this join is short. The destructor then finds
    // no thread to join, and wakeEvent_ at 0 keeps it from pushing an event.
    if (!result.get()) {
        host->thread_.join();
        return nullptr;
    }
    return host;
}

SdlHost::~SdlHost() {
    // Set before the wake event goes out, so that the loop finds it set when it wakes.
    stop_.store(true);
    if (wakeEvent_ != 0) {
        SDL_Event wake{};
        wake.type = wakeEvent_;
        sdl_.PushEvent(&wake);
    }
    if (thread_.joinable()) thread_.join();
}

bool SdlHost::Open() {
    // The host handles SIGINT and SIGTERM itself (HostShutdown.h).
    sdl_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // "0" asks for nearest-pixel scaling, which keeps the enlarged pixels sharp.
    sdl_.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (sdl_.Init(SDL_INIT_VIDEO) != 0) return false;
    Screen& screen = Screen::Instance();
    width_ = screen.Width();
    height_ = screen.Height();
    // For a 240 x 320 screen and 1920 x 1040 usable, the widths allow 1880 / 240 = 7 and the
    // heights 960 / 320 = 3, so the zoom is 3. If the bounds stay at the device's own size, the
    // division gives 0 and the clamp makes it 1.
    if (zoom_ <= 0) {
        SDL_Rect usable{0, 0, width_, height_};
        sdl_.GetDisplayUsableBounds(0, &usable);
        // Room for the desktop's window frame.
        zoom_ = std::clamp(std::min((usable.w - 40) / width_, (usable.h - 80) / height_), 1, kMaxZoom);
    }
    window_ = sdl_.CreateWindow("Palvero", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_ * zoom_,
                                height_ * zoom_, 0);
    if (window_) renderer_ = sdl_.CreateRenderer(window_, -1, 0);
    // The first try takes whatever driver SDL prefers; software rendering is the fallback.
    if (window_ && !renderer_) renderer_ = sdl_.CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
        // Despite its name this format has 32 bits a pixel, matching the 4 bytes a pixel that
        // Present counts.
        texture_ = sdl_.CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    }
    wakeEvent_ = sdl_.RegisterEvents(1);
    // A missing texture also covers a window or renderer that failed, since each is made only from
    // the one before. SDL returns -1 when it has no event numbers left.
    if (!texture_ || wakeEvent_ == static_cast<Uint32>(-1)) {
        wakeEvent_ = 0;
        Close();
        return false;
    }
    return true;
}

// Frees in the reverse order of making. Pointers may be null, as Open also calls this after a
// partial start.
void SdlHost::Close() {
    if (texture_) sdl_.DestroyTexture(texture_);
    if (renderer_) sdl_.DestroyRenderer(renderer_);
    if (window_) sdl_.DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    sdl_.Quit();
}

void SdlHost::Run(std::promise<bool> opened) {
    if (!Open()) {
        opened.set_value(false);
        return;
    }
    opened.set_value(true);
    // Drawing threads only flag the damage and wake this thread.
    Screen::Instance().SetDamageListener([this] {
        // Only the first damage since the flag was last cleared pushes an event, so a burst of
        // drawing does not fill SDL's queue.
        if (!damagePending_.exchange(true)) {
            SDL_Event wake{};
            wake.type = wakeEvent_;
            sdl_.PushEvent(&wake);
        }
    });
    sdl_.StartTextInput();
    // Anything drawn before the listener was set woke nobody, so the first picture takes the whole
    // screen.
    Present(true);
    while (!stop_.load()) {
        SDL_Event event;
        // The timeout bounds the wait to 250 ms, so stop_ and the damage flag are noticed even if
        // a wake event could not be queued.
        if (sdl_.WaitEventTimeout(&event, 250)) HandleEvent(event);
        // Cleared before presenting: damage that arrives during Present sets it again and gets
        // another round.
        if (damagePending_.exchange(false)) Present(false);
    }
    // Must precede Close, as the listener uses this object and pushes events through SDL.
    Screen::Instance().SetDamageListener(nullptr);
    Close();
}

void SdlHost::Present(bool whole) {
    Screen& screen = Screen::Instance();
    // Taken for a whole picture too, which covers whatever damage was waiting.
    RECT damage = screen.TakeDamage();
    if (whole) damage = screen.Bounds();
    if (damage.right > damage.left && damage.bottom > damage.top) {
        // Held while the pixels are read, and released with this block so that presenting does not
        // keep the screen locked.
        Screen::Lock held = screen.Hold();
        cairo_surface_flush(screen.Surface());
        const unsigned char* data = cairo_image_surface_get_data(screen.Surface());
        const int stride = cairo_image_surface_get_stride(screen.Surface());
        const SDL_Rect rect{damage.left, damage.top, damage.right - damage.left, damage.bottom - damage.top};
        // Points at the damage's first pixel: top 10, left 5 and a stride of 960 give 10 * 960 + 5
        // * 4 = 9620 bytes.
        sdl_.UpdateTexture(texture_, &rect, data + static_cast<std::ptrdiff_t>(damage.top) * stride + damage.left * 4,
                           stride);
    }
    // Empty damage still reaches this and shows the texture as it was. With no rectangles given,
    // RenderCopy stretches the texture over the whole window, which makes the zoom.
    sdl_.RenderClear(renderer_);
    sdl_.RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl_.RenderPresent(renderer_);
}

void SdlHost::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        // Shares the signals' counter, so a second click on close ends the process at once.
        case SDL_QUIT: HostShutdown::RequestClose(); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Present(true);
            break;
        case SDL_KEYDOWN: Key(event.key, true); break;
        case SDL_KEYUP: Key(event.key, false); break;
        case SDL_TEXTINPUT: Text(event.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) Mouse(event.button.x, event.button.y, 0);
            break;
        case SDL_MOUSEMOTION:
            if (stylusDown_) Mouse(event.motion.x, event.motion.y, 1);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) Mouse(event.button.x, event.button.y, 2);
            break;
        default: break;
    }
}

void SdlHost::Key(const SDL_KeyboardEvent& key, bool down) {
    // These keys need no character, so press and release go out as they come.
    if (const unsigned command = CommandKey(key.keysym.sym)) {
        InputRouter::Key(command, down);
        return;
    }
    const unsigned text = TextKeyOf(key.keysym.sym);
    if (!text) return;
    const int scancode = key.keysym.scancode;
    if (down) {
        // The press goes out with the character of the text event that follows.
        textKeys_[scancode] = TextKey{text, false};
        // A text event does not name its key, so Text finds it through this. Auto-repeat comes
        // here again and marks the key as not pressed, so each repeat's text goes out as a press
        // with its character.
        lastTextScancode_ = scancode;
        return;
    }
    auto it = textKeys_.find(scancode);
    // A release without a recorded press, as when the key went down in another window, is dropped.
    if (it == textKeys_.end()) return;
    // A key that typed nothing (with Ctrl held) is still pressed and let go.
    if (!it->second.pressed) InputRouter::Key(it->second.virtualKey, true);
    // Uses the stored key, which Text may have changed, so the release matches the press.
    InputRouter::Key(it->second.virtualKey, false);
    textKeys_.erase(it);
    if (lastTextScancode_ == scancode) lastTextScancode_ = -1;
}

void SdlHost::Text(const char* utf8) {
    // One event may bring several characters: "ab" after one key gives 'a' to that key, still
    // held, and presses and releases a key for 'b'.
    for (char16_t c : FromUtf8(utf8)) {
        auto it = textKeys_.find(lastTextScancode_);
        if (it != textKeys_.end() && !it->second.pressed) {
            // The key just pressed typed this character.
            if (it->second.virtualKey == VK_PACKET) it->second.virtualKey = VirtualKeyForCharacter(c);
            it->second.pressed = true;
            InputRouter::Key(it->second.virtualKey, true, c);
        } else {
            // A character with no key of its own (an input method's).
            const UINT key = VirtualKeyForCharacter(c);
            InputRouter::Key(key, true, c);
            InputRouter::Key(key, false);
        }
    }
}

void SdlHost::Mouse(int x, int y, int action) {
    // At zoom 3, window x 100 is device x 33. A drag can leave the window, so the result is kept
    // within the screen.
    const int deviceX = std::clamp(x / zoom_, 0, width_ - 1);
    const int deviceY = std::clamp(y / zoom_, 0, height_ - 1);
    // Actions 0, 1 and 2 are down, move and up. HandleEvent sends moves only while stylusDown_ is
    // set, and a release without a press here is ignored.
    if (action == 0) {
        stylusDown_ = true;
        InputRouter::Stylus(StylusAction::Down, deviceX, deviceY);
    } else if (action == 1) {
        InputRouter::Stylus(StylusAction::Move, deviceX, deviceY);
    } else if (stylusDown_) {
        stylusDown_ = false;
        InputRouter::Stylus(StylusAction::Up, deviceX, deviceY);
    }
}

}  // namespace pal
