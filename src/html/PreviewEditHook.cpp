/*
 * Holds the one editor callback in a file-local pointer, null until set.
 */
#include "html/PreviewEditHook.h"

namespace {

PreviewEditFunction installed = nullptr;

}  // namespace

void SetPreviewEditFunction(PreviewEditFunction function) { installed = function; }

PreviewEditFunction GetPreviewEditFunction() { return installed; }
