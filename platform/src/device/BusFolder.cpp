/*
 * Derives a bus folder path from a device root, then makes the folder and checks it.
 * DeviceBusFolder chains both steps for the current device and returns an empty path when the bus
 * cannot be used. The path depends only on the root, the user and the environment, so processes
 * that agree on these arrive at the same folder without talking to each other.
 */
#include "device/BusFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "device/Device.h"

namespace pal {

namespace {

std::uint64_t Fnv1a64(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// A null path, as getenv gives for an unset variable, fails here. stat follows links, so a link to
// a folder of ours passes.
bool IsOwnFolder(const char* path) {
    struct stat info {};
    return path && *path == '/' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// A socket's path must fit sockaddr_un (108 bytes with its terminator): the
// folder leaves room for "<pid>.sock.new".
constexpr std::size_t kLongestFolder = 80;

}  // namespace

std::filesystem::path BusFolderPathFor(const std::filesystem::path& canonicalRoot) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, Fnv1a64(canonicalRoot.string()));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsOwnFolder(runtime)) {
        std::filesystem::path folder = std::filesystem::path(runtime) / (std::string("palvero-bus-") + hash);
        // With /run/user/1000 the path is 14 + 13 + 16 = 43 characters; one over 80 falls through
        // to the temp folder.
        if (folder.string().size() <= kLongestFolder) return folder;
    }
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    // The 48 covers the name added below: 9 for "/palvero-", up to 10 digits of user id, 5 for
    // "-bus-" and 16 of hash make 40.
    if (ec || temp.string().size() + 48 > kLongestFolder) temp = "/tmp";
    return temp / ("palvero-" + std::to_string(::geteuid()) + "-bus-" + hash);
}

std::string PrepareBusFolder(const std::filesystem::path& folder) {
    const std::string path = folder.string();
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken bits away; the folder must be usable by us.
        ::chmod(path.c_str(), 0700);
    } else if (errno != EEXIST) {
        return "cannot make " + path + ": " + std::strerror(errno);
    }
    struct stat info {};
    // lstat does not follow links, so a link under this name fails the folder check below even
    // when it points at a folder of ours.
    if (::lstat(path.c_str(), &info) != 0) return "cannot inspect " + path + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
    if (info.st_uid != ::geteuid()) return path + " belongs to another user";
    if ((info.st_mode & 07777) != 0700) return path + " is open to other users (mode must be 0700)";
    return {};
}

std::filesystem::path DeviceBusFolder() {
    std::filesystem::path folder = BusFolderPathFor(Device::Current().CanonicalRoot());
    std::string why = PrepareBusFolder(folder);
    if (why.empty()) return folder;
    static std::mutex lock;
    // The set is never freed, so a call made while the process is exiting can still use it.
    static std::set<std::string>* reported = new std::set<std::string>;
    std::lock_guard<std::mutex> guard(lock);
    if (reported->insert(folder.string()).second) {
        std::fprintf(stderr, "palvero: the device bus folder is refused: %s\n", why.c_str());
    }
    return {};
}

}  // namespace pal
