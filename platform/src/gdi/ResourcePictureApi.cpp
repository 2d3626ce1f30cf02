// Bitmaps and icons from a module's resources. The program's resources are
// kept as the platform keeps them: RT_BITMAP a packed DIB (a .bmp file
// without its file header), RT_GROUP_ICON a whole .ico file. Both are read
// with the checks of the .ico and DIB readers.
#include "gdi/IcoReader.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

// The bytes of one resource of the module, or an empty span with the last
// error set by the resource calls.
struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

ResourceBytes FindBytes(HINSTANCE module, LPCWSTR name, LPCWSTR type) {
    HRSRC resource = FindResourceW(module, name, type);
    if (!resource) return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return {};
    }
    return {static_cast<const uint8_t*>(data), size};
}

HBITMAP BitmapFromResource(HINSTANCE module, LPCWSTR name) {
    ResourceBytes bytes = FindBytes(module, name, RT_BITMAP);
    if (!bytes.data) return nullptr;
    HBITMAP bitmap = pal::gdi::CreateBitmapFromPackedDib(bytes.data, bytes.size);
    if (!bitmap) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return bitmap;
}

HICON IconFromResource(HINSTANCE module, LPCWSTR name, int width, int height) {
    ResourceBytes bytes = FindBytes(module, name, RT_GROUP_ICON);
    if (!bytes.data) return nullptr;
    HICON icon = pal::gdi::CreateIconFromIco(bytes.data, bytes.size, width, height);
    if (!icon) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return icon;
}

}  // namespace

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (type) {
        case IMAGE_BITMAP: return BitmapFromResource(module, name);
        case IMAGE_ICON:
            if (flags & LR_DEFAULTSIZE) {
                if (width == 0) width = GetSystemMetrics(SM_CXICON);
                if (height == 0) height = GetSystemMetrics(SM_CYICON);
            }
            return IconFromResource(module, name, width, height);
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
    return IconFromResource(module, name, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) { return BitmapFromResource(module, name); }
