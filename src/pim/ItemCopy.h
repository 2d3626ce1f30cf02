// What copying an item to the other kind (an appointment to a task, a task
// to an appointment) does alike for either kind of copy.
#pragma once

#include "pim/ComRef.h"
#include "pim/OutlookMobilePIMItem.h"
#include "platform/kernel.h"

// The body of `source` goes to `copy`: its raw bytes where it has them (so
// that nothing of a rich body is lost), else its notes text.
template <class Kind>
void CopyItemBody(const COutlookMobilePIMItem& source, Kind* copy) {
    if (source.bodySize != 0 && source.bodyBytes) {
        CComRef<IItem> props;
        copy->QueryInterface(IID_IItem, props.OutVoid());
        CComRef<IStream> stream;
        if (props && SUCCEEDED(props->OpenProperty(PIMPR_BODY_BINARY, GENERIC_WRITE, stream.Out())) && stream) {
            ULONG written = 0;
            stream->Write(source.bodyBytes.get(), source.bodySize, &written);
        }
    } else if (!source.notes.IsEmpty()) {
        CBstr body(source.notes);
        copy->put_Body(body.Get());
    }
}

// The copy, with no reminder and the categories of `source`, is saved; its
// id, 0 when the save failed.
template <class Kind>
CEOID SaveItemCopy(const COutlookMobilePIMItem& source, Kind* copy) {
    copy->put_ReminderSet(VARIANT_FALSE);
    const CeString categoriesText = source.GetCategoriesText();
    if (!categoriesText.IsEmpty()) {
        CBstr value(categoriesText);
        copy->put_Categories(value.Get());
    }
    CEOID created = 0;
    if (SUCCEEDED(copy->Save())) copy->get_Oid(&created);
    return created;
}
