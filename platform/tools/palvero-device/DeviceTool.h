// palvero-device: the device's command-line tool. Each command is one entry
// of the table in Commands.cpp; add a command there with its usage text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace pal::tool {

struct ToolContext {
    std::filesystem::path root;     // the device's folder (absolute)
    std::vector<std::string> args;  // the command's own arguments
    std::ostream& out;
    std::ostream& err;
};

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the command could not do its work
constexpr int kExitUsage = 2;    // the command line is wrong

struct ToolCommand {
    const char* name;
    const char* synopsis;     // "init [--profile NAME] [--force]"
    const char* description;  // lines indented by the help text
    int (*run)(ToolContext& context);
};

const std::vector<ToolCommand>& ToolCommands();

// The commands (one file each).
int RunInit(ToolContext& context);
int RunLaunches(ToolContext& context);
int RunOutbox(ToolContext& context);
int RunImport(ToolContext& context);
int RunExport(ToolContext& context);
int RunDelete(ToolContext& context);
int RunSounds(ToolContext& context);
int RunScreenshot(ToolContext& context);
int RunTap(ToolContext& context);
int RunHold(ToolContext& context);
int RunKey(ToolContext& context);
int RunText(ToolContext& context);
int RunSoftKey(ToolContext& context);
int RunWindows(ToolContext& context);
int RunWaitIdle(ToolContext& context);
int RunMessageBox(ToolContext& context);

// Imports a PIM exchange document (PimCommands.cpp); `what` names it in
// messages; `printIds` prints each item's place in it and object id. The
// device must be open.
int ImportDocument(ToolContext& context, const std::string& json, const std::string& what, bool printIds);
// Fills the open device's PIM store with the demo data of `seed` around today.
int FillDemoData(ToolContext& context, std::uint32_t seed);

// Prints "palvero-device: MESSAGE" on the error stream and returns kExitFailure.
int Fail(ToolContext& context, const std::string& message);

}  // namespace pal::tool
