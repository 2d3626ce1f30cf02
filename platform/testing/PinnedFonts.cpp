#include "PinnedFonts.h"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

namespace pal::testing {

namespace {

namespace fs = std::filesystem;

// What fonts-dejavu-core installs: the device's sans and monospaced faces
// and the serif face, each regular and bold. Italics are slanted by the text
// engine, as they are where only this package is installed.
const char* const kFontFiles[] = {"DejaVuSans.ttf",          "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                  "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf",     "DejaVuSerif-Bold.ttf"};
// Debian's folder first; elsewhere, whatever folder below these holds them.
const char* const kDebianFolder = "/usr/share/fonts/truetype/dejavu";
const char* const kFontRoots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

std::vector<fs::path> FindFontFiles() {
    std::vector<fs::path> found;
    std::vector<std::string> missing;
    for (const char* name : kFontFiles) {
        std::error_code ec;
        fs::path file = fs::path(kDebianFolder) / name;
        if (!fs::is_regular_file(file, ec)) {
            file.clear();
            for (const char* root : kFontRoots) {
                for (auto it = fs::recursive_directory_iterator(root, ec);
                     !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                    if (it->path().filename() == name && it->is_regular_file(ec)) {
                        file = it->path();
                        break;
                    }
                }
                if (!file.empty()) break;
                ec.clear();
            }
        }
        if (file.empty())
            missing.push_back(name);
        else
            found.push_back(file);
    }
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += " " + name;
        throw std::runtime_error("the fonts of fonts-dejavu-core are not installed; missing:" + names);
    }
    return found;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The configuration: the folders of the files, only the files themselves
// accepted, and nothing of the host's (no include of its configuration).
// Antialiasing, hint style and subpixel order come with each font from the
// layer (the font's quality), so no rule here may assign them; the rules fix
// what the layer leaves to fontconfig.
std::string Configuration(const std::vector<fs::path>& files) {
    std::set<std::string> folders;
    for (const fs::path& file : files) folders.insert(file.parent_path().string());
    std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n";
    for (const std::string& folder : folders) xml += "  <dir>" + Escaped(folder) + "</dir>\n";
    xml += "  <selectfont>\n    <acceptfont>\n";
    for (const fs::path& file : files) xml += "      <glob>" + Escaped(file.string()) + "</glob>\n";
    xml +=
        "    </acceptfont>\n"
        "    <rejectfont><glob>*</glob></rejectfont>\n"
        "  </selectfont>\n"
        "  <match target=\"font\">\n"
        "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
        "    <edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>\n"
        "    <edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit>\n"
        "    <edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>\n"
        "  </match>\n"
        "</fontconfig>\n";
    return xml;
}

const std::string& TheConfiguration() {
    static const std::string configuration = Configuration(FindFontFiles());
    return configuration;
}

}  // namespace

void PinFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        FcConfig* config = FcConfigCreate();
        const auto* text = reinterpret_cast<const FcChar8*>(TheConfiguration().c_str());
        if (!config || !FcConfigParseAndLoadFromMemory(config, text, FcTrue) || !FcConfigBuildFonts(config)) {
            if (config) FcConfigDestroy(config);
            throw std::runtime_error("fontconfig refused the pinned font configuration");
        }
        // The current configuration holds its own reference from here on.
        const bool current = FcConfigSetCurrent(config);
        FcConfigDestroy(config);
        if (!current) throw std::runtime_error("fontconfig did not take the pinned font configuration");
    });
}

std::string PinnedFontsEnvironment(const fs::path& folder) {
    const fs::path file = folder / "pinned-fonts.conf";
    std::ofstream out(file, std::ios::binary);
    out << TheConfiguration();
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return "FONTCONFIG_FILE=" + file.string();
}

}  // namespace pal::testing
