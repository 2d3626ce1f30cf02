// The questions and the error box of the PIM data layer. The layer asks
// through one handler that the application installs (it shows a message
// box with the product name as caption unless one is given); tests install
// one that answers. Without a handler every question is answered with
// Cancel (or No where there is no Cancel), so nothing is changed unasked.
#pragma once

#include <functional>

#include "pim/PimDevice.h"

enum class PimButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PimIcon { Question, Information, Exclamation };
enum class PimAnswer { Ok, Cancel, Yes, No };

struct PimPromptRequest {
    HWND owner = nullptr;
    const WCHAR* text = u"";
    const WCHAR* caption = nullptr;  // null: the product name
    PimButtons buttons = PimButtons::Ok;
    PimIcon icon = PimIcon::Information;
    BOOL foreground = FALSE;  // bring the box to the foreground
};

using PimPromptHandler = std::function<PimAnswer(const PimPromptRequest&)>;

// Returns the handler it replaces.
PimPromptHandler SetPimPromptHandler(PimPromptHandler handler);
PimAnswer PimPrompt(const PimPromptRequest& request);

// A question with Yes, No and Cancel on Pocket PC, and Yes and No on
// Smartphone (no Cancel key there).
PimButtons PimQuestionButtons();
