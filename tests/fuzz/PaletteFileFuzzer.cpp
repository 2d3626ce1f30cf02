// Feeds the colour picker's palette a theme's palette file as a device
// file: the input is the text after the byte-order mark ("1=ff0000", one
// cell a line, red in the high byte). A cell outside the palette, or a
// colour that is not six hexadecimal digits, leaves the cell as it was; every
// cell keeps a colour of 24 bits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzDevice.h"
#include "FuzzInput.h"
#include "dialogs/PaletteGrid.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::OpenDeviceWithLanguageModule() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Device().WriteHostFile("palette.dat", "\xFF\xFE" + std::string(reinterpret_cast<const char*>(data), size));
    CPaletteGrid grid;
    grid.ReadFile(u"\\palette.dat");
    for (int cell = 0; cell < CPaletteGrid::kCellCount; ++cell)
        if (grid.GetColor(cell) > 0xFFFFFFu) fuzz::Fail();
    return 0;
}
