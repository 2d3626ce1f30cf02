// A fresh device in a temporary folder for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pal {
struct Profile;
}

namespace pal::testing {

// Facts of the device's profile in the words of its profile file, set over
// those of the named profile: {{"TimeZone", "UTC"}, {"Dpi", "192"},
// {"Phone", "0"}, {"StorageCards", "Storage Card:8589934592:6442450944"}}.
using ProfileFacts = std::vector<std::pair<std::string, std::string>>;

class TempDevice {
public:
    // Makes the folder, writes the named profile with `facts` set (an unknown
    // key or a bad value throws std::invalid_argument) and opens it as the
    // process's device. Fonts are pinned first (PinnedFonts.h).
    explicit TempDevice(const std::string& profileName = "pocketpc", const ProfileFacts& facts = {});
    // The same, the profile changed by `adjust`: for the layer's own tests,
    // which see the profile's type.
    TempDevice(const std::string& profileName, const std::function<void(pal::Profile&)>& adjust);
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Host path of a relative device path, without any case matching.
    std::filesystem::path HostPath(const std::string& relative) const { return root_ / relative; }
    // Writes a host file below the root, making its folders.
    void WriteHostFile(const std::string& relative, const std::string& content) const;
    std::string ReadHostFile(const std::string& relative) const;

private:
    std::filesystem::path root_;
};

// Fixture with a fresh Pocket PC device.
class DeviceTest : public ::testing::Test {
protected:
    TempDevice device_;
};

// Makes the device at `root`, which another process made (palvero-device
// init), this process's device too: the platform's calls then see the
// windows of the programs running on it over the device bus.
void JoinDevice(const std::filesystem::path& root);

// A folder under the system's temporary folder, removed at destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Makes the device folder at `root` (made by palvero-device, say) this
// process's device, so that the test reaches the programs running on it over
// the device's bus. Fonts are not pinned: nothing is drawn in this process.
void UseDevice(const std::filesystem::path& root);

}  // namespace pal::testing
