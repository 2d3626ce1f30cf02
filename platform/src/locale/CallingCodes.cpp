/*
 * Looks up a region's telephone country code in a fixed table by comparing strings from the first
 * entry on. Whatever isn't found gets 1, so a caller can't tell an unknown region from one whose
 * code is 1.
 */
#include "locale/CallingCodes.h"

#include <cstring>

namespace pal {

namespace {

// Several regions share a code, such as RU and KZ with 7, so a code doesn't lead back to a single
// region.
struct RegionCode {
    const char* region;
    int code;
};

// Regions whose locales ICU carries, sorted by region.
constexpr RegionCode kCodes[] = {
    {"AE", 971}, {"AL", 355}, {"AM", 374}, {"AR", 54},  {"AT", 43},  {"AU", 61},  {"AZ", 994}, {"BA", 387}, {"BD", 880},
    {"BE", 32},  {"BG", 359}, {"BH", 973}, {"BO", 591}, {"BR", 55},  {"BY", 375}, {"CA", 1},   {"CH", 41},  {"CL", 56},
    {"CN", 86},  {"CO", 57},  {"CR", 506}, {"CY", 357}, {"CZ", 420}, {"DE", 49},  {"DK", 45},  {"DO", 1},   {"DZ", 213},
    {"EC", 593}, {"EE", 372}, {"EG", 20},  {"ES", 34},  {"FI", 358}, {"FO", 298}, {"FR", 33},  {"GB", 44},  {"GE", 995},
    {"GR", 30},  {"GT", 502}, {"HK", 852}, {"HN", 504}, {"HR", 385}, {"HU", 36},  {"ID", 62},  {"IE", 353}, {"IL", 972},
    {"IN", 91},  {"IQ", 964}, {"IR", 98},  {"IS", 354}, {"IT", 39},  {"JM", 1},   {"JO", 962}, {"JP", 81},  {"KE", 254},
    {"KG", 996}, {"KR", 82},  {"KW", 965}, {"KZ", 7},   {"LB", 961}, {"LI", 423}, {"LK", 94},  {"LT", 370}, {"LU", 352},
    {"LV", 371}, {"LY", 218}, {"MA", 212}, {"MC", 377}, {"MD", 373}, {"ME", 382}, {"MK", 389}, {"MN", 976}, {"MO", 853},
    {"MT", 356}, {"MX", 52},  {"MY", 60},  {"NG", 234}, {"NI", 505}, {"NL", 31},  {"NO", 47},  {"NP", 977}, {"NZ", 64},
    {"OM", 968}, {"PA", 507}, {"PE", 51},  {"PH", 63},  {"PK", 92},  {"PL", 48},  {"PR", 1},   {"PT", 351}, {"PY", 595},
    {"QA", 974}, {"RO", 40},  {"RS", 381}, {"RU", 7},   {"SA", 966}, {"SE", 46},  {"SG", 65},  {"SI", 386}, {"SK", 421},
    {"SV", 503}, {"SY", 963}, {"TH", 66},  {"TN", 216}, {"TR", 90},  {"TT", 1},   {"TW", 886}, {"UA", 380}, {"US", 1},
    {"UY", 598}, {"UZ", 998}, {"VE", 58},  {"VN", 84},  {"YE", 967}, {"ZA", 27},  {"ZW", 263},
};

}  // namespace

// The match is exact and case-sensitive: "DE" gives 49, while "de" falls through to 1, as does
// null. The scan doesn't depend on the table's order, but with a duplicate region the first entry
// would win.
int TelephoneCountryCode(const char* region) {
    if (!region) return 1;
    for (const RegionCode& entry : kCodes)
        if (std::strcmp(entry.region, region) == 0) return entry.code;
    return 1;
}

}  // namespace pal
