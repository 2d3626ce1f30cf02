#include "dialogs/PaletteDialog.h"

int RunPaletteDialog(CPaletteRequest* request) {
    (void)request;
    return 0;
}
