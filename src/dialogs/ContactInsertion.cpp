/*
 * Runs the system contact chooser once and turns its answer into text ready for typing in, or into
 * nothing.
 */
#include "dialogs/ContactInsertion.h"

#include "platform/ole.h"
#include "platform/poom.h"

std::optional<CeString> ChooseContactInsertion(HWND owner, BOOL withDetail) {
    static const CEPROPID kAnyNumberOrAddress[] = {PIMPR_ALL_COMMUNICATION_METHODS};
    CHOOSECONTACT choose{};
    choose.cbSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.dwFlags = CCF_HIDENEW | CCF_RETURNCONTACTNAME | CCF_RETURNPROPERTYVALUE;
    if (withDetail) {
        choose.cRequiredProperties = 1;
        choose.rgpropidRequiredProperties = kAnyNumberOrAddress;
    } else {
        // Picking the contact then ends the chooser, with no second step for one of its numbers.
        choose.dwFlags |= CCF_CHOOSECONTACTONLY;
    }
    const HRESULT result = ChooseContact(&choose);
    const CeString name(choose.bstrContactName);
    const CeString value(withDetail ? choose.bstrPropertyValueSelected : nullptr);
    // Freed before the result is tested, so that no return path leaks them; after a cancel they
    // may be null, which SysFreeString ignores.
    SysFreeString(choose.bstrContactName);
    SysFreeString(choose.bstrPropertyValueSelected);
    if (!SUCCEEDED(result) || (name.IsEmpty() && value.IsEmpty())) return std::nullopt;
    CeString insertion(name);
    if (withDetail) {
        insertion.Append(u" ");
        insertion.Append(value.c_str());
    }
    insertion.Append(u" ");
    return insertion;
}
