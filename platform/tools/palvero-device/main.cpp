// palvero-device [--device DIR] COMMAND [ARGUMENTS]
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "DeviceTool.h"
#include "device/Device.h"

namespace {

using pal::tool::ToolCommands;

// The command list is built from ToolCommands, the table main also looks names up in, so a command
// added there appears here too.
void PrintUsage(std::ostream& out) {
    out << "usage: palvero-device [--device DIR] COMMAND [OPTIONS]\n"
           "\n"
           "Makes and inspects Palvero's emulated devices. A device is a folder: DIR when\n"
           "--device is given, else $PALVERO_DEVICE, else $XDG_DATA_HOME/palvero/device\n"
           "(~/.local/share/palvero/device).\n"
           "\n"
           "Commands:\n";
    for (const auto& command : ToolCommands()) {
        out << "  " << command.synopsis << "\n";
        // A description may have several lines; splitting it lets each line get the indent.
        std::istringstream lines(command.description);
        std::string line;
        while (std::getline(lines, line)) out << "      " << line << "\n";
    }
    out << "\n"
           "Options:\n"
           "  --device DIR   the device's folder\n"
           "  --help         this text\n"
           "\n"
           "Exit status: 0 on success, 1 when the command fails, 2 for a wrong command line.\n";
}

// Returns the exit status for a wrong command line so that callers can report and leave in one
// statement.
int UsageError(const std::string& message) {
    std::cerr << "palvero-device: " << message << "\n"
              << "Try \"palvero-device --help\".\n";
    return pal::tool::kExitUsage;
}

}  // namespace

// Options for the tool itself come before the command, and the first argument without a leading
// dash ends them. What follows belongs to the command.
int main(int argc, char** argv) {
    std::string device;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return pal::tool::kExitOk;
        }
        if (arg == "--device") {
            if (i + 1 >= argc) return UsageError("--device needs a folder");
            device = argv[++i];
        } else if (arg.rfind("--device=", 0) == 0) {
            // Skips the nine characters of "--device=".
            device = arg.substr(9);
        } else if (arg.rfind("-", 0) == 0) {
            return UsageError("unknown option " + arg);
        } else {
            break;
        }
        // Catches an empty folder from either spelling. Without it, an empty value would look like
        // a missing option below and quietly select the default device.
        if (device.empty()) return UsageError("--device needs a folder");
    }
    if (i >= argc) return UsageError("no command given");
    std::string name = argv[i++];
    const pal::tool::ToolCommand* command = nullptr;
    for (const auto& c : ToolCommands())
        if (name == c.name) command = &c;
    if (!command) return UsageError("unknown command \"" + name + "\"");

    if (device.empty()) {
        const char* env = std::getenv("PALVERO_DEVICE");
        // A variable that is set but empty counts as unset.
        device = env && *env ? env : pal::Device::DefaultRoot().string();
    }
    pal::tool::ToolContext context{std::filesystem::absolute(device).lexically_normal(), {}, std::cout, std::cerr};
    // A trailing slash survives normalization and leaves an empty file name: "/tmp/dev/" becomes
    // "/tmp/dev" here, so both spellings give the same root.
    if (!context.root.empty() && context.root.filename().empty()) context.root = context.root.parent_path();
    for (; i < argc; ++i) {
        // Found anywhere after the command, --help prints that command's text and keeps it from
        // running.
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << "usage: palvero-device [--device DIR] " << command->synopsis << "\n\n"
                      << command->description << "\n";
            return pal::tool::kExitOk;
        }
        context.args.push_back(argv[i]);
    }
    // The command's result becomes the exit status of the process.
    return command->run(context);
}
