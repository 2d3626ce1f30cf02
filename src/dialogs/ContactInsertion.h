// Inserting a contact into the text dialogs (the text editor, the subject
// and location editor): the contact chooser runs, and the text it gives is
// what is typed in.
#pragma once

#include <optional>

#include "platform/types.h"
#include "utilities/CeString.h"

// Runs the contact chooser over `owner`. The text to insert is the chosen
// contact's name, with `withDetail` followed by a space and the number or
// address chosen, and always a space last. None when the chooser failed or
// was cancelled, or gave neither a name nor a detail.
std::optional<CeString> ChooseContactInsertion(HWND owner, BOOL withDetail);
