// Feeds the program's icon file reader an ".ico" file of an icon set or a
// theme, the input as the file's bytes. It is read as the image cache reads
// it (any depth, the deepest of a height; one depth asked for) and as a
// category's icon file is read, at the sizes the views draw, 7 pixels (the
// 9-pixel image shrunk) among them; every icon made is drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzDevice.h"
#include "FuzzInput.h"
#include "pim/CategoryTable.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "utilities/IconFile.h"

namespace {

HDC canvas = nullptr;

void DrawAndDestroy(HICON icon) {
    if (!icon) return;
    DrawIconEx(canvas, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!fuzz::OpenDeviceWithLanguageModule()) return 1;
    HDC screen = GetDC(nullptr);
    canvas = CreateCompatibleDC(screen);
    SelectObject(canvas, CreateCompatibleBitmap(screen, 64, 64));
    ReleaseDC(nullptr, screen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const struct {
        int height;
        int bitCount;
        BOOL nearest;
    } asks[] = {{16, 0, TRUE}, {32, 32, FALSE}, {16, 4, TRUE}};
    for (const auto& ask : asks) {
        CIconFile file;
        HICON icon = nullptr;
        if (file.LoadFromData(data, size, ask.height, ask.bitCount, ask.nearest, &icon) == ICONLOAD_OK) {
            if (!icon) fuzz::Fail();
            DrawAndDestroy(icon);
        }
        for (int i = 0; i < file.GetImageCount(); ++i)
            if (file.GetImage(i).height < 1 || file.GetImage(i).height > 256) fuzz::Fail();
    }

    fuzz::Device().WriteHostFile("icon.ico", std::string(reinterpret_cast<const char*>(data), size));
    for (int drawn : {7, 16}) {
        int actual = 0;
        DrawAndDestroy(LoadCategoryIconFile(u"\\icon.ico", drawn, &actual));
    }
    return 0;
}
