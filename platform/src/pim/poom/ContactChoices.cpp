/*
 * Turns a list of required contact properties into the rows a chooser can show. ReadContactChoices
 * expands each requirement into concrete properties, reads them together with the three name
 * fields for all contacts in one pass, sorts the rows and reduces each to a ContactChoice.
 * MatchesSearch then filters those choices by text without going back to the store. Values are
 * matched to properties by position, so the order of props ties the whole read together.
 */
#include "pim/poom/ContactChoices.h"

#include <algorithm>
#include <array>

#include "pim/poom/PimItem.h"
#include "pim/store/RecordReader.h"
#include "pim/store/SortOrder.h"
#include "platform/locale.h"

namespace pal::pim {

namespace {

struct Labelled {
    CEPROPID id;
    const char16_t* label;
};

// In the order the contact card shows them.
constexpr std::array<Labelled, 12> kPhones{{
    {PIMPR_MOBILE_TELEPHONE_NUMBER, u"Mobile"},
    {PIMPR_BUSINESS_TELEPHONE_NUMBER, u"Work"},
    {PIMPR_BUSINESS2_TELEPHONE_NUMBER, u"Work 2"},
    {PIMPR_HOME_TELEPHONE_NUMBER, u"Home"},
    {PIMPR_HOME2_TELEPHONE_NUMBER, u"Home 2"},
    {PIMPR_COMPANY_TELEPHONE_NUMBER, u"Company"},
    {PIMPR_ASSISTANT_TELEPHONE_NUMBER, u"Assistant"},
    {PIMPR_CAR_TELEPHONE_NUMBER, u"Car"},
    {PIMPR_RADIO_TELEPHONE_NUMBER, u"Radio"},
    {PIMPR_PAGER_NUMBER, u"Pager"},
    {PIMPR_BUSINESS_FAX_NUMBER, u"Work fax"},
    {PIMPR_HOME_FAX_NUMBER, u"Home fax"},
}};
constexpr std::array<Labelled, 3> kEmails{{
    {PIMPR_EMAIL1_ADDRESS, u"E-mail"},
    {PIMPR_EMAIL2_ADDRESS, u"E-mail 2"},
    {PIMPR_EMAIL3_ADDRESS, u"E-mail 3"},
}};
constexpr std::array<Labelled, 3> kMessaging{{
    {PIMPR_IM1_ADDRESS, u"IM"},
    {PIMPR_IM2_ADDRESS, u"IM 2"},
    {PIMPR_IM3_ADDRESS, u"IM 3"},
}};

// A property outside the three groups gets an empty label, not a null one.
const char16_t* LabelOf(CEPROPID id) {
    for (const Labelled& l : kPhones)
        if (l.id == id) return l.label;
    for (const Labelled& l : kEmails)
        if (l.id == id) return l.label;
    for (const Labelled& l : kMessaging)
        if (l.id == id) return l.label;
    return u"";
}

// The low 16 bits of a CEPROPID hold its value type, the high 16 bits the property itself.
bool IsTextProperty(CEPROPID id) { return (id & 0xFFFF) == CEVT_LPWSTR; }

std::u16string Folded(std::u16string_view text) {
    std::u16string folded(text);
    if (!folded.empty()) CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

// `folded` must already be upper case, since only `text` is folded here. Words begin after a
// space, comma or hyphen, so "Lee, Ann-Marie" matches "LEE", "ANN" and "MAR" but not "NN". The
// search may span words, as "LEE, A" does.
bool AnyWordStartsWith(std::u16string_view text, std::u16string_view folded) {
    const std::u16string upper = Folded(text);
    for (std::size_t at = 0; at < upper.size(); ++at) {
        const bool wordStart = at == 0 || upper[at - 1] == u' ' || upper[at - 1] == u',' || upper[at - 1] == u'-';
        if (wordStart && upper.compare(at, folded.size(), folded) == 0) return true;
    }
    return false;
}

}  // namespace

std::vector<CEPROPID> ExpandRequiredProperty(CEPROPID required) {
    std::vector<CEPROPID> ids;
    const TableDef& table = Table(TableId::Contacts);
    // Only what the store keeps for a contact.
    auto add = [&ids, &table](const auto& group) {
        for (const Labelled& l : group)
            if (FindProperty(table, l.id)) ids.push_back(l.id);
    };
    if (required == PIMPR_ALL_EMAIL) {
        add(kEmails);
    } else if (required == PIMPR_ALL_COMMUNICATION_METHODS) {
        add(kPhones);
        add(kEmails);
        add(kMessaging);
    } else if (IsTextProperty(required) && FindProperty(table, required)) {
        ids.push_back(required);
    }
    return ids;
}

HRESULT ReadContactChoices(const std::vector<CEPROPID>& required, std::vector<ContactChoice>* choices) {
    HRESULT hr;
    StoreSession* session = SessionOrFail(&hr);
    if (!session) return hr;
    const TableDef& table = Table(TableId::Contacts);
    std::vector<const PropertyDef*> props{FindProperty(table, PIMPR_FILEAS), FindProperty(table, PIMPR_FIRST_NAME),
                                          FindProperty(table, PIMPR_LAST_NAME)};
    // Indexes 0 to 2 are the name fields. The lookup below starts after them, so a required first
    // name gets a column of its own and is offered as a value.
    constexpr std::size_t kFirstValue = 3;
    // Each required property's expansion, as indexes into props.
    std::vector<std::vector<std::size_t>> groups;
    for (CEPROPID id : required) {
        std::vector<std::size_t> group;
        for (CEPROPID member : ExpandRequiredProperty(id)) {
            auto at = std::find_if(props.begin() + kFirstValue, props.end(),
                                   [member](const PropertyDef* p) { return p->id == member; });
            // A property already asked for is reused, so no value is listed twice. If the store
            // keeps all three e-mail fields, asking for all e-mail and then for E-mail gives the
            // groups {3, 4, 5} and {3}. Groups hold indexes because the insertion can invalidate
            // iterators.
            if (at == props.end()) at = props.insert(props.end(), FindProperty(table, member));
            group.push_back(static_cast<std::size_t>(at - props.begin()));
        }
        groups.push_back(std::move(group));
    }
    std::vector<std::pair<CEOID, std::vector<PropValue>>> rows;
    Status s = RecordReader(table, props).ReadAll(*session, &rows);
    if (!s) return s.hresult();
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return CollateTexts(a.second[0].text, b.second[0].text, CEDB_SORT_CASEINSENSITIVE) < 0;
    });

    // Cleared only after the read has succeeded, so a failure leaves the caller's list as it was.
    choices->clear();
    for (const auto& [oid, values] : rows) {
        ContactChoice choice;
        choice.oid = oid;
        std::u16string full = values[1].text;
        if (!values[2].text.empty()) full += (full.empty() ? u"" : u" ") + values[2].text;
        // The two names stand in for each other: a contact filed as "Acme" with no first or last
        // name gets "Acme" for both.
        choice.listed = values[0].text.empty() ? full : values[0].text;
        choice.name = full.empty() ? choice.listed : full;
        for (std::size_t i = kFirstValue; i < props.size(); ++i) {
            if (values[i].present && !values[i].text.empty())
                choice.values.push_back({props[i]->id, LabelOf(props[i]->id), values[i].text});
        }
        // One value is enough within a group, but every group needs one. With all e-mail and
        // Mobile required, a contact that has only E-mail 2 does not qualify. With nothing
        // required, every contact does.
        for (const auto& group : groups) {
            const bool has = std::any_of(group.begin(), group.end(), [&values = values](std::size_t i) {
                return values[i].present && !values[i].text.empty();
            });
            choice.qualifies = choice.qualifies && has;
        }
        choices->push_back(std::move(choice));
    }
    return S_OK;
}

bool MatchesSearch(const ContactChoice& choice, std::u16string_view search) {
    // Answered here because the word test finds no word in an empty name and would drop a contact
    // without any.
    if (search.empty()) return true;
    const std::u16string folded = Folded(search);
    return AnyWordStartsWith(choice.listed, folded) || AnyWordStartsWith(choice.name, folded);
}

}  // namespace pal::pim
