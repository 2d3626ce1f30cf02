#include "device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pal {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, FileDurability durability) {
    // A name of its own for each writer: two threads (or processes) replacing
    // the same file must not write into one temporary file.
    std::string temp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    if (::fchmod(fd, 0644) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if ((durability == FileDurability::Flushed && ::fsync(fd) != 0) || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace pal
