// palvero-device, run as a program the way the README and the tests use it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "TempDevice.h"
#include "device/Device.h"
#include "kernel/LaunchLog.h"
#include "platform/kernel.h"
#include "platform/registry.h"

// POSIX leaves it to the program to declare this variable. Tool copies the environment from it.
extern char** environ;

namespace pal::testing {
namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the program could not be started or was ended by a signal, so it
// equals none of the codes the tests expect.
struct ToolRun {
    int exit = -1;
    std::string out, err;
};

// A file that is missing or cannot be opened reads as "".
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tool runs the real program in a process of its own, while RegistryDword and the tests open the
// resulting device in this process to see what the program left there.
class DeviceTool : public ::testing::Test {
protected:
    // Runs the tool with `args`; `device` in $PALVERO_DEVICE when given.
    ToolRun Tool(std::vector<std::string> args, const std::string& device = "") {
        std::vector<std::string> env;
        // Copies the environment without PALVERO_DEVICE, so a value set in the caller's shell
        // cannot decide which device a test works on.
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("PALVERO_DEVICE=", 0) != 0) env.push_back(*e);
        if (!device.empty()) env.push_back("PALVERO_DEVICE=" + device);
        args.insert(args.begin(), (BuildDir() / "bin" / "palvero-device").string());
        // The pointers lead into the strings of args and env, so neither vector may change from
        // here until the program is started. Both arrays end with a null pointer, as posix_spawn
        // requires.
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        // Files rather than pipes: the program can write any amount while this process just waits
        // for it, where a full pipe would block both. O_TRUNC lets several runs in one test use
        // the same two files.
        fs::path out = scratch_.Path() / "out", err = scratch_.Path() / "err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ToolRun run;
        // posix_spawn returns the error number itself, with 0 for success. The file actions are
        // released on either path before the result is looked at.
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return run;
        int status = 0;
        // The exit code is taken only after a normal exit, as it has no meaning for a process
        // ended by a signal.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit = WEXITSTATUS(status);
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // Opening the device makes it the current one, so the registry calls read its registry, and it
    // stays current after the return. A missing key or value gives 0xFFFFFFFF, which differs from
    // both the 0 and the 1 the tests look for.
    DWORD RegistryDword(const fs::path& root, const char16_t* key, const char16_t* name) {
        Device::Open(root);
        HKEY k = nullptr;
        DWORD value = 0xFFFFFFFF, size = sizeof value;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) == ERROR_SUCCESS) {
            RegQueryValueExW(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(k);
        }
        return value;
    }

    // Holds the captured output of the program, apart from folder_, so it cannot turn up among the
    // files of a device.
    TempFolder scratch_;
    TempFolder folder_;
    // Only a path: the folder is not created, so init starts from nothing. It is built from
    // folder_ and must be declared after it.
    fs::path device_ = folder_.Path() / "device";
};

TEST_F(DeviceTool, InitMakesADeviceWithTheProgramInstalled) {
    struct Case {
        const char* profile;
        DWORD keyboard;
    };
    for (const Case& c : {Case{"pocketpc", 0}, Case{"pocketpc-landscape", 1}, Case{"smartphone", 0}}) {
        TempFolder folder;
        fs::path root = folder.Path() / "device";
        ToolRun run = Tool({"--device", root.string(), "init", "--profile", c.profile});
        ASSERT_EQ(run.exit, 0) << run.err;
        EXPECT_NE(run.out.find("Made a"), std::string::npos) << run.out;

        auto profile = Profile::Load(root / "profile.ini");
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->name, c.profile);
        for (const char* folderName : {"Windows", "My Documents", "Program Files/Palvero", "Storage Card"})
            EXPECT_TRUE(fs::is_directory(root / folderName)) << folderName;
        fs::path module = root / "Program Files" / "Palvero" / "Palvero.exe.0409.mui";
        ASSERT_TRUE(fs::is_regular_file(module));
        // Compared byte by byte with the file in the build, so a cut-off or outdated copy fails.
        EXPECT_EQ(ReadFile(module), ReadFile(BuildDir() / "bin" / "device-files" / "Palvero.exe.0409.mui"));
        // The Palvero.exe on the device is searched as text: its Host= entry must give the full
        // path of the program in this build.
        EXPECT_NE(ReadFile(root / "Program Files" / "Palvero" / "Palvero.exe")
                      .find("Host=" + (BuildDir() / "bin" / "palvero").string()),
                  std::string::npos);
        // This call also makes the new device the current one, which the LoadLibraryW below needs
        // to look for the module there.
        EXPECT_EQ(RegistryDword(root, u"Software\\Microsoft\\Shell", u"HasKeyboard"), c.keyboard) << c.profile;

        // The program finds its language module on the new device.
        HMODULE language = LoadLibraryW(u"Palvero.exe.0409.mui");
        EXPECT_NE(language, nullptr);
        FreeLibrary(language);
    }
}

TEST_F(DeviceTool, TheDeviceComesFromTheEnvironmentWithoutDevice) {
    // With init as the only argument, the folder can come only from the variable.
    ToolRun run = Tool({"init"}, device_.string());
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_TRUE(fs::exists(device_ / "profile.ini"));
}

TEST_F(DeviceTool, InitRefusesToOverwriteWithoutForce) {
    ASSERT_EQ(Tool({"--device", device_.string(), "init"}).exit, 0);
    Device::Open(device_);
    // Gives the device a record that can be lost: the refused init must keep it and the forced one
    // must clear it.
    LaunchRecord launch{"", "\\windows\\iexplore.exe", "http://example.com", kLaunchRecorded, 0};
    ASSERT_TRUE(AppendLaunch(launch));
    const std::string profile = ReadFile(device_ / "profile.ini");

    ToolRun again = Tool({"--device", device_.string(), "init", "--profile", "pocketpc-landscape"});
    EXPECT_EQ(again.exit, 1);
    // The second init names another profile, so if it had written anything, profile.ini would no
    // longer equal the text saved before.
    EXPECT_NE(again.err.find("already holds a device"), std::string::npos) << again.err;
    EXPECT_EQ(ReadFile(device_ / "profile.ini"), profile);
    EXPECT_EQ(ReadLaunchLog(device_).size(), 1u);

    // Uses the --option=value spelling too, which must mean the same as the two separate arguments
    // above.
    ToolRun forced = Tool({"--device=" + device_.string(), "init", "--profile=pocketpc-landscape", "--force"});
    ASSERT_EQ(forced.exit, 0) << forced.err;
    EXPECT_EQ(Profile::Load(device_ / "profile.ini")->name, "pocketpc-landscape");
    EXPECT_TRUE(ReadLaunchLog(device_).empty());
    // The landscape profile has a keyboard and the first one has none, so a 1 shows that the
    // registry was made anew as well.
    EXPECT_EQ(RegistryDword(device_, u"Software\\Microsoft\\Shell", u"HasKeyboard"), 1u);
}

TEST_F(DeviceTool, InitLeavesAFolderThatIsNoDeviceAlone) {
    fs::create_directories(device_);
    std::ofstream(device_ / "notes.txt") << "mine";
    // Force may replace a device but not a folder of other files, so both rounds must fail alike.
    for (bool force : {false, true}) {
        std::vector<std::string> args = {"--device", device_.string(), "init"};
        if (force) args.push_back("--force");
        ToolRun run = Tool(args);
        EXPECT_EQ(run.exit, 1);
        EXPECT_NE(run.err.find("not empty"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(device_ / "profile.ini"));
    // One entry, notes.txt, is left, so the refused runs added nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(device_), fs::directory_iterator()), 1);
}

// The keypad letter map of the device's registry, value by value in the
// order they were set; "missing" when the key is not there.
std::vector<std::pair<std::u16string, std::u16string>> PhoneDigitValues(const fs::path& root, bool& missing) {
    Device::Open(root);
    std::vector<std::pair<std::u16string, std::u16string>> values;
    HKEY key = nullptr;
    // A profile without a map has no key at all, which is told apart here from a key without
    // values.
    missing = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Shell\\PhoneKeyMatch\\PhoneDigits", 0, KEY_READ,
                            &key) != ERROR_SUCCESS;
    if (missing) return values;
    for (DWORD i = 0;; ++i) {
        // The name has room for 31 characters and the ending zero. The data is offered as 128
        // bytes, which is 64 characters of two bytes, so the 65th stays zero and the text always
        // ends.
        WCHAR name[32], data[65] = {};
        // The name's size counts characters and the data's size counts bytes. The call overwrites
        // both with the lengths it found, so they are set again for each value.
        DWORD nameSize = 32, dataSize = 128, type = 0;
        if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) !=
            ERROR_SUCCESS)
            break;
        EXPECT_EQ(type, REG_SZ) << i;
        values.emplace_back(name, data);
    }
    RegCloseKey(key);
    return values;
}

TEST_F(DeviceTool, InitGivesASmartphoneItsKeypadLetterMap) {
    struct Case {
        const char* profile;
        size_t keys;  // 0: no map at all
        std::u16string firstName, firstCodes;
    };
    for (const Case& c : {Case{"pocketpc", 0, u"", u""}, Case{"smartphone", 8, u"2", u"41,42,43"},
                          Case{"smartphone-landscape", 10, u"1", u"52,72"}}) {
        TempFolder folder;
        fs::path root = folder.Path() / "device";
        ToolRun run = Tool({"--device", root.string(), "init", "--profile", c.profile});
        ASSERT_EQ(run.exit, 0) << run.err;
        bool missing = false;
        auto values = PhoneDigitValues(root, missing);
        EXPECT_EQ(missing, c.keys == 0) << c.profile;
        ASSERT_EQ(values.size(), c.keys) << c.profile;
        if (c.keys == 0) continue;
        EXPECT_EQ(values[0].first, c.firstName) << c.profile;
        EXPECT_EQ(values[0].second, c.firstCodes) << c.profile;
        // A keypad key carries three or four letters; a keyboard's digit key
        // one letter in both cases, few enough that the program matches
        // letters key by key rather than as digits.
        for (const auto& [name, codes] : values) {
            // One more than the commas: "41,42,43" has two commas and so three codes.
            const auto characters = std::count(codes.begin(), codes.end(), u',') + 1;
            if (c.keys == 8)
                EXPECT_GE(characters, 3) << c.profile;
            else
                EXPECT_EQ(characters, 2) << c.profile;
        }
    }
}

// A map is given as name:codes entries parted by semicolons. Writing the profile out and parsing
// it again must give the same entries in the same order.
TEST(DeviceProfile, PhoneKeyMatchIsReadAndWrittenAsTheRegistryHoldsIt) {
    std::string error;
    auto profile = Profile::Parse("Name=smartphone\nPhoneKeyMatch=2:41,42,43; *:2b\n", &error);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->phoneKeys, (std::vector<PhoneKey>{{"2", "41,42,43"}, {"*", "2b"}}));
    auto again = Profile::Parse(profile->ToText());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->phoneKeys, profile->phoneKeys);
    // Given empty, the named profile's map is gone.
    EXPECT_TRUE(Profile::Parse("Name=smartphone\nPhoneKeyMatch=\n")->phoneKeys.empty());
    // The named profile does have a map, so the empty result above comes from the empty setting
    // and not from the profile.
    EXPECT_FALSE(Profile::Named("smartphone")->phoneKeys.empty());
    EXPECT_TRUE(Profile::Named("pocketpc")->phoneKeys.empty());

    // In turn: no colon, no name before it, a g that is no hex digit, a second entry without
    // codes, and a name of 32 characters, one more than fits a 32-character buffer with its ending
    // zero.
    for (const char* bad : {"2", ":41", "2:4g", "2:41;3", "12345678901234567890123456789012:41"})
        EXPECT_FALSE(Profile::Parse(std::string("PhoneKeyMatch=") + bad + "\n")) << bad;
    // The two sides of the limit: 63 characters of codes and an ending zero make 64, the most that
    // is accepted, and one more is refused.
    EXPECT_FALSE(Profile::Parse("PhoneKeyMatch=2:" + std::string(64, '4') + "\n"));
    EXPECT_TRUE(Profile::Parse("PhoneKeyMatch=2:" + std::string(63, '4') + "\n"));
}

TEST_F(DeviceTool, WrongCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* says;
    };
    const std::string dir = device_.string();
    // The rows show two kinds of failure. Exit code 2 is for a command line that cannot be
    // understood, and 1 for one that can but fails on what it names, such as an unknown profile or
    // a folder without a device.
    const Case cases[] = {
        {{"--device", dir, "init", "--profile", "palmtop"}, 1, "unknown profile \"palmtop\" (profiles: pocketpc,"},
        {{"--device", dir, "init", "--demo-of-nothing"}, 2, "init: unknown argument \"--demo-of-nothing\""},
        {{"--device", dir, "frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"--device"}, 2, "--device needs a folder"},
        {{"--verbose", "init"}, 2, "unknown option --verbose"},
        {{}, 2, "no command given"},
        {{"--device", dir, "launches"}, 1, "holds no device"},
        {{"--device", dir, "launches", "extra"}, 2, "launches: unknown argument"},
        {{"--device", dir, "outbox"}, 1, "holds no device"},
        {{"--device", dir, "outbox", "extra"}, 2, "outbox: unknown argument"},
    };
    for (const auto& c : cases) {
        ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exit, c.exit) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Complaints go to the error stream alone, so a script that reads the output is never
        // handed one as data.
        EXPECT_EQ(run.out, "") << c.says;
    }
    // Some of the rows do ask for init, so this shows that their arguments are checked before
    // anything is created.
    EXPECT_FALSE(fs::exists(device_));
}

TEST_F(DeviceTool, HelpDescribesEveryCommand) {
    ToolRun run = Tool({"--help"});
    ASSERT_EQ(run.exit, 0);
    // Help that was asked for is a result: it goes to the normal output with exit code 0, unlike
    // the complaint about a missing command.
    EXPECT_EQ(run.err, "");
    for (const char* text : {"usage: palvero-device [--device DIR] COMMAND", "init [--profile NAME] [--force]",
                             "launches", "--device DIR", "$PALVERO_DEVICE", "pocketpc-vga", "smartphone-landscape"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    ToolRun command = Tool({"init", "--help"});
    ASSERT_EQ(command.exit, 0);
    EXPECT_NE(command.out.find("--force"), std::string::npos);
    EXPECT_FALSE(fs::exists(device_));
}

TEST_F(DeviceTool, LaunchesPrintsTheLaunchLog) {
    ASSERT_EQ(Tool({"--device", device_.string(), "init"}).exit, 0);
    ToolRun empty = Tool({"--device", device_.string(), "launches"});
    EXPECT_EQ(empty.exit, 0);
    // An empty log is a success that prints nothing, where a folder without a device gives exit
    // code 1.
    EXPECT_EQ(empty.out, "");

    // Makes the device current in this process, so the launches below are logged on the device
    // that the program reads afterwards.
    Device::Open(device_);
    // CreateProcessW takes its command line as a writable buffer, so the text is kept in a string
    // and not passed as a literal.
    std::u16string address = u"http://example.com/themes.htm";
    ASSERT_TRUE(CreateProcessW(u"\\windows\\iexplore.exe", address.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, nullptr));
    // Quoted because the path has a space. The log shows it without the quotes. No such file is on
    // the device, so the launch itself succeeds but is logged as package-missing.
    std::u16string package = u"\"\\My Documents\\update.cab\"";
    ASSERT_TRUE(CreateProcessW(u"\\windows\\wceload.exe", package.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, nullptr));
    ToolRun run = Tool({"--device", device_.string(), "launches"});
    ASSERT_EQ(run.exit, 0) << run.err;
    std::istringstream lines(run.out);
    std::string first, second, more;
    std::getline(lines, first);
    std::getline(lines, second);
    // A third line must not exist, so each launch is logged exactly once.
    EXPECT_FALSE(std::getline(lines, more));
    // The search begins at the first tab, so whatever the line holds before it is left open.
    EXPECT_NE(first.find("\t\\windows\\iexplore.exe\thttp://example.com/themes.htm\trecorded"), std::string::npos)
        << first;
    EXPECT_NE(second.find("\t\\windows\\wceload.exe\t\\My Documents\\update.cab\tpackage-missing"), std::string::npos)
        << second;
}

TEST_F(DeviceTool, OutboxListsTheMessagesAMailtoAddressMade) {
    ASSERT_EQ(Tool({"--device", device_.string(), "init"}).exit, 0);
    ToolRun empty = Tool({"--device", device_.string(), "outbox"});
    EXPECT_EQ(empty.exit, 0) << empty.err;
    EXPECT_EQ(empty.out, "");

    Device::Open(device_);
    // %C3%A9 is the UTF-8 form of é in percent encoding. The listing must show those two bytes
    // decoded, as "Caf\xC3\xA9".
    std::u16string address = u"mailto:ana@example.com?cc=bo@example.com&subject=Caf%C3%A9";
    ASSERT_TRUE(CreateProcessW(u"\\windows\\tmail.exe", address.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, nullptr));
    ToolRun run = Tool({"--device", device_.string(), "outbox"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const size_t tab = run.out.find('\t');
    ASSERT_NE(tab, std::string::npos) << run.out;
    // The file name is not known in advance, so only its ending is checked. The rest is compared
    // whole, down to the newline, which also rules out a second message.
    EXPECT_TRUE(run.out.substr(0, tab).ends_with(".eml")) << run.out;
    EXPECT_EQ(run.out.substr(tab), "\tana@example.com\tbo@example.com\tCaf\xC3\xA9\n");
}

}  // namespace

TEST_F(DeviceTool, DemoDataImportAndExport) {
    // A fixed seed makes the demo data repeatable, which the comparison with a second device
    // relies on.
    ToolRun demo = Tool({"--device", device_.string(), "init", "--demo", "--seed", "3"});
    ASSERT_EQ(demo.exit, 0) << demo.err;
    EXPECT_NE(demo.out.find("Imported 10 categories"), std::string::npos) << demo.out;
    const fs::path file = folder_.Path() / "pim.json";
    ToolRun exported = Tool({"--device", device_.string(), "export", "--output", file.string()});
    ASSERT_EQ(exported.exit, 0) << exported.err;

    // Another device of the same seed, made the same day, holds the same data.
    TempFolder other;
    const fs::path twin = other.Path() / "device";
    ASSERT_EQ(Tool({"--device", twin.string(), "init", "--demo", "--seed", "3"}).exit, 0);
    // Without --output the export goes to the normal output, so this also compares the two ways of
    // exporting byte for byte.
    ToolRun twinExport = Tool({"--device", twin.string(), "export"});
    ASSERT_EQ(twinExport.exit, 0);
    EXPECT_EQ(twinExport.out, ReadFile(file));

    // An export imported into an empty device gives the same export back.
    TempFolder third;
    const fs::path copy = third.Path() / "device";
    ASSERT_EQ(Tool({"--device", copy.string(), "init"}).exit, 0);
    ToolRun imported = Tool({"--device", copy.string(), "import", file.string()});
    ASSERT_EQ(imported.exit, 0) << imported.err;
    // The demo run reports the making of the device first, so its text is compared only from
    // "Imported" on: both ways of adding the data must count the same.
    EXPECT_EQ(imported.out, demo.out.substr(demo.out.find("Imported")));
    EXPECT_EQ(Tool({"--device", copy.string(), "export"}).out, ReadFile(file));

    // A bad file says where it is wrong and adds nothing.
    const fs::path bad = folder_.Path() / "bad.json";
    // The first task is valid and the second is not. Counting from 0, the error is in tasks[1],
    // and the valid task must not be kept either.
    std::ofstream(bad) << R"({"tasks": [{"Subject": "ok"}, {"DueDate": "tomorrow"}]})";
    ToolRun refused = Tool({"--device", copy.string(), "import", bad.string()});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("tasks[1].DueDate: not a date"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("nothing was imported"), std::string::npos) << refused.err;
    // The device already holds data, so an unchanged export shows that the refused import neither
    // added nor removed anything.
    EXPECT_EQ(Tool({"--device", copy.string(), "export"}).out, ReadFile(file));
    // A folder without a device is a failure of the command, 1, while an import without a file
    // name is a wrong command line, 2.
    EXPECT_EQ(Tool({"--device", (folder_.Path() / "none").string(), "export"}).exit, 1);
    EXPECT_EQ(Tool({"--device", copy.string(), "import"}).exit, 2);
}

}  // namespace pal::testing
