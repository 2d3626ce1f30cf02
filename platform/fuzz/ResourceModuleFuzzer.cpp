// Feeds the resource module reader a language module file: the input is
// checked and indexed as the loader does, and every text it then holds is
// looked up and read to its end. No device is needed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "modules/LanguageModule.h"
#include "modules/ResourceModuleFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader wants bytes aligned for its texts, as the loader keeps them.
    auto aligned = std::make_unique<char16_t[]>(size / 2 + 1);
    if (size) std::memcpy(aligned.get(), data, size);
    std::string why;
    auto parsed = pal::ParseResourceModule(reinterpret_cast<const unsigned char*>(aligned.get()), size, &why);
    if (parsed) {
        for (const pal::ResourceModuleText& text : parsed->texts) {
            // Every text lies within the bytes and ends with its terminator.
            if (text.text[text.length] != 0) __builtin_trap();
        }
    }
    auto module = pal::LanguageModule::FromBytes(u"\\Windows\\Palvero.exe.0409.mui",
                                                 std::string(reinterpret_cast<const char*>(data), size), &why);
    if (!module) {
        if (parsed) __builtin_trap();
        return 0;
    }
    for (const pal::ResourceModuleText& text : parsed->texts) {
        auto found = module->FindString(text.id);
        if (!found || found->size() != text.length) __builtin_trap();
    }
    // Ids around the ones it holds, and ones it cannot.
    module->FindString(0);
    module->FindString(0xFFFFFFFFu);
    return 0;
}
