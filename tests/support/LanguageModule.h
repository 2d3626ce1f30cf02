// Test support: the program's US English language module, built from
// resources/lang/en-US.txt, installed into a test device and loaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDevice.h"
#include "platform/kernel.h"

namespace programtest {

// PALVERO_LANGUAGE_MODULE names the built module (set by the suite's CMake).
inline HMODULE InstallLanguageModule(const pal::testing::TempDevice& device) {
    std::ifstream in(PALVERO_LANGUAGE_MODULE, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no language module at " << PALVERO_LANGUAGE_MODULE;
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
