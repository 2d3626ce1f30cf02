// Test support: the program's US English language module, built from
// resources/lang/en-US.txt, installed into a test device and loaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BuildPaths.h"
#include "TempDevice.h"
#include "platform/kernel.h"

namespace programtest {

inline HMODULE InstallLanguageModule(const pal::testing::TempDevice& device) {
    const std::filesystem::path built = pal::testing::LanguageModulePath();
    std::ifstream in(built, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no language module at " << built;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    device.WriteHostFile("Program Files/Palvero/Palvero.exe.0409.mui", bytes);
    HMODULE module = LoadLibraryW(u"\\Program Files\\Palvero\\Palvero.exe.0409.mui");
    EXPECT_NE(module, nullptr) << GetLastError();
    return module;
}

// A device file's bytes, read through the host.
inline std::string ReadDeviceFile(const pal::testing::TempDevice& device, const std::string& relative) {
    std::ifstream in(device.HostPath(relative), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// UTF-16LE bytes (after a byte-order mark) as UTF-8 text.
std::string Utf16FileToUtf8(const std::string& bytes);

}  // namespace programtest
