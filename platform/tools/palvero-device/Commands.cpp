#include "DeviceTool.h"

#include <ostream>

namespace pal::tool {

const std::vector<ToolCommand>& ToolCommands() {
    static const std::vector<ToolCommand> commands = {
        {"init", "init [--profile NAME] [--force] [--demo [--seed N]]",
         "Makes a device in the device's folder: its profile, the standard folders\n"
         "(\\Windows, \\My Documents, \\Program Files\\Palvero, the storage cards), the\n"
         "registry values the profile implies, and the program installed from the\n"
         "build (the language modules and other files of bin/device-files).\n"
         "--profile NAME  the device's profile (default pocketpc): pocketpc,\n"
         "                pocketpc-vga, pocketpc-landscape, pocketpc-square,\n"
         "                smartphone, smartphone-landscape\n"
         "--force         makes it again over an existing device (its profile,\n"
         "                registry and launch log are replaced, its other files kept)\n"
         "--demo          fills the PIM store with demo data around today: a few\n"
         "                hundred contacts, tasks and appointments, recurring series,\n"
         "                categories, birthdays and a call log\n"
         "--seed N        the demo data of seed N (default 1); the same seed and day\n"
         "                always give the same data",
         RunInit},
        {"import", "import [--ids] FILE.json",
         "Adds the categories, appointments (with recurrence, exceptions and\n"
         "attendees), tasks, contacts (with pictures) and call-log entries of a JSON\n"
         "file to the device's PIM store, in one transaction: a bad value stops the\n"
         "import with a message naming the item and field, and nothing is imported.\n"
         "The fields are the object model's names (\"Subject\", \"Start\", \"FileAs\");\n"
         "dates are ISO local times (\"2026-03-02\" or \"2026-03-02T09:30\").\n"
         "--ids           prints each appointment, task and contact made, one a line:\n"
         "                its place in the file and its object id\n"
         "                (\"appointments[0] 1073741841\")",
         RunImport},
        {"export", "export [--output FILE.json]",
         "Writes the device's PIM store in the form \"import\" reads, to the file or\n"
         "to standard output.",
         RunExport},
        {"delete", "delete OID...",
         "Deletes the appointments, tasks and contacts of the object ids (decimal, as\n"
         "\"import --ids\" prints them, or 0x-hexadecimal) from the device's PIM store,\n"
         "with their categories, exceptions and attendees, in one transaction: an id of\n"
         "no such item stops it and nothing is deleted. Programs running on the device\n"
         "are told, as of any other change.",
         RunDelete},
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
