/*
 * Turns a library name into a module handle. LoadModule splits the name, tries the built-in
 * libraries when the folder allows it, and then hands candidate device paths to LoadFile until one
 * gives something other than ERROR_FILE_NOT_FOUND. Both routes build an identity string and ask
 * ModuleTable::AddRef for it before they create a module and call Insert. The load lock taken by
 * LoadModule spans that whole sequence, so LoadFile must be called with it held.
 */
#include "modules/ModuleLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "device/Device.h"
#include "device/PathMapper.h"
#include "device/UniqueFd.h"
#include "modules/AddInModule.h"
#include "modules/BuiltinModule.h"
#include "modules/LanguageModule.h"
#include "modules/ModuleTable.h"
#include "modules/ProgramModule.h"
#include "platform/kernel.h"
#include "registry/RegistryName.h"
#include "runtime/Utf.h"

namespace pal {

namespace {

// Tests for a strict descendant, where the character after the root decides: for root /data/dev,
// /data/dev/a passes, while /data/device and the root itself fail.
bool IsBelow(const std::string& path, const std::string& root) {
    if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0) return false;
    return root.back() == '/' || path[root.size()] == '/';
}

bool ReadAll(int fd, size_t size, std::string& out) {
    out.assign(size, '\0');
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before the expected size, so a file that shrank since fstat
        // counts as a failure.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Loads the file of one candidate path. ERROR_FILE_NOT_FOUND means "try the
// next candidate".
Result<HMODULE> LoadFile(const std::u16string& path, DWORD flags) {
    const Status notFound = Status::Error(ERROR_FILE_NOT_FOUND);
    MappedPath mapped;
    DWORD error = MapDevicePath(path.c_str(), mapped);
    if (error == ERROR_ACCESS_DENIED) return Status::Error(error);
    if (error != ERROR_SUCCESS || mapped.isRoot) return notFound;
    UniqueFd fd(::open(mapped.host.c_str(), O_RDONLY | O_CLOEXEC));
    // A permission error stops the search; another failure to open lets the next candidate be
    // tried.
    if (fd.Get() < 0) return errno == EACCES || errno == EPERM ? Status::Error(ERROR_ACCESS_DENIED) : notFound;
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return notFound;

    // The path the open file really has, every link resolved: it must lie in
    // the device, whatever happened to the path since it was mapped.
    char real[4096];
    std::string link = "/proc/self/fd/" + std::to_string(fd.Get());
    const Status denied = Status::Error(ERROR_ACCESS_DENIED);
    ssize_t n = ::readlink(link.c_str(), real, sizeof real - 1);
    if (n <= 0) return denied;
    real[n] = 0;
    std::string realPath(real);
    if (!IsBelow(realPath, Device::Current().CanonicalRoot().string())) return denied;

    // The resolved path is the key, so names that reach one file through different links share one
    // module and one count.
    std::string identity = "file:" + realPath;
    if (HMODULE loaded = ModuleTable::AddRef(identity)) return loaded;

    const Status malformed = Status::Error(ERROR_BAD_EXE_FORMAT);
    char magic[4] = {};
    if (::pread(fd.Get(), magic, sizeof magic, 0) != static_cast<ssize_t>(sizeof magic)) return malformed;
    std::shared_ptr<Module> module;
    if (std::memcmp(magic, kResourceModuleMagic, 4) == 0) {
        // The limit is checked before ReadAll allocates a buffer of the full size.
        if (static_cast<unsigned long long>(st.st_size) > kMaxResourceModuleSize) return malformed;
        std::string bytes;
        if (!ReadAll(fd.Get(), static_cast<size_t>(st.st_size), bytes)) return malformed;
        module = LanguageModule::FromBytes(mapped.device, bytes);
    } else if (std::memcmp(magic,
                           "\x7f"
                           "ELF",
                           4) == 0 &&
               !(flags & LOAD_LIBRARY_AS_DATAFILE)) {
        std::string why;
        module = AddInModule::Load(mapped.device, fd.Get(), &why);
    }
    // Null covers a failed parse or load, an unknown magic, and an ELF file asked for as a data
    // file.
    if (!module) return malformed;
    return ModuleTable::Insert(identity, std::move(module));
}

}  // namespace

Result<HMODULE> LoadModule(const WCHAR* name, DWORD flags) {
    std::u16string path(name);
    size_t slash = path.find_last_of(u"\\/");
    const bool bareName = slash == std::u16string::npos;
    std::u16string folder = bareName ? std::u16string() : path.substr(0, slash);
    std::u16string file = bareName ? path : path.substr(slash + 1);
    const Status notFound = Status::Error(ERROR_MOD_NOT_FOUND);
    if (file.empty()) return notFound;
    if (file.find(u'.') == std::u16string::npos) {
        file += u".dll";
        path += u".dll";
    }

    // Taken before the first AddRef: without it two threads could both miss the identity and
    // insert the module twice.
    auto lock = ModuleTable::LoadLock();
    std::u16string foldedFolder = FoldRegistryName(folder);
    if (bareName || foldedFolder == u"\\WINDOWS" || foldedFolder == u"WINDOWS") {
        if (auto builtin = FindBuiltinModule(file)) {
            // Asked before AddRef, so a library that has become unavailable fails to load even
            // while a handle to it is open. Its name isn't tried as a file either.
            if (builtin->available && !builtin->available()) return notFound;
            std::string identity = "builtin:" + ToUtf8(FoldRegistryName(file));
            if (HMODULE loaded = ModuleTable::AddRef(identity)) return loaded;
            return ModuleTable::Insert(identity, std::make_shared<BuiltinModule>(std::move(*builtin)));
        }
    }

    std::vector<std::u16string> candidates;
    if (bareName) {
        candidates = {std::u16string(kProgramFolder) + file, u"\\Windows\\" + file};
    } else {
        candidates = {path};
    }
    for (const auto& candidate : candidates) {
        auto loaded = LoadFile(candidate, flags);
        // Success ends the search, and so does a denied or malformed file: a bad copy in the
        // program folder is not passed over for one in \Windows.
        if (loaded.error() != ERROR_FILE_NOT_FOUND) return loaded;
    }
    return notFound;
}

}  // namespace pal
