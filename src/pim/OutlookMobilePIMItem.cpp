/*
 * Loads a store item into a wrapper and tracks what has changed since. The load by id and the
 * property load by id fetch the item from the session; LoadFromItem checks its kind, clears a used
 * wrapper, reads the streams and hands over to LoadProps. From there ApplyProps offers each found
 * value to the shared fields first and then to the kind's own ApplyProp. Notes and categories each
 * remember whether they still match what was loaded.
 */
#include "pim/OutlookMobilePIMItem.h"

#include <cstring>

#include "pim/ComRef.h"
#include "pim/PimDefs.h"
#include "pim/SessionFor.h"
#include "platform/crt.h"
#include "platform/kernel.h"

namespace {

// A notes text of 4 characters needs this many bytes as a property value:
// the value itself and the characters with their terminator. The store asks
// for more exactly when the notes have 5 characters or more (the platform's
// 26 bytes with its 16-byte value).
constexpr ULONG kShortNotesBytes = sizeof(CEPROPVAL) + 10;

// The buffer appointments and tasks load their property lists into.
constexpr ULONG kPropsBufferBytes = 20480;

}  // namespace

COutlookMobilePIMItem::COutlookMobilePIMItem() = default;

COutlookMobilePIMItem::~COutlookMobilePIMItem() = default;

COutlookMobilePIMItem* COutlookMobilePIMItem::SetFlag(UINT bit, BOOL on) {
    if (on)
        flags |= bit;
    else
        flags &= ~bit;
    return this;
}

// The id, the list neighbours and `recurrence` keep their values here.
void COutlookMobilePIMItem::ClearBase() {
    deleted.store(FALSE, std::memory_order_relaxed);
    hasNotes.store(FALSE, std::memory_order_relaxed);
    flags = 0;
    categories.Clear();
    // Emptied together with `categories`; otherwise CategoriesChanged would compare with the
    // previous item's text.
    loadedCategories = CeString();
    notes = CeString();
    notesChanged = FALSE;
    bodyBytes.reset();
    bodySize = 0;
}

// The change mark is set before the early returns, so null or blank text removes the notes and
// still counts as a change. `text` must not point into `notes`, which is emptied before the text
// is read.
void COutlookMobilePIMItem::SetNotes(const WCHAR* text) {
    notesChanged = TRUE;
    notes = CeString();
    hasNotes.store(FALSE, std::memory_order_relaxed);
    if (!text) return;
    bool blank = true;
    for (const WCHAR* p = text; *p && blank; ++p) blank = *p == u' ' || *p == u'\t' || *p == u'\r' || *p == u'\n';
    // What an empty edit box hands over (a line break) is no notes; any other
    // text, however short, is the user's and is kept.
    if (blank) return;
    notes = text;
    hasNotes.store(TRUE, std::memory_order_relaxed);
}

BOOL COutlookMobilePIMItem::ItemHasNotes(IItem* item) {
    if (!item) return FALSE;
    const CEPROPID id = PIMPR_BODY_TEXT;
    ULONG size = 0;
    CEPROPVAL* values = nullptr;
    const HRESULT hr = item->GetProps(&id, 0, 1, &values, &size, nullptr);
    // The call passes no buffer, so the size comes back with the "insufficient buffer" error; any
    // other result counts as no notes. With a 16-byte value, 4 characters need 26 bytes and fail
    // the test, 5 need 28 and pass.
    return hr == HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) && size > kShortNotesBytes;
}

BOOL COutlookMobilePIMItem::LoadProps(CEOID objectId, IItem* item, const CEPROPID* ids, int count, BOOL callerBuffer,
                                      BYTE* buffer, ULONG size, BOOL testNotes, ULONG* bytesOut) {
    // Set before the checks, so the wrapper has the id even when the load fails.
    oid = objectId;
    if (bytesOut) *bytesOut = 0;
    if (!item || !ids || count <= 0) return FALSE;
    BOOL loaded = FALSE;
    if (callerBuffer) {
        CEPROPVAL* values = reinterpret_cast<CEPROPVAL*>(buffer);
        // Goes in as the buffer's capacity and is read afterwards as the bytes used.
        ULONG used = size;
        if (SUCCEEDED(item->GetProps(ids, 0, static_cast<WORD>(count), &values, &used, nullptr)) && values &&
            used != 0) {
            ApplyProps(values, count);
            if (bytesOut) *bytesOut = used;
            loaded = TRUE;
        }
    } else {
        CEPROPVAL* values = nullptr;
        ULONG used = 0;
        HANDLE heap = GetProcessHeap();
        if (SUCCEEDED(item->GetProps(ids, CEDB_ALLOWREALLOC, static_cast<WORD>(count), &values, &used, heap)) &&
            values && used != 0) {
            ApplyProps(values, count);
            loaded = TRUE;
        }
        // Texts in the values can lie in this block, so ApplyProps must not keep pointers to them.
        // It is freed after a failed call too, if one was allocated.
        if (values) HeapFree(heap, 0, values);
    }
    // Runs last and also after a failed load, so its answer replaces the mark that a loaded notes
    // text has set.
    if (testNotes) hasNotes.store(ItemHasNotes(item), std::memory_order_relaxed);
    return loaded;
}

void COutlookMobilePIMItem::ApplyProps(const CEPROPVAL* values, int count) {
    if (!values) return;
    for (int i = 0; i < count; ++i) {
        const CEPROPVAL& v = values[i];
        if (v.wFlags & CEDB_PROPNOTFOUND) continue;
        if (!ApplySharedProp(v)) ApplyProp(v);
    }
}

BOOL COutlookMobilePIMItem::ApplySharedProp(const CEPROPVAL& v) {
    switch (v.propid) {
        case PIMPR_CATEGORIES:
            // An empty text leaves the categories as they are, yet the value counts as handled and
            // does not reach ApplyProp.
            if (v.val.lpwstr && *v.val.lpwstr) SetLoadedCategories(v.val.lpwstr);
            return TRUE;
        case PIMPR_BODY_TEXT: SetLoadedNotes(v.val.lpwstr); return TRUE;
        default: return FALSE;
    }
}

BOOL COutlookMobilePIMItem::ApplyScheduleProp(const CEPROPVAL& v, CeString& subject, LONG& sensitivity,
                                              LONG& reminderOptions) {
    switch (v.propid) {
        case PIMPR_SUBJECT: subject = v.val.lpwstr; return TRUE;
        case PIMPR_SENSITIVITY: sensitivity = static_cast<LONG>(v.val.ulVal); return TRUE;
        case PIMPR_IS_RECURRING:
            SetFlag(ITEMFLAG_RECURRING, v.val.boolVal ? TRUE : FALSE);
            // The recurring mark is kept in two places, the flag and the recurrence data, and both
            // are set here so they agree.
            recurrence.recurring = v.val.boolVal ? TRUE : FALSE;
            return TRUE;
        case PIMPR_REMINDER_SET: SetFlag(ITEMFLAG_REMINDER, v.val.boolVal ? TRUE : FALSE); return TRUE;
        case PIMPR_REMINDER_OPTIONS: reminderOptions = static_cast<LONG>(v.val.ulVal); return TRUE;
        default: return FALSE;
    }
}

BOOL COutlookMobilePIMItem::LoadFromItem(IDispatch* item, const CEPROPID* ids, int count, BOOL callerBuffer,
                                         BYTE* buffer, ULONG size, BOOL testNotes, UINT flags, ULONG* bytesOut) {
    if (bytesOut) *bytesOut = 0;
    if (!item) return FALSE;
    CComRef<IUnknown> typed;
    item->QueryInterface(KindInterface(), typed.OutVoid());
    CComRef<IItem> props;
    item->QueryInterface(IID_IItem, props.OutVoid());
    // The typed interface only proves the kind. Leaving here, before anything is cleared, keeps
    // the wrapper's fields when the item is of another kind.
    if (!typed || !props) return FALSE;
    CEOID objectId = 0;
    props->get_Oid(&objectId);
    if (oid != 0) Clear();
    // Streams come after Clear, which would drop them. The body's result is not passed on, so an
    // item without one still loads its properties.
    LoadStreams(props.Get(), flags);
    return LoadProps(objectId, props.Get(), ids, count, callerBuffer, buffer, size, testNotes, bytesOut);
}

void COutlookMobilePIMItem::LoadStreams(IItem* item, UINT flags) {
    if (flags & LOADFLAG_BODY) ReadBodyStream(item);
}

BOOL COutlookMobilePIMItem::LoadByOid(CPoomSession* session, HWND owner, CEOID objectId, UINT flags, const DATE*) {
    // A given id wins over the wrapper's own. The item is fetched before Clear, so when it cannot
    // be found the old fields remain.
    const CEOID id = objectId ? objectId : oid;
    if (!id) return FALSE;
    SessionFor s(session);
    CComRef<IDispatch> item;
    if (FAILED(s->GetItemFromOid(id, item.Out())) || !item) return FALSE;
    Clear();
    return LoadFromTypedItem(item.Get(), owner, FALSE, TRUE, flags);
}

BOOL COutlookMobilePIMItem::LoadPropsByOid(CPoomSession* session, const CEPROPID* ids, int count, CEOID objectId) {
    return LoadPropsByOidWith(session, ids, count, objectId, kPropsBufferBytes);
}

BOOL COutlookMobilePIMItem::LoadPropsByOidWith(CPoomSession* session, const CEPROPID* ids, int count, CEOID objectId,
                                               ULONG bufferBytes) {
    // Here the wrapper's own id wins: a wrapper holding 7 and asked for 9 loads 7. It is cleared
    // before the fetch, so a failed fetch leaves it empty.
    if (oid != 0) {
        objectId = oid;
        Clear();
    }
    if (objectId == 0) return FALSE;
    SessionFor s(session);
    CComRef<IDispatch> item;
    if (FAILED(s->GetItemFromOid(objectId, item.Out())) || !item) return FALSE;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[bufferBytes]);
    if (!buffer) return FALSE;
    if (LoadFromItem(item.Get(), ids, count, TRUE, buffer.get(), bufferBytes, TRUE, 0, nullptr)) return TRUE;
    // Any failure of the first try leads here, not only values too large for the buffer. If that
    // try already set the id, LoadFromItem clears the wrapper again before this read.
    return LoadFromItem(item.Get(), ids, count, FALSE, nullptr, 0, TRUE, 0, nullptr);
}

HRESULT COutlookMobilePIMItem::ReadBodyStream(IItem* item) {
    if (!item) return E_HANDLE;
    CComRef<IStream> stream;
    HRESULT hr = item->OpenProperty(PIMPR_BODY_BINARY, GENERIC_READ, stream.Out());
    if (FAILED(hr)) return hr;
    ULARGE_INTEGER end{};
    LARGE_INTEGER zero{};
    hr = stream->Seek(zero, STREAM_SEEK_END, &end);
    if (FAILED(hr)) return hr;
    // The seek to the end only measured the size; without going back, the read would start there
    // and get nothing.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    const ULONG size = static_cast<ULONG>(end.QuadPart);
    if (size == 0) return S_OK;
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[size]());
    if (!bytes) return E_OUTOFMEMORY;
    ULONG read = 0;
    hr = stream->Read(bytes.get(), size, &read);
    if (FAILED(hr)) return hr;
    // Replaced only after a successful read, so a failure keeps the earlier body. The size is the
    // bytes really read, which can be fewer than measured.
    bodyBytes = std::move(bytes);
    bodySize = read;
    return S_OK;
}

BOOL COutlookMobilePIMItem::CategoriesChanged() const { return wcscmp(categories.GetString(), loadedCategories) != 0; }

void COutlookMobilePIMItem::SetLoadedCategories(const WCHAR* text) {
    categories.Parse(text);
    // Taken from the parsed categories and not from `text`, so a difference in form that parsing
    // removes does not look like a change to CategoriesChanged.
    loadedCategories = categories.GetString();
}
