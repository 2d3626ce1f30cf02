#include "DeviceTool.h"

#include <ostream>

namespace pal::tool {

const std::vector<ToolCommand>& ToolCommands() {
    static const std::vector<ToolCommand> commands = {
        {"init", "init [--profile NAME] [--force]",
         "Makes a device in the device's folder: its profile, the standard folders\n"
         "(\\Windows, \\My Documents, \\Program Files\\Palvero, the storage cards), the\n"
         "registry values the profile implies, and the program installed from the\n"
         "build (the language modules and other files of bin/device-files).\n"
         "--profile NAME  the device's profile (default pocketpc): pocketpc,\n"
         "                pocketpc-vga, pocketpc-landscape, pocketpc-square,\n"
         "                smartphone, smartphone-landscape\n"
         "--force         makes it again over an existing device (its profile,\n"
         "                registry and launch log are replaced, its other files kept)",
         RunInit},
        {"launches", "launches",
         "Prints the device's launch log, oldest first: one line per program the\n"
         "device was asked to start, as TIME<tab>PROGRAM<tab>ARGUMENTS<tab>ACTION.",
         RunLaunches},
    };
    return commands;
}

int Fail(ToolContext& context, const std::string& message) {
    context.err << "palvero-device: " << message << "\n";
    return kExitFailure;
}

}  // namespace pal::tool
