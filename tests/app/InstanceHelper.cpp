// A process that makes the single-instance marker in a static initialiser,
// as the program does, reports whether it existed, and holds it until its
// standard input ends.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/SingleInstance.h"

namespace {

CInstanceMutex g_marker;

}  // namespace

int main() {
    std::printf("existed=%d\n", g_marker.AlreadyExisted() ? 1 : 0);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
