#include "pim/PimPrompt.h"

#include <mutex>

namespace {

std::mutex gLock;
PimPromptHandler& Handler() {
    static auto* handler = new PimPromptHandler;  // lives until the process ends
    return *handler;
}

}  // namespace

PimPromptHandler SetPimPromptHandler(PimPromptHandler handler) {
    std::lock_guard<std::mutex> guard(gLock);
    PimPromptHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

PimAnswer PimPrompt(const PimPromptRequest& request) {
    PimPromptHandler handler;
    {
        std::lock_guard<std::mutex> guard(gLock);
        handler = Handler();
    }
    if (handler) return handler(request);
    switch (request.buttons) {
        case PimButtons::Ok: return PimAnswer::Ok;
        case PimButtons::YesNo: return PimAnswer::No;
        default: return PimAnswer::Cancel;
    }
}

PimButtons PimQuestionButtons() { return IsPimSmartphone() ? PimButtons::YesNo : PimButtons::YesNoCancel; }
