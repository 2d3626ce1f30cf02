#include "kernel/LaunchLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>

#include "device/Device.h"
#include "device/DeviceClock.h"

namespace pal {

namespace {

class LockedFile {
public:
    LockedFile(const std::filesystem::path& file, int flags, int lockKind) {
        fd_ = ::open(file.c_str(), flags | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        while (::flock(fd_, lockKind) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~LockedFile() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

std::string LocalTimeNow() {
    FileTime100ns local = DeviceClock::UtcToLocal(DeviceClock::NowUtc());
    std::int64_t seconds = (static_cast<std::int64_t>(local) - kFileTimeUnixEpoch) / 10000000LL;
    time_t t = static_cast<time_t>(seconds);
    tm fields;
    if (!::gmtime_r(&t, &fields)) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields);
    return text;
}

}  // namespace

std::filesystem::path LaunchLogFile(const std::filesystem::path& root) { return root / "launches.log"; }

bool AppendLaunch(LaunchRecord record) {
    if (record.time.empty()) record.time = LocalTimeNow();
    if (record.pid == 0) record.pid = ::getpid();
    nlohmann::json line = {{"time", record.time},
                           {"program", record.program},
                           {"arguments", record.arguments},
                           {"action", record.action},
                           {"pid", record.pid}};
    // Invalid UTF-8 is replaced rather than refused: the log must not lose a
    // launch because of one bad character.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    LockedFile file(LaunchLogFile(Device::Current().Root()), O_WRONLY | O_APPEND | O_CREAT, LOCK_EX);
    if (file.fd() < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(file.fd(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::vector<LaunchRecord> ReadLaunchLog(const std::filesystem::path& root) {
    std::vector<LaunchRecord> records;
    LockedFile file(LaunchLogFile(root), O_RDONLY, LOCK_SH);
    if (file.fd() < 0) return records;
    std::string content;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) continue;
        LaunchRecord r;
        auto text = [&](const char* key) {
            auto it = json.find(key);
            return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        r.time = text("time");
        r.program = text("program");
        r.arguments = text("arguments");
        r.action = text("action");
        if (auto it = json.find("pid"); it != json.end() && it->is_number_integer()) r.pid = it->get<long long>();
        if (r.program.empty()) continue;
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace pal
