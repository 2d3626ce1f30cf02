#include "dialogs/PaletteDialog.h"

#include "dialogs/PaletteDlg.h"
#include "dialogs/PickerFolders.h"
#include "options/AppOptions.h"
#include "ui/UiServices.h"
#include "utilities/ResourceIds.h"

namespace {

// The theme folders: kept for the program's life and reloaded at each run.
CFileListFolders& ThemeFolders() {
    static CFileListFolders folders;
    return folders;
}

}  // namespace

int RunPaletteDialog(CPaletteRequest* request) {
    if (request == nullptr) return 0;
    const CeString themesFolder = GetThemesFolder();
    CFileListFolders& themes = ThemeFolders();
    themes.Load(themesFolder.c_str(), nullptr);

    CPaletteDlg dialog(themes, request->initialColor);
    CPaletteGrid& grid = dialog.GetGrid();
    if (const CAppOptions* options = UiServices().options) {
        const CeString palette = options->app.palette.GetText();
        if (!palette.IsEmpty()) CPaletteDlg::ReadThemePalette(grid, themesFolder.c_str(), palette.c_str());
    }
    // A colour in no cell selects the first, yet stays the one previewed
    // and returned until the user moves.
    grid.Select(grid.FindColor(request->initialColor));
    const HINSTANCE module = request->module != nullptr ? request->module : ProgramModule();
    if (dialog.Run(request->owner, module, IDD_FULL_SCREEN, request->title, request->titleIconId) != 1) return 0;
    request->resultColor = dialog.GetChosen();
    return 1;
}
