// What the contact chooser offers: the device's contacts in file-as order,
// each with its name and the values it has of the properties the caller
// requires.
#pragma once

#include <string>
#include <vector>

#include "platform/poom.h"

namespace pal::pim {

struct ContactValue {
    CEPROPID id;
    std::u16string label;  // "Mobile", "E-mail 2" ...
    std::u16string value;
};

struct ContactChoice {
    CEOID oid = 0;
    std::u16string listed;             // as the list shows it: the file-as name
    std::u16string name;               // first and last name, or the file-as name
    std::vector<ContactValue> values;  // of the required properties, in the device's order
    bool qualifies = true;             // has a value of every required property
};

// The contact properties a required property stands for (itself when it is
// a contact text property); empty for one the chooser cannot offer.
std::vector<CEPROPID> ExpandRequiredProperty(CEPROPID required);

// Every contact on the device for `required` (already checked to expand).
HRESULT ReadContactChoices(const std::vector<CEPROPID>& required, std::vector<ContactChoice>* choices);

// Whether the search text matches the contact: the start of one of the
// words of its listed or full name, ignoring case.
bool MatchesSearch(const ContactChoice& choice, std::u16string_view search);

}  // namespace pal::pim
