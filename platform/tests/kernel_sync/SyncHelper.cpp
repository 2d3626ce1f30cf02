// A second process of the device for the named-mutex tests. It reads one
// command per line and answers each with one line:
//   create NAME   -> "created <1 when it already existed, else 0>"
//   wait MS       -> "wait <WaitForSingleObject result>"
//   release       -> "release <1|0>"
//   close         -> "close <1|0>"
// It ends at end of input, without releasing or closing anything, as a
// crashing process would.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/kernel.h"
#include "runtime/Utf.h"

int main() {
    HANDLE mutex = nullptr;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "create") {
            std::string name;
            std::getline(words >> std::ws, name);
            std::u16string wide = pal::FromUtf8(name);
            mutex = CreateMutexW(nullptr, FALSE, wide.c_str());
            if (!mutex) {
                std::printf("failed %u\n", static_cast<unsigned>(GetLastError()));
            } else {
                std::printf("created %d\n", GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0);
            }
        } else if (command == "wait") {
            DWORD ms = 0;
            words >> ms;
            std::printf("wait %u\n", static_cast<unsigned>(WaitForSingleObject(mutex, ms)));
        } else if (command == "release") {
            std::printf("release %d\n", ReleaseMutex(mutex) ? 1 : 0);
        } else if (command == "close") {
            std::printf("close %d\n", CloseHandle(mutex) ? 1 : 0);
            mutex = nullptr;
        } else {
            std::printf("unknown %s\n", command.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
