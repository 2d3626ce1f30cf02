// Helpers shared by the modules tests.
#pragma once

#include <map>
#include <string>

#include "TempDevice.h"
#include "modules/ResourceModuleFormat.h"
#include "platform/types.h"

namespace pal::testing {

constexpr const char* kModuleHostPath = "Program Files/Palvero/Palvero.exe.0409.mui";

inline std::map<std::uint32_t, std::u16string> SampleTexts() {
    return {{1, u"One"}, {391, u"Palvero"}, {1002, u"Meeting"}, {5001, u"A longer text\nwith a line break"}};
}

// GetProcAddress's result as the function it is.
template <typename Function>
Function ProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// A well-formed language module of the sample texts in the device's program
// folder.
inline void InstallSampleModule(const TempDevice& device, const std::string& hostPath = kModuleHostPath) {
    device.WriteHostFile(hostPath, BuildResourceModule(0x0409, SampleTexts()));
}

}  // namespace pal::testing
