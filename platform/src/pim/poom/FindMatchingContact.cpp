// FindMatchingContact: a contact by one of its telephone numbers, e-mail
// addresses or its file-as name.
#include <vector>

#include "pim/poom/Application.h"
#include "pim/poom/PimItem.h"
#include "pim/store/RecordReader.h"
#include "pim/store/SortOrder.h"
#include "platform/crt.h"

namespace pal::pim {

namespace {

// When several numbers of one contact match, the earliest in this list is the property reported to
// the caller.
constexpr CEPROPID kPhones[] = {PIMPR_MOBILE_TELEPHONE_NUMBER,
                                PIMPR_BUSINESS_TELEPHONE_NUMBER,
                                PIMPR_BUSINESS2_TELEPHONE_NUMBER,
                                PIMPR_HOME_TELEPHONE_NUMBER,
                                PIMPR_HOME2_TELEPHONE_NUMBER,
                                PIMPR_COMPANY_TELEPHONE_NUMBER,
                                PIMPR_PAGER_NUMBER,
                                PIMPR_CAR_TELEPHONE_NUMBER,
                                PIMPR_RADIO_TELEPHONE_NUMBER,
                                PIMPR_ASSISTANT_TELEPHONE_NUMBER,
                                PIMPR_BUSINESS_FAX_NUMBER,
                                PIMPR_HOME_FAX_NUMBER};
constexpr CEPROPID kEmails[] = {PIMPR_EMAIL1_ADDRESS, PIMPR_EMAIL2_ADDRESS, PIMPR_EMAIL3_ADDRESS};

// Drops punctuation, blanks and letters, so "+1 (555) 010-0199" becomes "15550100199". Text
// without digits gives an empty string.
std::u16string Digits(std::u16string_view text) {
    std::u16string d;
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') d += c;
    }
    return d;
}

// Numbers match when their digits are the same, or when one number's
// digits end the other's and at least seven are compared (a number dialled
// without its country or area code).
bool SameNumber(const std::u16string& a, const std::u16string& b) {
    // Without this test, a search text with no digits would equal a stored number with none.
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    const std::u16string& shorter = a.size() < b.size() ? a : b;
    const std::u16string& longer = a.size() < b.size() ? b : a;
    // "5550199" matches "15555550199", whose last seven digits are the same, while "0199" is too
    // short to match by its ending. Different numbers of equal length are compared whole and fail.
    return shorter.size() >= 7 && longer.compare(longer.size() - shorter.size(), shorter.size(), shorter) == 0;
}

}  // namespace

}  // namespace pal::pim

using namespace pal::pim;

// Reads the needed columns of the whole contacts table, sorts the rows by file-as name and returns
// the first contact with a match. Contacts are the outer loop, so an earlier contact wins even if
// a later one matches on an earlier property.
HRESULT FindMatchingContact(IPOutlookApp* application, LPCWSTR text, DWORD flags, IItem** contact,
                            CEPROPID* matchedProperty) {
    if (!application || !text || !contact) return E_POINTER;
    *contact = nullptr;
    // At least one known search flag is required, and an unknown one is refused.
    if (!(flags & (FMCF_FINDPHONE | FMCF_FINDEMAIL | FMCF_FINDFILEAS)) ||
        (flags & ~(FMCF_FINDPHONE | FMCF_FINDEMAIL | FMCF_FINDFILEAS))) {
        return E_INVALIDARG;
    }
    // The length scan stops one past the limit, which is enough to recognise a text that is too
    // long without running to its end.
    const std::u16string wanted(text, wcsnlen(text, kMaxTextLength + 1));
    if (wanted.empty() || wanted.size() > kMaxTextLength) return E_INVALIDARG;
    HRESULT hr;
    StoreSession* session = SessionOrFail(&hr);
    if (!session) return hr;
    const TableDef& table = Table(TableId::Contacts);
    // File-as is loaded whatever the flags say, because the sort below relies on it being column
    // 0. Column i of a row belongs to props[i].
    std::vector<const PropertyDef*> props{FindProperty(table, PIMPR_FILEAS)};
    if (flags & FMCF_FINDPHONE) {
        for (CEPROPID id : kPhones) props.push_back(FindProperty(table, id));
    }
    if (flags & FMCF_FINDEMAIL) {
        for (CEPROPID id : kEmails) props.push_back(FindProperty(table, id));
    }
    std::vector<std::pair<CEOID, std::vector<PropValue>>> rows;
    Status s = RecordReader(table, props).ReadAll(*session, &rows);
    if (!s) return s.hresult();
    // The first match in file-as order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return CollateTexts(a.second[0].text, b.second[0].text, CEDB_SORT_CASEINSENSITIVE) < 0;
    });
    const std::u16string wantedDigits = Digits(wanted);
    for (const auto& [oid, values] : rows) {
        for (std::size_t i = 0; i < props.size(); ++i) {
            const PropValue& v = values[i];
            if (!v.present) continue;
            const CEPROPID id = props[i]->id;
            bool match = false;
            if (id == PIMPR_FILEAS) {
                // The flag has to be tested here since this column is present in every search;
                // phone and e-mail columns are loaded only when asked for.
                match = (flags & FMCF_FINDFILEAS) && _wcsicmp(v.text.c_str(), wanted.c_str()) == 0;
            } else if (id == PIMPR_EMAIL1_ADDRESS || id == PIMPR_EMAIL2_ADDRESS || id == PIMPR_EMAIL3_ADDRESS) {
                match = _wcsicmp(v.text.c_str(), wanted.c_str()) == 0;
            } else {
                match = SameNumber(Digits(v.text), wantedDigits);
            }
            if (!match) continue;
            IDispatch* item = nullptr;
            hr = application->GetItemFromOid(oid, &item);
            if (FAILED(hr)) return hr;
            // The query gives the caller its own IItem reference, so the IDispatch one is released
            // whether or not the query succeeded. The matched property is optional and is set only
            // on success.
            hr = item->QueryInterface(IID_IItem, reinterpret_cast<void**>(contact));
            item->Release();
            if (SUCCEEDED(hr) && matchedProperty) *matchedProperty = id;
            return hr;
        }
    }
    return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
}
