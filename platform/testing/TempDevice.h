// A fresh device in a temporary folder for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "device/Profile.h"

namespace pal::testing {

class TempDevice {
public:
    // Makes the folder, writes the named profile (changed by `adjust` when
    // given) and opens it as the process's device.
    explicit TempDevice(const std::string& profileName = "pocketpc",
                        const std::function<void(pal::Profile&)>& adjust = {});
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

}  // namespace pal::testing
