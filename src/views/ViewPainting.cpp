#include "views/ViewPainting.h"

#include "utilities/DCState.h"

BOOL PaintWithWindowDC(HWND window, const std::function<void(CDCState&)>& paint, ReleaseDcFunction release) {
    const ScopedWindowDc dc(window, release);
    if (!dc) return FALSE;
    // Made after the DC's holder, so the state goes back first.
    CDCState state(dc.Get());
    paint(state);
    state.Detach();
    return TRUE;
}
