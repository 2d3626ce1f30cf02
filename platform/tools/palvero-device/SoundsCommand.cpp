// palvero-device sounds: the device's sound log.
#include <ostream>
#include <system_error>

#include "DeviceTool.h"
#include "user/SoundLog.h"

namespace pal::tool {

int RunSounds(ToolContext& context) {
    if (!context.args.empty()) {
        context.err << "usage: palvero-device [--device DIR] sounds\n";
        return kExitUsage;
    }
    // The error_code form turns a folder that cannot be examined into the message below instead of
    // an exception.
    std::error_code ec;
    if (!std::filesystem::exists(context.root / "profile.ini", ec))
        return Fail(context, context.root.string() + " holds no device (make one with \"init\")");
    // Time and sound are parted by a tab, one record to a line. An empty log prints nothing and
    // succeeds.
    for (const SoundRecord& sound : ReadSoundLog(context.root))
        context.out << sound.time << "\t" << sound.sound << "\n";
    return kExitOk;
}

}  // namespace pal::tool
