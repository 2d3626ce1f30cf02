#include "device/Device.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <vector>

#include "device/HostOptions.h"

namespace pal {

namespace {

std::mutex& DeviceLock() {
    static std::mutex lock;
    return lock;
}

// Devices are never freed: a reference taken from Current() stays valid even
// when a test opens another device later in the same process. Every device
// stays listed here so that it is still reachable, not a leak.
Device*& CurrentDevice() {
    static Device* device = nullptr;
    return device;
}

std::vector<Device*>& OpenedDevices() {
    static auto* devices = new std::vector<Device*>;
    return *devices;
}

}  // namespace

std::filesystem::path Device::DefaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share";
    }
    return base / "palvero" / "device";
}

Device::Device(const std::filesystem::path& root) : root_(std::filesystem::absolute(root).lexically_normal()) {
    if (!root_.empty() && root_.filename().empty()) root_ = root_.parent_path();
    std::error_code ec;
    canonicalRoot_ = std::filesystem::weakly_canonical(root_, ec);
    if (ec) canonicalRoot_ = root_;
    std::string why;
    auto profile = std::make_unique<Profile>();
    if (std::filesystem::exists(ProfileFile(), ec)) {
        if (auto p = Profile::Load(ProfileFile(), &why)) {
            *profile = *p;
            initialised_ = true;
        }
    }
    profile_.store(profile.get(), std::memory_order_release);
    versions_.push_back(std::move(profile));
    const Profile& loaded = GetProfile();
    if (!loaded.timeZone.empty()) {
        // The device's local time is the host's, in the profile's zone. This
        // runs when the device opens, before the program starts threads.
        ::setenv("TZ", loaded.timeZone.c_str(), 1);
        ::tzset();
    }
}

Device& Device::Current() {
    std::lock_guard<std::mutex> guard(DeviceLock());
    Device*& device = CurrentDevice();
    if (!device) {
        std::string root = HostDeviceOption();
        if (root.empty()) {
            const char* env = std::getenv("PALVERO_DEVICE");
            if (env && *env) root = env;
        }
        device = new Device(root.empty() ? DefaultRoot() : std::filesystem::path(root));
        OpenedDevices().push_back(device);
    }
    return *device;
}

Device& Device::Open(const std::filesystem::path& root) {
    std::lock_guard<std::mutex> guard(DeviceLock());
    CurrentDevice() = new Device(root);
    OpenedDevices().push_back(CurrentDevice());
    return *CurrentDevice();
}

Status Device::UpdateProfile(const Profile& profile) {
    // The file is written under the lock too, so that two updates cannot
    // leave the file and the copy in memory disagreeing.
    std::lock_guard<std::mutex> guard(DeviceLock());
    if (!profile.Save(ProfileFile())) return Status::Error(ERROR_ACCESS_DENIED);
    auto version = std::make_unique<const Profile>(profile);
    profile_.store(version.get(), std::memory_order_release);
    versions_.push_back(std::move(version));
    initialised_ = true;
    return Status::Ok();
}

std::string HostDeviceOption() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return ParseHostOptions(args).device;
}

}  // namespace pal
