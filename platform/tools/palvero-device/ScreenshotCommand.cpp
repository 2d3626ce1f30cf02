// palvero-device screenshot OUT.png: the screen of the program in front.
#include <ostream>

#include "AutomationClient.h"
#include "device/BusPayloadReader.h"
#include "host/AutomationTopics.h"
#include "host/ScreenPng.h"

namespace pal::tool {

int RunScreenshot(ToolContext& context) {
    std::optional<pid_t> pid;
    // Has to run before the count below: with --pid and its value taken out of the arguments, the
    // output file must be the only one left.
    if (!AutomationClient::TakePidOption(context, &pid)) return kExitUsage;
    if (context.args.size() != 1) {
        context.err << "usage: palvero-device [--device DIR] screenshot OUT.png [--pid PID]\n";
        return kExitUsage;
    }
    if (!AutomationClient::OpenDevice(context)) return kExitFailure;
    auto program = AutomationClient::ChooseProgram(context, pid);
    if (!program) return kExitFailure;
    auto reply = AutomationClient::Ask(*program, automation::kScreen);
    if (!reply) return Fail(context, "process " + std::to_string(*program) + " did not answer");
    BusPayloadReader in(*reply);
    std::uint32_t width = 0, height = 0;
    // The size comes from another process and decides the allocation below, so it is bounded
    // first. At 4096 by 4096 the buffer holds 16777216 pixels, 64 MiB.
    if (!in.U32(&width) || !in.U32(&height) || width == 0 || height == 0 || width > 4096 || height > 4096)
        return Fail(context, "the screen's size came back wrong");
    // Widened before the multiplication so that the product is computed as a size_t.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (auto& pixel : pixels) {
        if (!in.U32(&pixel)) return Fail(context, "the screen's pixels came back short");
    }
    // The pixel data must match the size exactly: a 240 by 320 screen takes 76800 values, no fewer
    // and no more.
    if (!in.Finished()) return Fail(context, "the screen came back with more than its pixels");
    const std::filesystem::path out = context.args[0];
    if (!WriteScreenPng(static_cast<int>(width), static_cast<int>(height), pixels, out))
        return Fail(context, "cannot write " + out.string());
    context.out << out.string() << "\n";
    return kExitOk;
}

}  // namespace pal::tool
