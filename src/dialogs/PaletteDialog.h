// The palette chooser: a modal dialog with an 8 x 8 grid of colour cells, a
// preview of the chosen colour and a Menu that switches between the built-in
// palette and the palettes stored as "palette.dat" in theme folders
// ("App.Palette" names the one in use). It has no object of its own: its
// state lives in one set of process-wide variables, so only one chooser
// runs at a time. UI thread only.
#pragma once

#include "platform/types.h"

// What the caller asks the chooser; fields it does not name stay zero.
struct CPaletteRequest {
    HWND owner = nullptr;
    // The module holding the dialog template and the menu texts.
    HINSTANCE module = nullptr;
    COLORREF initialColor = 0;
    // Written when a colour was chosen.
    COLORREF resultColor = 0;
    DWORD reserved1 = 0;
    BOOL reservedFlag = FALSE;
    DWORD reserved2 = 0;
    DWORD reserved3 = 0;
    const WCHAR* title = nullptr;
    int titleIconId = 0;
};

// 1 when a colour was chosen (the request's resultColor then holds it), 0
// when the chooser was cancelled or there is no request.
int RunPaletteDialog(CPaletteRequest* request);
