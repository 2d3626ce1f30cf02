#include "views/ViewPainting.h"

#include "utilities/DCState.h"

BOOL PaintWithWindowDC(HWND window, const std::function<void(CDCState&)>& paint, ReleaseDcFunction release) {
    HDC dc = GetDC(window);
    if (dc == nullptr) return FALSE;
    {
        CDCState state(dc);
        paint(state);
        state.Detach();
    }
    release(window, dc);
    return TRUE;
}
