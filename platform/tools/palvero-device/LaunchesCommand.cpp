// palvero-device launches: prints the device's launch log.
#include <ostream>
#include <system_error>

#include "DeviceTool.h"
#include "kernel/LaunchLog.h"

namespace pal::tool {

// Works without a running program: the log is read straight from the device's folder, and the
// device is not opened.
int RunLaunches(ToolContext& context) {
    if (!context.args.empty()) {
        context.err << "palvero-device: launches: unknown argument \"" << context.args[0] << "\"\n"
                    << "usage: palvero-device [--device DIR] launches\n";
        return kExitUsage;
    }
    std::error_code ec;
    // Checked first so that a wrong folder gives an error, not an empty list that looks like a
    // device with no launches.
    if (!std::filesystem::exists(context.root / "profile.ini", ec))
        return Fail(context, context.root.string() + " holds no device (make one with \"init\")");
    for (const auto& launch : ReadLaunchLog(context.root))
        context.out << launch.time << "\t" << launch.program << "\t" << launch.arguments << "\t" << launch.action
                    << "\n";
    return kExitOk;
}

}  // namespace pal::tool
