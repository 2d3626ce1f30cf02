#include "pim/OutlookMobilePIMItem.h"

#include <cstring>

#include "pim/ComRef.h"
#include "pim/PimDefs.h"
#include "platform/crt.h"
#include "platform/kernel.h"

namespace {

// A notes text of 4 characters needs this many bytes as a property value:
// the value itself and the characters with their terminator. The store asks
// for more exactly when the notes have 5 characters or more (the platform's
// 26 bytes with its 16-byte value).
constexpr ULONG kShortNotesBytes = sizeof(CEPROPVAL) + 10;

}  // namespace

COutlookMobilePIMItem::COutlookMobilePIMItem() = default;

COutlookMobilePIMItem::~COutlookMobilePIMItem() = default;

COutlookMobilePIMItem* COutlookMobilePIMItem::SetFlag(UINT bit, BOOL on) {
    if (on) flags |= bit;
    else flags &= ~bit;
    return this;
}

void COutlookMobilePIMItem::ClearBase() {
    deleted.store(FALSE, std::memory_order_relaxed);
    hasNotes.store(FALSE, std::memory_order_relaxed);
    flags = 0;
    categories.Clear();
    loadedCategories = CeString();
    notes = CeString();
    notesChanged = FALSE;
    bodyBytes.reset();
    bodySize = 0;
}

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
    return hr == HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) && size > kShortNotesBytes;
}

BOOL COutlookMobilePIMItem::LoadProps(CEOID objectId, IItem* item, const CEPROPID* ids, int count, BOOL callerBuffer,
                                      BYTE* buffer, ULONG size, BOOL testNotes, ULONG* bytesOut) {
    oid = objectId;
    if (bytesOut) *bytesOut = 0;
    if (!item || !ids || count <= 0) return FALSE;
    BOOL loaded = FALSE;
    if (callerBuffer) {
        CEPROPVAL* values = reinterpret_cast<CEPROPVAL*>(buffer);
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
        if (values) HeapFree(heap, 0, values);
    }
    if (testNotes) hasNotes.store(ItemHasNotes(item), std::memory_order_relaxed);
    return loaded;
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
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    const ULONG size = static_cast<ULONG>(end.QuadPart);
    if (size == 0) return S_OK;
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[size]());
    if (!bytes) return E_OUTOFMEMORY;
    ULONG read = 0;
    hr = stream->Read(bytes.get(), size, &read);
    if (FAILED(hr)) return hr;
    bodyBytes = std::move(bytes);
    bodySize = read;
    return S_OK;
}

BOOL COutlookMobilePIMItem::CategoriesChanged() const {
    return wcscmp(categories.GetString(), loadedCategories) != 0;
}

void COutlookMobilePIMItem::SetLoadedCategories(const WCHAR* text) {
    categories.Parse(text);
    loadedCategories = categories.GetString();
}
