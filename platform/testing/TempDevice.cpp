#include "TempDevice.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "PinnedFonts.h"
#include "device/BusFolder.h"
#include "device/Device.h"
#include "device/Profile.h"

namespace pal::testing {

namespace {

std::filesystem::path MakeTempFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

pal::Profile NamedProfile(const std::string& name) {
    auto profile = pal::Profile::Named(name);
    if (!profile) throw std::invalid_argument("no profile " + name);
    return *profile;
}

// The named profile with the facts set the way its file sets them: the
// facts' lines follow the profile's own, and a later line wins.
pal::Profile WithFacts(const std::string& name, const ProfileFacts& facts) {
    const pal::Profile named = NamedProfile(name);
    const std::string text = named.ToText();
    std::string lines = text;
    for (const auto& [key, value] : facts) {
        // Every key the file knows is among the named profile's own lines;
        // the parser passes over others, which would leave a test's fact
        // silently unset.
        if (key.empty() || text.find("\n" + key + "=") == std::string::npos)
            throw std::invalid_argument("no such profile fact: \"" + key + "\"");
        lines += key + "=" + value + "\n";
    }
    std::string error;
    auto profile = pal::Profile::Parse(lines, &error);
    if (!profile) throw std::invalid_argument("bad profile fact: " + error);
    return *profile;
}

std::filesystem::path OpenNew(const pal::Profile& profile) {
    PinFonts();
    std::filesystem::path root = MakeTempFolder("palvero-test-device-");
    if (!profile.Save(root / "profile.ini")) throw std::runtime_error("cannot write profile");
    pal::Device::Open(root);
    return root;
}

}  // namespace

TempDevice::TempDevice(const std::string& profileName, const ProfileFacts& facts)
    : root_(OpenNew(WithFacts(profileName, facts))) {}

TempDevice::TempDevice(const std::string& profileName, const std::function<void(pal::Profile&)>& adjust) {
    pal::Profile profile = NamedProfile(profileName);
    if (adjust) adjust(profile);
    root_ = OpenNew(profile);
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

void UseDevice(const std::filesystem::path& root) { pal::Device::Open(root); }

}  // namespace pal::testing
