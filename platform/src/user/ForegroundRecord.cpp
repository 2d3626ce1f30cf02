#include "user/ForegroundRecord.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "device/AtomicFile.h"
#include "device/BusFolder.h"
#include "user/WindowHandle.h"

namespace pal {

namespace {

// Without a usable bus folder the record stays in the process.
std::mutex g_lock;
HWND g_local = nullptr;

std::filesystem::path RecordFile() {
    std::filesystem::path folder = DeviceBusFolder();
    return folder.empty() ? folder : folder / "foreground";
}

}  // namespace

HWND ForegroundRecord::Read() {
    std::filesystem::path file = RecordFile();
    std::lock_guard<std::mutex> guard(g_lock);
    if (file.empty()) return g_local;
    std::ifstream in(file);
    std::string text;
    if (!(in >> text) || text.size() > 16) return nullptr;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return nullptr;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return HandleFromValue(value);
}

void ForegroundRecord::Write(HWND window) {
    std::filesystem::path file = RecordFile();
    std::lock_guard<std::mutex> guard(g_lock);
    g_local = window;
    if (file.empty()) return;
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64 "\n", HandleValue(window));
    // Every window brought to the front writes it, the program's main window
    // at each start among them.
    WriteFileAtomically(file, text, FileDurability::Runtime);
}

}  // namespace pal
