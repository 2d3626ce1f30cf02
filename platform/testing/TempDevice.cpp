#include "TempDevice.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "device/BusFolder.h"
#include "device/Device.h"

namespace pal::testing {

namespace {

std::filesystem::path MakeTempFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

TempDevice::TempDevice(const std::string& profileName, const std::function<void(pal::Profile&)>& adjust)
    : root_(MakeTempFolder("palvero-test-device-")) {
    auto profile = pal::Profile::Named(profileName);
    if (!profile) throw std::runtime_error("no profile " + profileName);
    if (adjust) adjust(*profile);
    if (!profile->Save(root_ / "profile.ini")) throw std::runtime_error("cannot write profile");
    pal::Device::Open(root_);
}

TempDevice::~TempDevice() {
    std::error_code ec;
    // The device's bus folder (sockets, lock files) lives outside the root.
    std::filesystem::remove_all(pal::BusFolderPathFor(std::filesystem::weakly_canonical(root_, ec)), ec);
    std::filesystem::remove_all(root_, ec);
}

void TempDevice::WriteHostFile(const std::string& relative, const std::string& content) const {
    std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

std::string TempDevice::ReadHostFile(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void JoinDevice(const std::filesystem::path& root) { pal::Device::Open(root); }

TempFolder::TempFolder() : path_(MakeTempFolder("palvero-test-")) {}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace pal::testing
