// The application's shared objects that the widgets (the navigation bar, the
// filter status window, later the dialogs and pages) draw and act with. The
// application fills the record at start-up, before any window or worker
// thread exists, and replaces it only while no worker runs, so every thread
// reads it without a lock; the objects themselves guard what they share.
// Tests fill their own.
//
// There is one record. The views' record (CViewServices) extends this one,
// and the views' setter makes the widgets read the ui part of that very
// record: a widget and a view never see two different image caches.
#pragma once

#include "platform/types.h"

class CAppOptions;
class CColorScheme;
class CDeviceInfo;
class CImageCache;
class CFontCache;

struct CUiServices {
    CAppOptions* options = nullptr;
    CColorScheme* colors = nullptr;
    const CDeviceInfo* device = nullptr;  // null: a touch screen without a phone
    CImageCache* images = nullptr;
    CFontCache* appFonts = nullptr;      // face from "App.Font"
    CFontCache* systemFonts = nullptr;   // the system face
    HINSTANCE instance = nullptr;        // the program's module: its resources and window classes
    HINSTANCE languageModule = nullptr;  // the numbered texts
    const WCHAR* productName = u"Palvero";
    // The soft-key menu of a dialog's menu bar for a DialogMenuKind
    // (DialogCommands.h), texts from the language module; the application's.
    // Null, or a null menu: the dialog gets an empty bar.
    HMENU (*buildDialogMenu)(int kind) = nullptr;
};

// Replaces the record's contents (start-up and tests only: no worker may
// run).
void SetUiServices(const CUiServices& services);
const CUiServices& UiServices();
// Makes `record` the one the widgets read and SetUiServices writes: a layer
// whose record extends this one (SetViewServices) hands over its own. The
// record must outlive every reader.
void PlaceUiServices(CUiServices& record);

// The program's module: the record's, else the process's own.
HINSTANCE ProgramModule();
// The record's buildDialogMenu of `kind`; null without one.
HMENU BuildDialogMenu(int kind);
