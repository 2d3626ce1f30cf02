/*
 * Keeps the service record in a function-local static, built at first use; each accessor reads it
 * afresh, so what SetViewServices stores shows at the next call.
 */
#include "views/ViewServices.h"

#include "options/Option.h"
#include "views/ViewHost.h"

namespace {

CViewServices& Record() {
    static CViewServices record;
    return record;
}

}  // namespace

void SetViewServices(const CViewServices& services) {
    Record() = services;
    PlaceUiServices(Record());
}

const CViewServices& ViewServices() { return Record(); }

CViewHost& ViewHost() {
    static CViewHost idle;
    CViewHost* host = Record().host;
    return host != nullptr ? *host : idle;
}

const WCHAR* ViewText(UINT id) { return LoadModuleString(Record().languageModule, id); }
