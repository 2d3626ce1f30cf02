// The emulated device this process runs on: its host root folder, where the
// device's file system lives, and its profile.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/Profile.h"
#include "runtime/Result.h"

namespace pal {

class Device {
public:
    // The process's device, opened on first use from, in order: an explicit
    // Open, "--device DIR" among this process's host options, $PALVERO_DEVICE,
    // and the default root ($XDG_DATA_HOME/palvero/device). A root without a
    // profile file behaves as a default Pocket PC until it is initialised.
    static Device& Current();
    // Makes `root` the process's device. Hosts call it before anything else
    // runs; tests call it for a fresh temporary device.
    static Device& Open(const std::filesystem::path& root);
    static std::filesystem::path DefaultRoot();

    // Canonical host path of the device root.
    const std::filesystem::path& Root() const { return root_; }
    const std::filesystem::path& CanonicalRoot() const { return canonicalRoot_; }
    // The profile as it is now. The reference stays valid and its content
    // unchanged for the life of the process, even when another thread
    // updates the profile meanwhile (an update makes a new version).
    const Profile& GetProfile() const { return *profile_.load(std::memory_order_acquire); }
    // True when the root holds a profile file (the device was initialised).
    bool IsInitialised() const { return initialised_; }
    std::filesystem::path ProfileFile() const { return root_ / "profile.ini"; }
    // Host path of a file the layer keeps at the device root ("registry.db").
    std::filesystem::path SystemFile(const std::string& name) const { return root_ / name; }

    // Rewrites the profile file (used when the device clock is set);
    // ERROR_ACCESS_DENIED when the file cannot be written.
    Status UpdateProfile(const Profile& profile);

private:
    explicit Device(const std::filesystem::path& root);

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    std::atomic<const Profile*> profile_;
    // Every version the profile has had, kept so that no reference handed
    // out dangles; a version is made only when the profile file is rewritten.
    std::vector<std::unique_ptr<const Profile>> versions_;
    std::atomic<bool> initialised_{false};
};

// The device root named by this process's host options ("--device DIR" before
// the program's own command line), or empty.
std::string HostDeviceOption();

}  // namespace pal
