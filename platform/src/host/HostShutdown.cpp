/*
 * Turns a request to close, from a signal or from RequestClose, into one byte on a pipe, which a
 * watcher thread reads and answers by posting to the program. Both routes share one counter, so a
 * signal after a click on the close button is the second request. Until Install has set g_watcher,
 * RequestClose and Uninstall do nothing.
 */
#include "host/HostShutdown.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "host/MainWindow.h"
#include "platform/user.h"

namespace pal {

namespace {

constexpr char kClose = 'c';
constexpr char kStop = 's';

std::atomic<int> g_requests{0};
int g_pipe[2] = {-1, -1};
DWORD g_uiThread = 0;
std::thread* g_watcher = nullptr;  // owned; made by Install, ended by Uninstall

void Request(int signal) {
    // fetch_add gives the count before this request: the first sees 0 and goes on, the second sees
    // 1 and exits, with 143 for SIGTERM (128 + 15).
    if (g_requests.fetch_add(1) >= 1) _exit(128 + signal);
    const char byte = kClose;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

void OnSignal(int signal) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    Request(signal);
    errno = saved;
}

void CloseProgram() {
    if (HWND main = FindProgramMainWindow(g_uiThread)) {
        PostMessageW(main, WM_CLOSE, 0, 0);
    } else {
        PostThreadMessageW(g_uiThread, WM_QUIT, 0, 0);
    }
}

void Watch() {
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(g_pipe[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStop) return;
        if (byte == kClose) CloseProgram();
    }
}

}  // namespace

bool HostShutdown::Install(DWORD uiThread) {
    if (g_watcher) return true;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return false;
    // Set before the thread starts, as CloseProgram reads it there without a lock.
    g_uiThread = uiThread;
    g_watcher = new std::thread(Watch);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return true;
}

void HostShutdown::RequestClose() {
    if (g_watcher) Request(SIGTERM);
}

void HostShutdown::Uninstall() {
    if (!g_watcher) return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // Queues behind a close byte already written, so that request is still posted before the
    // watcher returns.
    const char byte = kStop;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    g_watcher->join();
    delete g_watcher;
    g_watcher = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace pal
