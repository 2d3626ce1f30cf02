// Options of the host, given before the program's own command line:
//   palvero [--device DIR] [--headless] [--zoom N] [program command line...]
#pragma once

#include <string>
#include <vector>

namespace pal {

struct HostOptions {
    std::string device;                    // --device DIR
    bool headless = false;                 // --headless
    int zoom = 0;                          // --zoom N (0: chosen from the display)
    std::vector<std::string> programArgs;  // everything after the host options
    std::string error;                     // set when an option is malformed
};

// `args` includes the program name at [0].
HostOptions ParseHostOptions(const std::vector<std::string>& args);

}  // namespace pal
