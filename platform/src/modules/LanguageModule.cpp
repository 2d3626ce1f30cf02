/*
 * Copies a resource module's bytes, parses that copy and keeps both together, so that the texts
 * found later by number are views into memory the module owns.
 */
#include "modules/LanguageModule.h"

#include <algorithm>
#include <cstring>

namespace pal {

std::unique_ptr<LanguageModule> LanguageModule::FromBytes(std::u16string devicePath, const std::string& bytes,
                                                          std::string* why) {
    std::unique_ptr<LanguageModule> module(new LanguageModule);
    module->devicePath_ = std::move(devicePath);
    // Rounds up, so an odd size fits too: 7 bytes get 4 units, 8 bytes get 5.
    module->storage_ = std::make_unique<char16_t[]>(bytes.size() / 2 + 1);
    std::memcpy(module->storage_.get(), bytes.data(), bytes.size());
    auto parsed =
        ParseResourceModule(reinterpret_cast<const unsigned char*>(module->storage_.get()), bytes.size(), why);
    if (!parsed) return nullptr;
    module->parsed_ = std::move(*parsed);
    return module;
}

std::optional<std::u16string_view> LanguageModule::FindString(UINT id) const {
    const auto& texts = parsed_.texts;
    // The binary search relies on the texts being in ascending id order.
    auto it = std::lower_bound(texts.begin(), texts.end(), id,
                               [](const ResourceModuleText& t, UINT wanted) { return t.id < wanted; });
    if (it == texts.end() || it->id != id) return std::nullopt;
    return std::u16string_view(it->text, it->length);
}

}  // namespace pal
