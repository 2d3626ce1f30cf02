// COutlookMobilePIMItem: the cached copy of one item of the PIM store, the
// base of the appointment, task and contact wrappers. The views, previews
// and editors read its fields without going back to the store.
//
// A wrapper is made by one owner (a list, the appointment store, an editor,
// a preview, an action), loaded, read, perhaps saved, and deleted by that
// owner. A wrapper that a list or the appointment cache holds is published:
// other threads read it, so it is never loaded again in place nor freed
// while its list or cache lives; after publication only `deleted`,
// `hasNotes` (and an appointment's `conflict`) change, each only from 0 to
// 1, which is why they are atomic.
#pragma once

#include <atomic>
#include <memory>

#include "pim/CategoryItemsVariable.h"
#include "pim/RecurrenceInfo.h"
#include "platform/poom.h"
#include "utilities/CeString.h"

class CPoomSession;

// Load flags of the wrappers' load operations.
constexpr UINT LOADFLAG_PICTURE = 0x1;  // a contact's picture
constexpr UINT LOADFLAG_BODY = 0x2;     // the raw body stream

class COutlookMobilePIMItem {
public:
    COutlookMobilePIMItem();
    virtual ~COutlookMobilePIMItem();
    COutlookMobilePIMItem(const COutlookMobilePIMItem&) = delete;
    COutlookMobilePIMItem& operator=(const COutlookMobilePIMItem&) = delete;

    // Every field of the kind back to its empty state.
    virtual void Clear() = 0;
    // Copies property values into the fields by id; values the store marks
    // not found are passed over.
    virtual void ApplyProps(const CEPROPVAL* values, int count);
    // Fetches the item by id (the wrapper's own when it has one, which it
    // then clears) and loads those properties, the notes mark included.
    virtual BOOL LoadPropsByOid(CPoomSession* session, const CEPROPID* ids, int count, CEOID objectId);
    // Loads from a store item (an IDispatch of the item's kind): with
    // `callerBuffer` into `buffer` (`size` bytes), else into a buffer the
    // store allocates; `testNotes` asks whether the item has notes; the
    // bytes used come back in *bytesOut. FALSE for an item of another kind.
    BOOL LoadFromItem(IDispatch* item, const CEPROPID* ids, int count, BOOL callerBuffer, BYTE* buffer, ULONG size,
                      BOOL testNotes, UINT flags, ULONG* bytesOut);
    // Loads the item by id (0: the wrapper's own) in full; a recurring
    // appointment asks for the occurrence on `day` (null: today).
    virtual BOOL LoadByOid(CPoomSession* session, HWND owner, CEOID objectId, UINT flags, const DATE* day);
    virtual BOOL LoadFromTypedItem(IDispatch* item, HWND owner, BOOL clearFirst, BOOL readRecurrence, UINT flags) = 0;
    // Writes the wrapper to the store: a new item with `asNew` or without an
    // id, else the existing one. The store's result; S_FALSE when the user
    // called the save off (nothing written).
    virtual HRESULT Save(CPoomSession* session, HWND owner, BOOL asNew) = 0;
    virtual int GetItemType() const = 0;
    // The subject, or a contact's file-as name; empty when there is none.
    virtual BOOL GetTitle(CeString& out) const = 0;
    virtual int GetClassCode() const = 0;
    // A new item of the other kind made from this one (appointment to task,
    // task to appointment); its id, 0 when none was made.
    virtual CEOID CopyToOtherKind() = 0;

    COutlookMobilePIMItem* SetFlag(UINT bit, BOOL on);
    BOOL HasFlag(UINT bit) const { return (flags & bit) != 0; }
    BOOL IsDeleted() const { return deleted.load(std::memory_order_acquire); }
    void MarkDeleted() { deleted.store(TRUE, std::memory_order_release); }
    BOOL HasNotes() const { return hasNotes.load(std::memory_order_relaxed); }

    // Loads properties of `item` into the wrapper (ApplyProps), with the
    // caller's buffer or one the store allocates; with `testNotes` the
    // has-notes mark follows ItemHasNotes.
    BOOL LoadProps(CEOID objectId, IItem* item, const CEPROPID* ids, int count, BOOL callerBuffer, BYTE* buffer,
                   ULONG size, BOOL testNotes, ULONG* bytesOut);
    // Marks, flags, categories, notes and body cleared.
    void ClearBase();
    // The raw body (PIMPR_BODY_BINARY) into bodyBytes/bodySize.
    HRESULT ReadBodyStream(IItem* item);
    // New notes (marks them changed). A text of blanks and line breaks alone
    // is no notes; anything else is kept as it is.
    void SetNotes(const WCHAR* text);
    const WCHAR* GetNotes() const { return notes; }
    // Notes read from the store: kept as SetNotes keeps them, not marked
    // changed.
    void SetLoadedNotes(const WCHAR* text) {
        SetNotes(text);
        notesChanged = FALSE;
    }
    // Whether the store's notes of the item have 5 characters or more: the
    // size the store asks for the notes text (with no buffer) is larger
    // than a value with a 4-character text needs.
    static BOOL ItemHasNotes(IItem* item);

    // The categories as the store holds them now, and whether they differ
    // from the ones last loaded or saved (a save writes them only then).
    CeString GetCategoriesText() const { return categories.GetString(); }
    BOOL CategoriesChanged() const;
    // Parses a categories text read from the store and remembers it as the
    // text the store holds.
    void SetLoadedCategories(const WCHAR* text);
    void MarkCategoriesSaved() { loadedCategories = categories.GetString(); }

    CCategoryItemsVariable categories;
    CEOID oid = 0;  // 0 for an item never saved
    std::atomic<BOOL> deleted{FALSE};
    std::atomic<BOOL> hasNotes{FALSE};
    UINT flags = 0;  // ITEMFLAG_*
    // Neighbours in the list or cache that holds the item. `next` is what the
    // appointment cache's lock-free readers follow.
    COutlookMobilePIMItem* prev = nullptr;
    std::atomic<COutlookMobilePIMItem*> next{nullptr};
    CeString notes;  // empty: no notes
    BOOL notesChanged = FALSE;
    ULONG bodySize = 0;  // bytes of bodyBytes
    std::unique_ptr<BYTE[]> bodyBytes;
    CRecurrenceInfo recurrence;

protected:
    // The typed interface of the kind (IID_IAppointment, IID_ITask,
    // IID_IContact): LoadFromItem takes only items that have it.
    virtual REFIID KindInterface() const = 0;
    // One found property value of the kind's own into its field.
    virtual void ApplyProp(const CEPROPVAL& value) = 0;
    // The streams LoadFromItem reads before the properties: the raw body
    // with LOADFLAG_BODY.
    virtual void LoadStreams(IItem* item, UINT flags);
    // The properties appointments and tasks both keep: subject,
    // sensitivity, recurring and reminder marks, reminder options. TRUE
    // when `value` was one of them.
    BOOL ApplyScheduleProp(const CEPROPVAL& value, CeString& subject, LONG& sensitivity, LONG& reminderOptions);
    // LoadPropsByOid with a buffer of `bufferBytes`; an item whose values do
    // not fit is read into a buffer the store sizes instead of being left
    // out.
    BOOL LoadPropsByOidWith(CPoomSession* session, const CEPROPID* ids, int count, CEOID objectId, ULONG bufferBytes);

private:
    // Categories and notes, which every kind keeps here; TRUE when `value`
    // was one of them.
    BOOL ApplySharedProp(const CEPROPVAL& value);

    CeString loadedCategories;
};
