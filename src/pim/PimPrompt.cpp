/*
 * Passes a question to the installed handler; without one it answers so that nothing is confirmed:
 * Ok for a plain notice, No where there is no Cancel, otherwise Cancel.
 */
#include "pim/PimPrompt.h"

#include <utility>

#include "pim/ProcessHook.h"

PimPromptHandler SetPimPromptHandler(PimPromptHandler handler) {
    return CProcessHook<PimPromptHandler>::Instance().Replace(std::move(handler));
}

PimAnswer PimPrompt(const PimPromptRequest& request) {
    const PimPromptHandler handler = CProcessHook<PimPromptHandler>::Instance().Get();
    if (handler) return handler(request);
    switch (request.buttons) {
        case PimButtons::Ok: return PimAnswer::Ok;
        case PimButtons::YesNo: return PimAnswer::No;
        default: return PimAnswer::Cancel;
    }
}

PimButtons PimQuestionButtons() { return IsPimSmartphone() ? PimButtons::YesNo : PimButtons::YesNoCancel; }
