// palvero-device outbox: lists the messages waiting in the device's outbox.
#include <ostream>
#include <system_error>

#include "DeviceTool.h"
#include "mail/Outbox.h"

namespace pal::tool {

int RunOutbox(ToolContext& context) {
    if (!context.args.empty()) {
        context.err << "palvero-device: outbox: unknown argument \"" << context.args[0] << "\"\n"
                    << "usage: palvero-device [--device DIR] outbox\n";
        return kExitUsage;
    }
    // With the error_code form, a folder that cannot be looked into counts as holding no device
    // instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(context.root / "profile.ini", ec))
        return Fail(context, context.root.string() + " holds no device (make one with \"init\")");
    // One line for each message, with tabs between file, to, cc and subject. An empty outbox
    // prints nothing and still succeeds.
    for (const auto& message : mail::ReadOutbox(context.root))
        context.out << message.file << "\t" << message.to << "\t" << message.cc << "\t" << message.subject << "\n";
    return kExitOk;
}

}  // namespace pal::tool
