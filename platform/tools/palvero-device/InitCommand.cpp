// palvero-device init: makes a device and installs the program into it.
#include <cstdlib>
#include <memory>
#include <ostream>
#include <system_error>
#include <type_traits>

#include "DeviceTool.h"
#include "device/AtomicFile.h"
#include "device/Device.h"
#include "device/PathMapper.h"
#include "device/Profile.h"
#include "modules/ProgramModule.h"
#include "platform/registry.h"
#include "runtime/Utf.h"

namespace pal::tool {

namespace {

namespace fs = std::filesystem;

// The files a device's program folder is installed from: bin/device-files
// beside this tool in the build.
fs::path DeviceFilesFolder() {
    // Starts from the running executable rather than the current folder, so init works from
    // wherever it is called: /build/bin/palvero-device gives /build/bin/device-files. An empty
    // path means the link could not be read, and RunInit tests for that.
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path() / "device-files";
}

// A path that is no folder gives false, so RunInit also refuses a root that is an ordinary file.
// The default-made iterator is the end iterator; equality means there is no first entry.
bool IsEmptyFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec) && fs::directory_iterator(folder, ec) == fs::directory_iterator();
}

// Host path of a device folder, made when missing.
bool MakeDeviceFolder(const std::u16string& devicePath, fs::path& host, std::string& error) {
    // The device path is translated to a host path first, since create_directories works on the
    // host. A folder that already exists is no error, which lets init --force pass over the
    // folders of the old device. The output host is set only on success and error only on failure.
    MappedPath mapped;
    if (MapDevicePath(devicePath.c_str(), mapped) != ERROR_SUCCESS) {
        error = "cannot use the folder " + ToUtf8(devicePath);
        return false;
    }
    std::error_code ec;
    fs::create_directories(mapped.host, ec);
    if (ec) {
        error = "cannot make " + mapped.host.string() + ": " + ec.message();
        return false;
    }
    host = mapped.host;
    return true;
}

// The keypad's letter map, one text value per key; a device without one
// has no key at all.
LONG SeedPhoneKeys(const Profile& profile) {
    if (profile.phoneKeys.empty()) return ERROR_SUCCESS;
    HKEY created = nullptr;
    LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Shell\\PhoneKeyMatch\\PhoneDigits", 0,
                                  nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &created, nullptr);
    if (result != ERROR_SUCCESS) return result;
    // Closes the key on each way out of the function, including an exception from the string
    // conversions in the loop.
    const std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)> digits(created, &RegCloseKey);
    // Stops at the first value that cannot be written and keeps that error in result for the
    // caller.
    for (size_t i = 0; result == ERROR_SUCCESS && i < profile.phoneKeys.size(); ++i) {
        const std::u16string name = FromUtf8(profile.phoneKeys[i].name);
        const std::u16string codes = FromUtf8(profile.phoneKeys[i].codes);
        // The size of a REG_SZ value is given in bytes and includes the terminating zero: three
        // characters make (3 + 1) * 2 = 8 bytes.
        result = RegSetValueExW(digits.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(codes.c_str()),
                                static_cast<DWORD>((codes.size() + 1) * sizeof(char16_t)));
    }
    if (result == ERROR_SUCCESS) result = RegFlushKey(HKEY_LOCAL_MACHINE);
    return result;
}

// The registry values that the program reads and that follow from the
// profile.
bool SeedRegistry(const Profile& profile, std::string& error) {
    // Each step runs only while result is still ERROR_SUCCESS, so the message at the end carries
    // the code of the first step that failed. The key is closed as soon as it has been opened and
    // written, whether or not the write worked, and closing does not touch result.
    HKEY shell = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Shell", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &shell, nullptr);
    if (result == ERROR_SUCCESS) {
        DWORD hasKeyboard = profile.keyboard ? 1 : 0;
        result = RegSetValueExW(shell, u"HasKeyboard", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&hasKeyboard),
                                sizeof hasKeyboard);
        RegCloseKey(shell);
    }
    // This flush covers the current user's root key; SeedPhoneKeys writes under the local machine
    // and flushes that root itself.
    if (result == ERROR_SUCCESS) result = RegFlushKey(HKEY_CURRENT_USER);
    if (result == ERROR_SUCCESS) result = SeedPhoneKeys(profile);
    if (result != ERROR_SUCCESS) {
        error = "cannot write the device's registry (error " + std::to_string(result) + ")";
        return false;
    }
    return true;
}

bool InstallProgram(const fs::path& from, const fs::path& programFolder, int& files, std::string& error) {
    std::error_code ec;
    files = 0;
    // The walk reports a folder before its contents, so a target folder exists by the time its
    // files are copied. The error_code forms are used throughout so that a failure ends the loop
    // and reaches the message below instead of throwing.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec)) continue;  // only what the build made, never what a link points to
        // Keeps the layout below the source folder: from/sub/a.dat is copied to
        // programFolder/sub/a.dat.
        fs::path target = programFolder / fs::relative(it->path(), from, ec);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (it->is_regular_file(ec)) {
            // Overwriting lets init --force refresh an installed program; files in the program
            // folder that the build does not have are left alone.
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
            ++files;
        }
        if (ec) break;
    }
    if (ec) {
        error = "cannot install the program from " + from.string() + ": " + ec.message();
        return false;
    }
    // "Palvero.exe" names the host program that runs as the device's program.
    fs::path host = from.parent_path() / "palvero";
    // Written after the copying, so this text wins over a copied file of the same name. With
    // device-files in /build/bin the line reads Host=/build/bin/palvero, a path into the build:
    // the device needs that host program to stay where it is.
    if (!WriteFileAtomically(
            programFolder / ToUtf8(kProgramFileName),
            "# Palvero's program on this device is the host program below.\nHost=" + host.string() + "\n")) {
        error = "cannot write " + (programFolder / ToUtf8(kProgramFileName)).string();
        return false;
    }
    // Counts the file just written, so 12 copied files are reported as 13.
    ++files;
    return true;
}

// A text file in the program's own form: UTF-16LE with its byte-order mark.
bool WriteUtf16File(const fs::path& path, const std::u16string& text) {
    // The bytes are put together by hand, low byte first, so the result does not depend on the
    // host's byte order: "A" (0x0041) becomes 41 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return WriteFileAtomically(path, bytes);
}

// The demo's settings, where the program folder has none yet: each demo
// category in a colour of its own ("categoryinfo.dat", Name=00RRGGBB), and
// appointment rows marked with their category's colour
// ("App.IndicatorColors" 2), so that a first look shows what the program
// does with categories.
bool InstallDemoSettings(const fs::path& programFolder, std::string& error) {
    static const char16_t* const kCategoryColors =
        u"Business=002a6fdb\r\nPersonal=0043a047\r\nFamily=00e53935\r\nFriends=00fb8c00\r\n"
        u"Holiday=008e24aa\r\nProjects=0000897b\r\nErrands=006d4c41\r\nHealth=00d81b60\r\n"
        u"Travel=00039be5\r\nSports=007cb342\r\n";
    const struct {
        const char* name;
        const char16_t* text;
    } files[] = {{"categoryinfo.dat", kCategoryColors}, {"palvero.dat", u"App.IndicatorColors=2\r\n"}};
    for (const auto& file : files) {
        std::error_code ec;
        const fs::path path = programFolder / file.name;
        // Checked file by file, so one existing settings file is kept while the other is still
        // made. This runs after InstallProgram, so a file that came with the build counts as
        // existing too.
        if (fs::exists(path, ec)) continue;
        if (!WriteUtf16File(path, file.text)) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace

// The arguments, the profile name, the target folder and the build's files are checked before
// anything is written, so a refused call leaves the disk as it was. After that the order matters:
// the profile is saved, the device opened, and then the folders, registry and program are made
// through it.
int RunInit(ToolContext& context) {
    std::string profileName = "pocketpc";
    bool force = false;
    bool demo = false;
    std::uint32_t seed = 1;
    for (size_t i = 0; i < context.args.size(); ++i) {
        const std::string& arg = context.args[i];
        if (arg == "--force") {
            force = true;
        } else if (arg == "--profile" && i + 1 < context.args.size()) {
            profileName = context.args[++i];
        } else if (arg.rfind("--profile=", 0) == 0) {
            // "--profile=" is 10 characters long, so the rest is the name.
            profileName = arg.substr(10);
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--seed" && i + 1 < context.args.size()) {
            const std::string& text = context.args[++i];
            char* end = nullptr;
            const unsigned long value = std::strtoul(text.c_str(), &end, 10);
            // strtoul accepts a minus sign and wraps the value round, hence the test of the first
            // character. *end catches trailing text such as "5x", and the upper limit keeps the
            // cast to 32 bits from changing the number: 4294967296 is refused. Without --demo the
            // seed is checked but has no effect.
            if (text.empty() || *end || value > 0xFFFFFFFFul || text[0] == '-') {
                context.err << "palvero-device: init: --seed wants a whole number, not \"" << text << "\"\n";
                return kExitUsage;
            }
            seed = static_cast<std::uint32_t>(value);
        } else {
            context.err << "palvero-device: init: unknown argument \"" << arg << "\"\n"
                        << "usage: palvero-device [--device DIR] init [--profile NAME] [--force] [--demo [--seed N]]\n";
            return kExitUsage;
        }
    }
    std::optional<Profile> profile = Profile::Named(profileName);
    if (!profile) {
        std::string names;
        for (const auto& n : Profile::Names()) names += (names.empty() ? "" : ", ") + n;
        return Fail(context, "unknown profile \"" + profileName + "\" (profiles: " + names + ")");
    }

    const fs::path& root = context.root;
    std::error_code ec;
    bool isDevice = fs::exists(root / "profile.ini", ec);
    if (isDevice && !force)
        return Fail(context, root.string() + " already holds a device; use \"init --force\" to make it again");
    // Applies with --force too: that option replaces a device but does not allow one to be made
    // among unrelated files.
    if (!isDevice && fs::exists(root, ec) && !IsEmptyFolder(root))
        return Fail(context, root.string() + " is not empty and holds no device; choose a new or empty folder");
    fs::path deviceFiles = DeviceFilesFolder();
    if (deviceFiles.empty() || !fs::is_directory(deviceFiles, ec))
        return Fail(context,
                    "cannot find the program's files in " + deviceFiles.string() + " (build the project first)");

    fs::create_directories(root, ec);
    if (ec) return Fail(context, "cannot make " + root.string() + ": " + ec.message());
    // Done before Device::Open, so the device is not opened on the old registry. The -wal and -shm
    // files belong to the database beside them and have to go with it. A name that does not exist
    // is no error to fs::remove.
    if (isDevice) {
        // Made again: the registry and the launch log start empty.
        for (const char* name : {"registry.db", "registry.db-wal", "registry.db-shm", "launches.log"})
            fs::remove(root / name, ec);
    }
    // From here on the folder counts as a device, so if a later step fails, init has to be run
    // again with --force.
    if (!profile->Save(root / "profile.ini")) return Fail(context, "cannot write " + (root / "profile.ini").string());
    Device& device = Device::Open(root);

    std::string error;
    fs::path folder, programFolder;
    std::vector<std::u16string> folders = {u"\\Windows", u"\\My Documents", kProgramFolder};
    for (const auto& card : profile->storageCards) folders.push_back(u"\\" + FromUtf8(card.name));
    for (const auto& f : folders)
        if (!MakeDeviceFolder(f, folder, error)) return Fail(context, error);
    // The program folder was already made in the loop; this call is there for its host path, which
    // the installing steps need.
    if (!MakeDeviceFolder(kProgramFolder, programFolder, error)) return Fail(context, error);
    if (!SeedRegistry(device.GetProfile(), error)) return Fail(context, error);
    int files = 0;
    if (!InstallProgram(deviceFiles, programFolder, files, error)) return Fail(context, error);

    context.out << "Made a " << profileName << " device in " << root.string() << "\n"
                << "Installed " << files << " files into " << ToUtf8(kProgramFolder) << "\n";
    if (!demo) return kExitOk;
    // Needs the open device and its registry and folders from the steps above. The demo settings
    // follow only when the data went in.
    const int filled = FillDemoData(context, seed);
    if (filled != kExitOk) return filled;
    if (!InstallDemoSettings(programFolder, error)) return Fail(context, error);
    return kExitOk;
}

}  // namespace pal::tool
