/*
 * Holds the command table of palvero-device and the shared way to report a failure. A row ties a
 * command's name and help text to the function that runs it, so a caller can find the row by name
 * and call its run pointer with a ToolContext. That function gets the device's folder, its
 * arguments and both output streams from the context and gives back an exit code. Fail fits into
 * this path by writing the message and yielding the failure code in one expression, so a command
 * can end with "return Fail(...)".
 */
#include "DeviceTool.h"

#include <ostream>

namespace pal::tool {

// A row is filled by position: name, synopsis, description, run. A new command therefore needs its
// function declared in DeviceTool.h and a row here with the four values in that order. The help
// text is plain data and is not tied to the code it describes: the default profile "pocketpc" and
// the default seed 1, for instance, are set in RunInit, and several commands spell out their usage
// line again in their own error messages. A change to an option has to be made in both places.
const std::vector<ToolCommand>& ToolCommands() {
    // Built on the first call and kept until the program ends, so the returned reference and
    // pointers to rows stay valid. The rows hold bare pointers to string literals, which have the
    // same lifetime; text put together at run time would need an owner of its own. A description
    // separates its lines with \n and has none after the last one, a form that new rows should
    // keep.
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
        {"outbox", "outbox",
         "Lists the messages waiting in the device's outbox, oldest first, one a line\n"
         "as FILE<tab>TO<tab>CC<tab>SUBJECT; the files are in the folder \"outbox\"\n"
         "of the device.",
         RunOutbox},
        {"sounds", "sounds",
         "Prints the device's sound log, oldest first: one line per sound a program\n"
         "made (MessageBeep), as TIME<tab>SOUND.",
         RunSounds},
        {"screenshot", "screenshot OUT.png [--pid PID]",
         "Saves the screen of the program in front as a PNG, as a person sees it\n"
         "(the top bar and the menu bar included).\n"
         "--pid PID  the screen of that process instead",
         RunScreenshot},
        {"tap", "tap X Y [--pid PID]", "Taps the stylus at the screen point X, Y (Pocket PC).", RunTap},
        {"hold", "hold X Y [--pid PID]", "Holds the stylus still at X, Y long enough for tap-and-hold, then lifts it.",
         RunHold},
        {"key", "key NAME [--down|--up] [--pid PID]",
         "Presses and releases a key (only presses it with --down, only releases it\n"
         "with --up). NAME: left, right, up, down, action (enter), softleft (f1),\n"
         "softright (f2), back (esc), talk (f3), end (f4), star (f8), pound (f9),\n"
         "space, backspace, tab, or a letter or digit.",
         RunKey},
        {"text", "text STRING [--pid PID]", "Types the characters of STRING, each as a key press and release.",
         RunText},
        {"softkey", "softkey left|right [--pid PID]",
         "Presses a soft key of the menu bar in front; fails when it has none there.", RunSoftKey},
        {"windows", "windows [--json]",
         "Prints the window tree of every program on the device: handle, class,\n"
         "text, rectangle on the screen, visible, enabled, focus and checked, the\n"
         "properties a program gave a window for automation (rows=\"...\") and the\n"
         "rows of each list view.",
         RunWindows},
        {"wait-idle", "wait-idle [--timeout MS]",
         "Waits until no program on the device has messages, paints or loads left\n"
         "(default time limit 10000 ms; fails when it runs out).",
         RunWaitIdle},
        {"msgbox", "msgbox [--answer BUTTON] [--json]",
         "Prints the caption, text, icon and buttons of the message box in front;\n"
         "with --answer presses its button BUTTON (ok, cancel, yes, no, retry,\n"
         "abort, ignore). Fails when no message box is open.",
         RunMessageBox},
    };
    return commands;
}

// The message goes to the error stream, which keeps standard output clean for commands whose
// output is read by other programs, such as "export" or "windows --json". The newline is added
// here, so messages are passed without one. Functions that return a bool or an optional, such as
// AutomationClient::OpenDevice, call this for the message and ignore the returned code. A wrong
// command line has a different code, kExitUsage, so commands that want it write their message
// themselves or return that code after the call.
int Fail(ToolContext& context, const std::string& message) {
    context.err << "palvero-device: " << message << "\n";
    return kExitFailure;
}

}  // namespace pal::tool
