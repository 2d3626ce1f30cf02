// palvero [--device DIR] [--headless] [--zoom N] [the program's command line]
//
// The host: opens the device, shows its screen in a window (or runs without
// one: with --headless, or where there is no display), starts the shell and
// automation, and runs the program's WinMain on this, the program's UI
// thread. SIGTERM and SIGINT close the program as its exit command does.
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/Device.h"
#include "device/HostDisplay.h"
#include "device/HostOptions.h"
#include "gdi/FontEnumeration.h"
#include "host/Automation.h"
#include "host/HostShutdown.h"
#include "host/ProgramCommandLine.h"
#include "host/main/SdlHost.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "platform/user.h"
#include "shell/Shell.h"

namespace {

bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Runs `work` on a thread of its own while the program starts. The thread
// is detached, so that a second signal's immediate exit neither waits for it
// nor finds it unjoined; a normal end waits for the work before the
// process's statics go.
std::future<void> RunBeside(void (*work)()) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread(std::move(task)).detach();
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    const pal::HostOptions options = pal::ParseHostOptions(std::vector<std::string>(argv, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "palvero: " << options.error << "\n"
                  << "usage: palvero [--device DIR] [--headless] [--zoom N] [COMMAND LINE...]\n";
        return 2;
    }
    std::string root = options.device;
    if (root.empty()) {
        const char* env = std::getenv("PALVERO_DEVICE");
        root = env && *env ? env : pal::Device::DefaultRoot().string();
    }
    pal::Device::Open(root);
    // The program enumerates the fonts first thing, and measuring them loads
    // their faces: that starts now, beside the shell's and the program's own
    // start.
    std::future<void> fontFaces = RunBeside(pal::gdi::FontEnumeration::Prepare);
    // Likewise its first sort (the category names, as it reads its
    // settings) loads ICU's collation data, once per process.
    std::future<void> collation = RunBeside([] { CompareStringW(LOCALE_USER_DEFAULT, 0, u"a", -1, u"b", -1); });

    std::unique_ptr<pal::SdlHost> window;
    if (!options.headless) {
        if (DisplayNamed()) window = pal::SdlHost::Start(options.zoom);
        if (!window) std::cerr << "palvero: no display to show the device on; running headless\n";
    }
    pal::SetHostUsesDisplay(window != nullptr);

    // This thread is the program's UI thread: the shell's windows are its.
    pal::Automation::Serve();
    pal::Shell::Start();
    pal::HostShutdown::Install(GetCurrentThreadId());
    std::u16string commandLine = pal::ProgramCommandLine(options.programArgs);
    const int status = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOW);
    pal::HostShutdown::Uninstall();
    window.reset();
    fontFaces.wait();
    collation.wait();
    return status;
}
