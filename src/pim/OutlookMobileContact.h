// COutlookMobileContact: the cached copy of one contact of the PIM store:
// its names, company, the 21 numbers and addresses, birthday and
// anniversary, a small picture, the number the user prefers and some 35
// further texts, with the marks the Contacts view keeps on it. Contacts are
// not written by this program, except the preferred number.
#pragma once

#include <functional>

#include "pim/OutlookMobilePIMItem.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "utilities/ScopedHandle.h"

// Decodes a picture stream into a bitmap that fits `width` x `height`
// keeping its aspect (the caller owns the bitmap); null when it cannot.
using ContactPictureDecoder = std::function<HBITMAP(IStream* stream, int width, int height)>;

class COutlookMobileContact : public COutlookMobilePIMItem {
public:
    static constexpr int kClassCode = 109792;
    static constexpr int kNumberCount = 21;
    static constexpr int kPreferableCount = 18;  // the first rows of the number table
    static constexpr int kFurtherCount = 35;
    static constexpr int kTypedPropCount = 69;
    static constexpr int kSearchPropCount = 65;
    static const CEPROPID kTypedProps[kTypedPropCount];
    static const CEPROPID kSearchProps[kSearchPropCount];
    // The numbers and addresses in table order, with their short labels.
    static const CEPROPID kNumberProps[kNumberCount];
    static const WCHAR* const kNumberLabels[kNumberCount];
    static const CEPROPID kFurtherProps[kFurtherCount];

    // Bits of the visible word.
    static constexpr DWORD kVisible = 0x80000000u;
    static constexpr DWORD kPreparedName = 0x1;

    static void SetPictureDecoder(ContactPictureDecoder decoder);

    COutlookMobileContact();
    ~COutlookMobileContact() override;

    // Every field emptied (the picture deleted), no dates, no marks.
    void Clear() override;

    // The cached text of a property (both ids of a name pair give the one
    // field; the notes; the categories; birthday and anniversary as the
    // system's short date, empty outside the years 1900 to 2999; the
    // preferred number's text). FALSE for a property the contact does not
    // keep, and for a missing text.
    BOOL GetPropText(CEPROPID id, CeString& out) const;
    CeString GetTextOrEmpty(CEPROPID id) const;
    // One of the 21 numbers and addresses (the wrapper's own text), null for
    // another id or an empty one.
    const WCHAR* GetNumberText(CEPROPID id) const;
    // The number's label (text IDS_NUMBER_LABEL_MOBILE + row, else its short label); empty
    // for another id.
    static CeString GetPropertyLabel(CEPROPID id);
    CEPROPID GetPreferredId() const { return preferredId; }
    const WCHAR* GetPreferredText() const { return GetNumberText(preferredId); }
    // Remembers the preferred number; with `store` writes it to the store
    // (with `session`, or one made for the call). The store's result: the
    // remembered number changes only when the store took it. A session that
    // receives change messages drops the store's report of this change.
    HRESULT SetPreferredId(CEPROPID id, BOOL store, CPoomSession* session);
    // The next (or previous) non-empty number after the preferred one, made
    // the preferred one in the store.
    HRESULT CyclePreferred(BOOL forward, CPoomSession* session);
    // The first non-empty preferable number and its id; null when none.
    const WCHAR* GetFirstNumber(CEPROPID* idOut) const;
    // Whether the birthday or the anniversary falls on the day (29 February
    // on 28 February in other years), with the years since.
    BOOL MatchesDay(const SYSTEMTIME& day, BOOL* birthdayOut, BOOL* anniversaryOut, int* birthdayYearsOut,
                    int* anniversaryYearsOut) const;
    // The caption of the day's event: kind 4 the birthday, else the
    // anniversary; 1 only the birthday; 2 only the anniversary. The format
    // (one number) is applied to the years, or "%u" to the event's own year
    // when that is below 1; with the name, "Name (text)".
    void FormatEventCaption(BOOL withName, const SYSTEMTIME& day, CeString& out, int kind, const WCHAR* birthdayFormat,
                            const WCHAR* anniversaryFormat) const;
    // The picture fitted into cx x cy as an image list the caller owns;
    // null without one.
    HIMAGELIST LoadPicture(CPoomSession* session, int cx, int cy) const;
    BOOL MatchText(IDispatch* item, const WCHAR* text, BOOL prefixOnly, BYTE* buffer, ULONG bufferBytes);
    void LoadFromRecord(void* unused, const CEPROPVAL* values, int count);

    static BOOL IsPhoneProperty(CEPROPID id);
    static BOOL IsMessagingProperty(CEPROPID id);
    static BOOL IsSmsProperty(CEPROPID id);
    static BOOL IsWebProperty(CEPROPID id);

    // Marks the contact loaded, even when no value was found.
    void ApplyProps(const CEPROPVAL* values, int count) override;
    // Contacts load into a larger buffer: their many texts.
    BOOL LoadPropsByOid(CPoomSession* session, const CEPROPID* ids, int count, CEOID objectId) override;
    BOOL LoadFromTypedItem(IDispatch* item, HWND owner, BOOL clearFirst, BOOL readRecurrence, UINT flags) override;
    // Contacts are not written back: E_NOTIMPL.
    HRESULT Save(CPoomSession* session, HWND owner, BOOL asNew) override;
    int GetItemType() const override;
    BOOL GetTitle(CeString& out) const override;
    int GetClassCode() const override { return kClassCode; }
    CEOID CopyToOtherKind() override { return 0; }

    CeString fileAs;
    CeString company;
    CeString firstName;
    CeString lastName;
    SYSTEMTIME birthday{};
    DWORD birthdayDay = 949998;  // the day number; 949998 when none
    SYSTEMTIME anniversary{};
    DWORD anniversaryDay = 949998;
    CeString numbers[kNumberCount];   // in kNumberProps order
    CeString further[kFurtherCount];  // in kFurtherProps order
    ScopedBitmap picture;             // loaded with LOADFLAG_PICTURE; empty otherwise
    // The Contacts view's marks and smart-search caches (emptied with every
    // reload, prepared again on demand).
    DWORD groupWord = 0;
    WCHAR preparedName[64] = {};
    WCHAR preparedSecond[32] = {};
    WCHAR preparedExtra[3][32] = {};
    CEPROPID secondFieldPropId = 0;
    DWORD visibleWord = 0;
    CEPROPID preferredId = 0;
    BOOL recent = FALSE;  // PIMPR_RECENT, carried
    BOOL loaded = FALSE;
    CEOID recordId = 0;

protected:
    REFIID KindInterface() const override { return IID_IContact; }
    void ApplyProp(const CEPROPVAL& value) override;
    // The picture (LOADFLAG_PICTURE) besides the body.
    void LoadStreams(IItem* item, UINT flags) override;

private:
    const CeString* Slot(CEPROPID id) const;
    CeString* Slot(CEPROPID id);
};
