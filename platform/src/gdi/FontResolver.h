// Maps the face names the program asks for to the host's installed font
// families (through fontconfig), and lists the families for enumeration.
// Thread-safe; the installed families are read once, on first use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pal::gdi {

class FontResolver {
public:
    // The device's proportional and monospaced faces.
    static const std::string& SansFamily();
    static const std::string& MonoFamily();
    // The host family for a face name (UTF-8): the device's faces ("Tahoma",
    // "MS Shell Dlg", "Segoe UI", "Arial" ...) and an empty name to the sans
    // family, "Courier New" and kin to the monospaced one, an installed family
    // to itself (in its installed spelling), anything else to the sans family.
    static std::string Resolve(std::u16string_view face);
    // The names enumeration reports, each accepted by Resolve as itself or as
    // a device face: the device's faces, then the installed families, sorted.
    static const std::vector<std::u16string>& Families();
};

}  // namespace pal::gdi
