// The editor an option row opens by its option's kind, and how the result is
// written back. A settings page calls RunOptionEditor for an activated
// option row that has no editor of the page's own.
#pragma once

#include "platform/types.h"

class COption;

// Whether the page should hear of a change (OnOptionChanged): the choice
// list reports one whatever was chosen, the others only after the option
// was written.
enum class OptionEdit { Unchanged, Changed };

OptionEdit RunOptionEditor(HWND owner, COption& option);
