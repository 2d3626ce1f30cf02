/*
 * Keeps one contact as text slots, dates and a picture, and answers questions about it for lists,
 * searches and day views. Property values come in through ApplyProp, which puts texts into the
 * field that Slot finds and converts dates, flags and ids itself; GetPropText reads the same slots
 * back. The property tables tie the rest together, because a row number in kNumberProps also
 * selects the text in numbers and the label. Clear must run before a wrapper is filled with
 * another contact, since loading overwrites only the fields that arrive. The picture decoder is
 * shared by all wrappers and guarded by a lock. SetPreferredId is the one method here that writes
 * to the store.
 */
#include "pim/OutlookMobileContact.h"

#include <memory>
#include <mutex>

#include "pim/ComRef.h"
#include "pim/PimDefs.h"
#include "pim/PimDevice.h"
#include "pim/PimText.h"
#include "pim/PoomSession.h"
#include "pim/SessionFor.h"
#include "platform/crt.h"
#include "platform/locale.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

// The row order is shared with kNumberLabels, the numbers array and the label texts of the
// language module, so a row can only be moved or inserted in all of them together. The first
// kPreferableCount rows are the ones CyclePreferred and GetFirstNumber look at, in this order of
// preference.
const CEPROPID COutlookMobileContact::kNumberProps[kNumberCount] = {
    0x0096001F, 0x0097001F, 0x0098001F, 0x0099001F, 0x009A001F, 0x00A0001F, 0x009D001F,
    0x009E001F, 0x009F001F, 0x00A1001F, 0x10A2001F, 0x0090001F, 0x0091001F, 0x0092001F,
    0x0093001F, 0x0094001F, 0x0095001F, 0x00A7001F, 0x10A3001F, 0x009B001F, 0x009C001F,
};

const WCHAR* const COutlookMobileContact::kNumberLabels[kNumberCount] = {
    u"m", u"w",  u"w2", u"h",  u"h2",  u"co",  u"pgr", u"car", u"rdo", u"ast", u"txt",
    u"e", u"e2", u"e3", u"im", u"im2", u"im3", u"web", u"mms", u"fax", u"hfx",
};

// Row i describes further[i]; Slot depends on this pairing.
const CEPROPID COutlookMobileContact::kFurtherProps[kFurtherCount] = {
    0x0003001F, 0x0081001F, 0x0083001F, 0x0085001F, 0x0086001F, 0x008B001F, 0x008C001F, 0x008D001F, 0x008E001F,
    0x008F001F, 0x10A4001F, 0x00A5001F, 0x00A6001F, 0x00A8001F, 0x00A9001F, 0x00AA001F, 0x00AB001F, 0x10C0001F,
    0x00C1001F, 0x00C2001F, 0x00C3001F, 0x00C4001F, 0x00C5001F, 0x10D0001F, 0x00D1001F, 0x00D2001F, 0x00D3001F,
    0x00D4001F, 0x00D5001F, 0x10E0001F, 0x00E1001F, 0x00E2001F, 0x00E3001F, 0x00E4001F, 0x00E5001F,
};

// The list LoadFromTypedItem reads. It holds dates, a number and a flag besides the texts, so
// ApplyProp must pick the union member that fits each id.
const CEPROPID COutlookMobileContact::kTypedProps[kTypedPropCount] = {
    0x0086001F, 0x10A4001F, 0x101F001F, 0x0080001F, 0x0081001F, 0x0082001F, 0x0083001F, 0x0084001F, 0x0085001F,
    0x008A001F, 0x008B001F, 0x008C001F, 0x00A9001F, 0x00AA001F, 0x00AB001F, 0x00A7001F, 0x10A2001F, 0x10A3001F,
    0x0003001F, 0x008D001F, 0x008E001F, 0x008F001F, 0x0090001F, 0x0091001F, 0x0092001F, 0x0093001F, 0x0094001F,
    0x0095001F, 0x0096001F, 0x0097001F, 0x0098001F, 0x0099001F, 0x009A001F, 0x009B001F, 0x009C001F, 0x009D001F,
    0x009E001F, 0x009F001F, 0x00A0001F, 0x00A1001F, 0x00A5001F, 0x00A6001F, 0x00A8001F, 0x10C0001F, 0x00C1001F,
    0x00C2001F, 0x00C3001F, 0x00C4001F, 0x00C5001F, 0x10D0001F, 0x00D1001F, 0x00D2001F, 0x00D3001F, 0x00D4001F,
    0x00D5001F, 0x10E0001F, 0x00E1001F, 0x00E2001F, 0x00E3001F, 0x00E4001F, 0x00E5001F, 0x00F00040, 0x00F10040,
    0x00F80013, 0x0101001F, 0x0087001F, 0x0088001F, 0x0089001F, 0x101C000B,
};

// MatchText tries the candidates in this order and stops at the first hit. Every id here is of the
// text type (low word 0x001F).
const CEPROPID COutlookMobileContact::kSearchProps[kSearchPropCount] = {
    0x0086001F, 0x10A4001F, 0x101F001F, 0x0080001F, 0x0081001F, 0x0082001F, 0x0083001F, 0x0084001F, 0x0085001F,
    0x008A001F, 0x008B001F, 0x008C001F, 0x00A9001F, 0x00AA001F, 0x00AB001F, 0x00A5001F, 0x00A6001F, 0x00A7001F,
    0x10A2001F, 0x10A3001F, 0x0003001F, 0x008D001F, 0x008E001F, 0x008F001F, 0x0090001F, 0x0091001F, 0x0092001F,
    0x0093001F, 0x0094001F, 0x0095001F, 0x0096001F, 0x0097001F, 0x0098001F, 0x0099001F, 0x009A001F, 0x009B001F,
    0x009C001F, 0x009D001F, 0x009E001F, 0x009F001F, 0x00A0001F, 0x00A1001F, 0x10C0001F, 0x00C1001F, 0x00C2001F,
    0x00C3001F, 0x00C4001F, 0x00C5001F, 0x10D0001F, 0x00D1001F, 0x00D2001F, 0x00D3001F, 0x00D4001F, 0x00D5001F,
    0x10E0001F, 0x00E1001F, 0x00E2001F, 0x00E3001F, 0x00E4001F, 0x00E5001F, 0x0101001F, 0x0087001F, 0x0088001F,
    0x0089001F, 0x101D001F,
};

namespace {

// Marks an object id as a contact's: LoadFromRecord sets this bit on the bare record id.
constexpr CEOID kContactKind = 0x80000000u;
// Stands in for the day number of a missing date. EventMatches checks it first, so the month and
// day of an empty date are never compared.
constexpr DWORD kNoDay = 949998;
// The store's texts of a contact fit this buffer.
constexpr ULONG kPropsBufferBytes = 40960;

// Guards the shared decoder. The loaders hold it just long enough to copy the decoder, so a slow
// decode holds up neither SetPictureDecoder nor another load.
std::mutex gDecoderLock;
// The reference is to the shared object itself, so callers hold gDecoderLock while they use it.
ContactPictureDecoder& Decoder() {
    static auto* decoder = new ContactPictureDecoder;  // lives until the process ends
    return *decoder;
}

// The name pairs: the id used with the Latin user interface and the
// phonetic one used with the Japanese one.
struct NamePair {
    CEPROPID normal;
    CEPROPID japanese;
};
constexpr NamePair kFileAs{PIMPR_FILEAS, PIMPR_YOMI_FILEAS};
constexpr NamePair kCompany{PIMPR_COMPANY_NAME, PIMPR_YOMICOMPANY};
constexpr NamePair kFirst{PIMPR_FIRST_NAME, PIMPR_YOMIFIRSTNAME};
constexpr NamePair kLast{PIMPR_LAST_NAME, PIMPR_YOMILASTNAME};

// Linear search for the row of a number id; -1 means that the id is not a number, which callers
// must test before indexing.
int Row(CEPROPID id) {
    for (int i = 0; i < COutlookMobileContact::kNumberCount; ++i)
        if (COutlookMobileContact::kNumberProps[i] == id) return i;
    return -1;
}

// Sets the date and its day number together, so that they always agree. A FILETIME that cannot be
// converted becomes "no date" with kNoDay rather than a half-filled time.
void DateField(const FILETIME& value, SYSTEMTIME& time, DWORD& day) {
    time = SYSTEMTIME{};
    if (!FileTimeToSystemTime(&value, &time)) {
        SetNoDate(time);
        day = kNoDay;
        return;
    }
    day = DayNumber(SystemTimeToDate(time));
}

// A missing date gives an empty text and still returns TRUE, so callers must look at the text to
// tell whether there is a date.
BOOL ShortDate(const SYSTEMTIME& time, CeString& out) {
    if (!IsValidYear(time)) {
        out = CeString();
        return TRUE;
    }
    WCHAR text[32];
    // A failed call may leave the buffer unset, so it is made an empty string before it is copied.
    if (GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 32) == 0) text[0] = 0;
    out = text;
    return TRUE;
}

// Whether a format from the language module or a caller takes exactly one
// whole number, so that it can be given one safely.
bool TakesOneNumber(const WCHAR* format) {
    // A null format is refused, which makes FormatEventCaption fall back to the plain year.
    if (!format) return false;
    int numbers = 0;
    for (const WCHAR* p = format; *p; ++p) {
        if (*p != u'%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument: "100%% in %d" counts one number and
        // passes, while "%d of %d" counts two and fails.
        if (*p == u'%') continue;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'0' || *p == u'#') ++p;
        while (*p >= u'0' && *p <= u'9') ++p;
        // Anything but a plain int conversion is refused, including "%s", "%ld" and "%.2d". A lone
        // "%" at the end also stops here, with p on the terminator, before the loop could step
        // past it.
        if (*p != u'd' && *p != u'i' && *p != u'u') return false;
        ++numbers;
    }
    return numbers == 1;
}

// Compares month and day only; the year serves for the count. A birthday on 29 February 2000
// matches 28 February 2023 with 23 years, but not 28 February 2024, because that year has its own
// 29th. yearsOut is written only on a match.
BOOL EventMatches(const SYSTEMTIME& event, DWORD eventDay, const SYSTEMTIME& day, int* yearsOut) {
    if (eventDay == kNoDay) return FALSE;
    bool match = event.wMonth == day.wMonth && event.wDay == day.wDay;
    // A 29 February comes round on 28 February in the other years.
    if (!match && event.wMonth == 2 && event.wDay == 29 && day.wMonth == 2 && day.wDay == 28 && !IsLeapYear(day.wYear))
        match = true;
    if (!match) return FALSE;
    const int years = static_cast<int>(day.wYear) - static_cast<int>(event.wYear);
    // A day before the event's own year would give a negative count, so it is reported as 0.
    if (yearsOut) *yearsOut = years < 0 ? 0 : years;
    return TRUE;
}

// The picture's side: 32 pixels scaled by the screen twice, so that a
// high-resolution screen gets a picture sharp enough for its larger tiles
// (128 pixels at 192 dpi).
int PictureSide(int logPixels) { return MulDiv(MulDiv(32, logPixels, 96), logPixels, 96); }

}  // namespace

// Affects later loads only; one that has already copied the old decoder finishes with it. With an
// empty decoder LoadStreams leaves the picture empty and LoadPicture returns null.
void COutlookMobileContact::SetPictureDecoder(ContactPictureDecoder decoder) {
    std::lock_guard<std::mutex> guard(gDecoderLock);
    Decoder() = std::move(decoder);
}

// A virtual call inside a constructor runs this class's own Clear, so every field has its empty
// value before the first load.
COutlookMobileContact::COutlookMobileContact() { Clear(); }

COutlookMobileContact::~COutlookMobileContact() = default;

void COutlookMobileContact::Clear() {
    recordId = 0;
    ClearBase();
    fileAs = company = firstName = lastName = CeString();
    for (CeString& n : numbers) n = CeString();
    for (CeString& f : further) f = CeString();
    picture.Reset();
    SetNoDate(birthday);
    SetNoDate(anniversary);
    // Must be reset with the two dates, or EventMatches would go on to compare the fields of an
    // empty date.
    birthdayDay = anniversaryDay = kNoDay;
    groupWord = 0;
    visibleWord = 0;
    preparedName[0] = preparedSecond[0] = 0;
    for (auto& extra : preparedExtra) extra[0] = 0;
    secondFieldPropId = 0;
    preferredId = 0;
    recent = FALSE;
    loaded = FALSE;
}

// The cast is sound because the other overload only looks up an address, and the result is const
// again for the caller.
const CeString* COutlookMobileContact::Slot(CEPROPID id) const {
    return const_cast<COutlookMobileContact*>(this)->Slot(id);
}

// Both ids of a name pair lead to the same field, so a reader may ask with either one. Which of
// the two may fill it is decided in ApplyProp, not here. Null means that the id has no text slot.
CeString* COutlookMobileContact::Slot(CEPROPID id) {
    if (id == kFileAs.normal || id == kFileAs.japanese) return &fileAs;
    if (id == kCompany.normal || id == kCompany.japanese) return &company;
    if (id == kFirst.normal || id == kFirst.japanese) return &firstName;
    if (id == kLast.normal || id == kLast.japanese) return &lastName;
    const int row = Row(id);
    if (row >= 0) return &numbers[row];
    for (int i = 0; i < kFurtherCount; ++i)
        if (kFurtherProps[i] == id) return &further[i];
    return nullptr;
}

void COutlookMobileContact::ApplyProps(const CEPROPVAL* values, int count) {
    if (!values || count <= 0) return;
    // Set only for a list with values in it, so an empty result does not make the wrapper count as
    // loaded.
    loaded = TRUE;
    COutlookMobilePIMItem::ApplyProps(values, count);
}

void COutlookMobileContact::ApplyProp(const CEPROPVAL& v) {
    // Of a name pair only the id the user interface language chooses fills
    // the field, whichever arrives last.
    const BOOL japanese = IsPimJapanese();
    for (const NamePair& pair : {kFileAs, kCompany, kFirst, kLast})
        if (v.propid == (japanese ? pair.normal : pair.japanese)) return;
    // The ids that are not texts are handled first and return, because the value is a union:
    // reading a date or a number as lpwstr below would take its bits for a pointer.
    switch (v.propid) {
        case PIMPR_BIRTHDAY: DateField(v.val.filetime, birthday, birthdayDay); return;
        case PIMPR_ANNIVERSARY: DateField(v.val.filetime, anniversary, anniversaryDay); return;
        case PIMPR_SMARTPROP: preferredId = v.val.ulVal; return;
        case PIMPR_RECENT: recent = v.val.boolVal ? TRUE : FALSE; return;
        case PIMPR_OID: recordId = v.val.ulVal; return;
        default: break;
    }
    // An id without a slot is skipped silently, so a property list may ask for more than this
    // class keeps.
    if (CeString* slot = Slot(v.propid)) *slot = v.val.lpwstr;
}

// The result does not mean the same for every id. Slots, notes and the preferred number return
// FALSE when empty, whereas categories and dates return TRUE even with an empty text. out is
// emptied first, so nothing old remains in it on FALSE.
BOOL COutlookMobileContact::GetPropText(CEPROPID id, CeString& out) const {
    out = CeString();
    switch (id) {
        case PIMPR_BODY_TEXT: out = notes; return !notes.IsEmpty();
        case PIMPR_CATEGORIES: out = GetCategoriesText(); return TRUE;
        case PIMPR_BIRTHDAY: return ShortDate(birthday, out);
        case PIMPR_ANNIVERSARY: return ShortDate(anniversary, out);
        case PIMPR_SMARTPROP: {
            const WCHAR* text = GetPreferredText();
            out = text;
            return text != nullptr;
        }
        default: break;
    }
    const CeString* slot = Slot(id);
    if (!slot || slot->IsEmpty()) return FALSE;
    out = *slot;
    return TRUE;
}

CeString COutlookMobileContact::GetTextOrEmpty(CEPROPID id) const {
    CeString text;
    GetPropText(id, text);
    return text;
}

// The pointer leads into this wrapper's own text and holds only until that number changes or the
// wrapper is cleared or destroyed. An empty number gives null, just like an id that is not a
// number.
const WCHAR* COutlookMobileContact::GetNumberText(CEPROPID id) const {
    const int row = Row(id);
    if (row < 0 || numbers[row].IsEmpty()) return nullptr;
    return numbers[row];
}

CeString COutlookMobileContact::GetPropertyLabel(CEPROPID id) {
    const int row = Row(id);
    if (row < 0) return CeString();
    static_assert(IDS_NUMBER_LABEL_HOME_FAX == IDS_NUMBER_LABEL_MOBILE + kNumberCount - 1,
                  "the number labels' texts follow the numbers' order");
    // The row is the offset from the first label text: row 2 asks for IDS_NUMBER_LABEL_MOBILE + 2,
    // and if the language module has no text there, the built-in "w2" is used.
    const WCHAR* text = PimText(IDS_NUMBER_LABEL_MOBILE + static_cast<UINT>(row));
    return CeString(*text ? text : kNumberLabels[row]);
}

// Without `store` the choice changes in memory only. With it, the field changes only after the
// store has accepted and saved the value, so a failure leaves both as they were.
HRESULT COutlookMobileContact::SetPreferredId(CEPROPID id, BOOL store, CPoomSession* session) {
    if (!store) {
        preferredId = id;
        return S_OK;
    }
    // Without an object id there is no item in the store to write to.
    if (oid == 0) return E_FAIL;
    SessionFor s(session);
    CComRef<IItem> item;
    HRESULT hr = s->GetItemFromOidEx(oid, 0, item.Out());
    if (FAILED(hr)) return hr;
    CEPROPVAL value{};
    value.propid = PIMPR_SMARTPROP;
    value.val.ulVal = id;
    hr = item->SetProps(0, 1, &value);
    if (SUCCEEDED(hr)) hr = item->Save();
    if (FAILED(hr)) return hr;
    preferredId = id;
    // The list entry is up to date already: the store's report of this save
    // is dropped, and only that one.
    if (session) session->SkipNotification(oid, PIMFOLDER_CONTACTS);
    return hr;
}

// Moves to the next or previous filled number and wraps round at the ends. With only rows 0 and 3
// filled, going forward from 0 chooses 3, and going forward again returns to 0. A preferredId
// outside the preferable rows counts as row 0.
HRESULT COutlookMobileContact::CyclePreferred(BOOL forward, CPoomSession* session) {
    int current = 0;
    for (int i = 0; i < kPreferableCount; ++i)
        if (kNumberProps[i] == preferredId) current = i;
    int chosen = current;
    // The search starts one row away and reaches the current row last, at step kPreferableCount.
    // Backwards, adding kPreferableCount keeps the index from going negative, since step is never
    // larger than that.
    for (int step = 1; step <= kPreferableCount; ++step) {
        const int row =
            forward ? (current + step) % kPreferableCount : (current - step + kPreferableCount) % kPreferableCount;
        if (!numbers[row].IsEmpty()) {
            chosen = row;
            break;
        }
    }
    // S_FALSE tells the caller that the choice is unchanged and nothing was written.
    if (kNumberProps[chosen] == preferredId) return S_FALSE;
    return SetPreferredId(kNumberProps[chosen], TRUE, session);
}

// Takes the lowest filled row. When there is none it returns null and leaves idOut untouched.
const WCHAR* COutlookMobileContact::GetFirstNumber(CEPROPID* idOut) const {
    for (int i = 0; i < kPreferableCount; ++i) {
        if (numbers[i].IsEmpty()) continue;
        if (idOut) *idOut = kNumberProps[i];
        return numbers[i];
    }
    return nullptr;
}

BOOL COutlookMobileContact::MatchesDay(const SYSTEMTIME& day, BOOL* birthdayOut, BOOL* anniversaryOut,
                                       int* birthdayYearsOut, int* anniversaryYearsOut) const {
    // All outputs are set to zero first, because EventMatches leaves the year count alone when
    // there is no match.
    if (birthdayOut) *birthdayOut = FALSE;
    if (anniversaryOut) *anniversaryOut = FALSE;
    if (birthdayYearsOut) *birthdayYearsOut = 0;
    if (anniversaryYearsOut) *anniversaryYearsOut = 0;
    // Both events are tested before they are combined, since they can fall on the same day and the
    // caller wants each answer.
    const BOOL b = EventMatches(birthday, birthdayDay, day, birthdayYearsOut);
    const BOOL a = EventMatches(anniversary, anniversaryDay, day, anniversaryYearsOut);
    if (birthdayOut) *birthdayOut = b;
    if (anniversaryOut) *anniversaryOut = a;
    return b || a;
}

void COutlookMobileContact::FormatEventCaption(BOOL withName, const SYSTEMTIME& day, CeString& out, int kind,
                                               const WCHAR* birthdayFormat, const WCHAR* anniversaryFormat) const {
    BOOL isBirthday = FALSE, isAnniversary = FALSE;
    int birthdayYears = 0, anniversaryYears = 0;
    // On a day with neither event, out keeps its previous text.
    if (!MatchesDay(day, &isBirthday, &isAnniversary, &birthdayYears, &anniversaryYears)) return;
    bool chosen = false, birthdayChosen = false;
    // Kind 4 takes whichever event matches, the birthday before the anniversary; kind 1 accepts
    // only a birthday and kind 2 only an anniversary.
    if (kind == 4) {
        chosen = true;
        birthdayChosen = isBirthday != FALSE;
    } else if (kind == 1) {
        chosen = birthdayChosen = isBirthday != FALSE;
    } else if (kind == 2) {
        chosen = isAnniversary != FALSE;
    }
    WCHAR text[128] = {0};
    if (chosen) {
        const int years = birthdayChosen ? birthdayYears : anniversaryYears;
        const WCHAR* format = birthdayChosen ? birthdayFormat : anniversaryFormat;
        // The format is used from the first year on. For an event of 1990, "%d years" gives "34
        // years" in 2024; in 1990 itself the count is 0, so the caption shows the year "1990"
        // instead. The same happens when the format fails TakesOneNumber.
        if (years >= 1 && TakesOneNumber(format)) {
            swprintf(text, 128, format, years);
        } else {
            swprintf(text, 128, u"%u", static_cast<unsigned>(birthdayChosen ? birthday.wYear : anniversary.wYear));
        }
    }
    if (!withName) {
        out = text;
        return;
    }
    CeString name = fileAs;
    if (name.IsEmpty()) name = GetTextOrEmpty(PIMPR_DISPLAY_NAME);
    if (name.IsEmpty()) {
        out = text;
        return;
    }
    WCHAR cut[64];
    wcsncpy(cut, name, 63);
    // wcsncpy writes no terminator when the name fills all 63 characters.
    cut[63] = 0;
    // Large enough for the longest case: 63 characters of name, 127 of text, and 3 for the space
    // and brackets.
    WCHAR caption[256];
    swprintf(caption, 256, u"%s (%s)", cut, text);
    out = caption;
}

// Reads the picture only when the flag asks for it, then always passes the same flags on to the
// base class for the remaining streams. A missing or empty picture stream leaves the present
// picture in place.
void COutlookMobileContact::LoadStreams(IItem* item, UINT flags) {
    if (flags & LOADFLAG_PICTURE) {
        CComRef<IStream> stream;
        ULARGE_INTEGER end{};
        const LARGE_INTEGER zero{};
        if (SUCCEEDED(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ, stream.Out())) && stream &&
            SUCCEEDED(stream->Seek(zero, STREAM_SEEK_END, &end)) && end.QuadPart != 0) {
            // Finding the length moved the position to the end, so it must go back or the decoder
            // would find nothing to read.
            stream->Seek(zero, STREAM_SEEK_SET, nullptr);
            picture.Reset();
            ContactPictureDecoder decoder;
            {
                std::lock_guard<std::mutex> guard(gDecoderLock);
                decoder = Decoder();
            }
            if (decoder) {
                // A memory DC tells the screen's dpi on any thread.
                int width = 0, height = 0;
                {
                    const ScopedMemoryDc screen(CreateCompatibleDC(nullptr));
                    width = PictureSide(GetDeviceCaps(screen.Get(), LOGPIXELSX));
                    height = PictureSide(GetDeviceCaps(screen.Get(), LOGPIXELSY));
                }
                picture.Reset(decoder(stream.Get(), width, height));
            }
        }
    }
    COutlookMobilePIMItem::LoadStreams(item, flags);
}

// An item that is not a contact is rejected before Clear, so the wrapper keeps its contents in
// that case. The window and the recurrence argument have no use for contacts.
BOOL COutlookMobileContact::LoadFromTypedItem(IDispatch* item, HWND, BOOL clearFirst, BOOL, UINT flags) {
    if (!item) return FALSE;
    CComRef<IContact> contact;
    item->QueryInterface(IID_IContact, contact.OutVoid());
    if (!contact) return FALSE;
    if (clearFirst) Clear();
    contact->get_Oid(&oid);
    const BOOL result = LoadFromItem(item, kTypedProps, kTypedPropCount, FALSE, nullptr, 0, FALSE, flags, nullptr);
    CBstr text;
    // Categories come through the typed interface after the property load. A failure here does not
    // change the result, which reports the property load alone.
    if (SUCCEEDED(contact->get_Categories(text.Out()))) SetLoadedCategories(text.Text());
    return result;
}

BOOL COutlookMobileContact::LoadPropsByOid(CPoomSession* session, const CEPROPID* ids, int count, CEOID objectId) {
    return LoadPropsByOidWith(session, ids, count, objectId, kPropsBufferBytes);
}

// Builds a wrapper from a raw record instead of a store item. The object id is made from the
// record id that ApplyProp takes from PIMPR_OID, so the list must contain that property: record
// 0x12 becomes 0x80000012.
void COutlookMobileContact::LoadFromRecord(void*, const CEPROPVAL* values, int count) {
    if (!values || count <= 0) return;
    // A wrapper with an object id has been used before, and fields absent from the new list would
    // otherwise keep the old contact's values.
    if (oid != 0) Clear();
    ApplyProps(values, count);
    oid = recordId | kContactKind;
}

HRESULT COutlookMobileContact::Save(CPoomSession*, HWND, BOOL) { return E_NOTIMPL; }

int COutlookMobileContact::GetItemType() const { return ITEMKIND_CONTACT; }

// Returns TRUE even when fileAs is empty; unlike FormatEventCaption it does not fall back to the
// display name.
BOOL COutlookMobileContact::GetTitle(CeString& out) const {
    out = fileAs;
    return TRUE;
}

// Decodes the stored picture afresh at the size asked and leaves the cached one alone. The caller
// owns the returned list and must destroy it. Null means no stored contact, no picture, no decoder
// or a failed decode.
HIMAGELIST COutlookMobileContact::LoadPicture(CPoomSession* session, int cx, int cy) const {
    if (oid == 0) return nullptr;
    SessionFor s(session);
    CComRef<IItem> item;
    if (FAILED(s->GetItemFromOidEx(oid, 0, item.Out())) || !item) return nullptr;
    CComRef<IStream> stream;
    ULARGE_INTEGER end{};
    const LARGE_INTEGER zero{};
    if (FAILED(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ, stream.Out())) || !stream ||
        FAILED(stream->Seek(zero, STREAM_SEEK_END, &end)) || end.QuadPart == 0)
        return nullptr;
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ContactPictureDecoder decoder;
    {
        std::lock_guard<std::mutex> guard(gDecoderLock);
        decoder = Decoder();
    }
    if (!decoder) return nullptr;
    const ScopedBitmap bitmap(decoder(stream.Get(), cx, cy));
    if (!bitmap) return nullptr;
    BITMAP info{};
    GetObjectW(bitmap.Get(), sizeof info, &info);
    // Sized from the bitmap actually decoded, not from cx and cy, because ImageList_Add splits a
    // bitmap into images by the list's width.
    ScopedImageList list(ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR32, 0, 1));
    // The list keeps its own copy of the pixels, so the bitmap can be freed on return. If adding
    // fails, the list is dropped and the caller gets null instead of an empty list.
    if (list && ImageList_Add(list.Get(), bitmap.Get(), nullptr) < 0) list.Reset();
    return list.Release();
}

// Replaces the wrapper's contents with the item's, so call it on one kept for searching. The
// buffer serves twice: first for the property load, then, once the texts are in the fields, for
// the upper-cased copy of each candidate. Without prefixOnly the text must already be in upper
// case, as only the candidate is converted.
BOOL COutlookMobileContact::MatchText(IDispatch* item, const WCHAR* text, BOOL prefixOnly, BYTE* buffer,
                                      ULONG bufferBytes) {
    if (!item || !text || !buffer) return FALSE;
    Clear();
    oid = 0;
    if (!LoadFromItem(item, kSearchProps, kSearchPropCount, TRUE, buffer, bufferBytes, FALSE, 0, nullptr)) return FALSE;
    const size_t length = wcslen(text);
    WCHAR* chars = reinterpret_cast<WCHAR*>(buffer);
    const size_t charCount = bufferBytes / sizeof(WCHAR);
    BOOL matched = FALSE;
    for (int i = 0; i < kSearchPropCount && !matched; ++i) {
        const CeString candidate = GetTextOrEmpty(kSearchProps[i]);
        // A candidate shorter than the text cannot match, which spares the copy. An empty text has
        // length 0 and therefore passes this test for every candidate.
        if (static_cast<size_t>(candidate.GetLength()) < length) continue;
        if (prefixOnly) {
            matched = _wcsnicmp(candidate, text, length) == 0;
        } else if (charCount > 0) {
            // A candidate too long for the buffer is cut, and the search covers only what fits:
            // 512 bytes hold 255 characters and the terminator.
            wcsncpy(chars, candidate, charCount - 1);
            chars[charCount - 1] = 0;
            CharUpperBuffW(chars, static_cast<DWORD>(wcslen(chars)));
            matched = wcsstr(chars, text) != nullptr;
        }
    }
    // The notes are not kept after the search, and the changed mark is cleared so that emptying
    // them does not pass for an edit.
    notes = CeString();
    notesChanged = FALSE;
    return matched;
}

// Covers rows 0 to 9 of kNumberProps and the two fax rows at its end. A new phone row must be
// added here as well.
BOOL COutlookMobileContact::IsPhoneProperty(CEPROPID id) {
    switch (id) {
        case 0x0096001F:
        case 0x0097001F:
        case 0x0098001F:
        case 0x0099001F:
        case 0x009A001F:
        case 0x00A0001F:
        case 0x009D001F:
        case 0x009E001F:
        case 0x009F001F:
        case 0x00A1001F:
        case 0x009B001F:
        case 0x009C001F: return TRUE;
        default: return FALSE;
    }
}

BOOL COutlookMobileContact::IsMessagingProperty(CEPROPID id) {
    // The test of the low word is needed because the range also contains ids of other types, such
    // as 0x00910040.
    return (id >= 0x0090001F && id <= 0x0095001F && (id & 0xFFFF) == 0x001F) || id == 0x10A3001F;
}

BOOL COutlookMobileContact::IsSmsProperty(CEPROPID id) { return id == PIMPR_SMS; }
BOOL COutlookMobileContact::IsWebProperty(CEPROPID id) { return id == PIMPR_WEB_PAGE; }
