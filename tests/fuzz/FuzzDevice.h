// The device the program's fuzz targets that need one run on: made once, in
// LLVMFuzzerInitialize, and kept for the whole run (libFuzzer ends the
// process with exit(), which removes the device's folder). The program's US
// English language module is installed and loaded, so that the readers
// format their texts as the program does.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "TempDevice.h"
#include "platform/kernel.h"

namespace fuzz {

inline pal::testing::TempDevice& Device() {
    static pal::testing::TempDevice device("pocketpc");
    return device;
}

// Opens the device; null when the module did not load (the build makes it
// before the targets).
inline HMODULE OpenDeviceWithLanguageModule() {
    const pal::testing::TempDevice& device = Device();
    std::ifstream in(PALVERO_FUZZ_LANGUAGE_MODULE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    device.WriteHostFile("Program Files/Palvero/Palvero.exe.0409.mui", bytes);
    return LoadLibraryW(u"\\Program Files\\Palvero\\Palvero.exe.0409.mui");
}

}  // namespace fuzz
