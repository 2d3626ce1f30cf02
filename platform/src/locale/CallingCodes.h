// International telephone country codes (ITU-T E.164), which LOCALE_ICOUNTRY
// reports: "1" for the United States, "49" for Germany, "86" for China.
#pragma once

namespace pal {

// The code of an ISO 3166 region ("DE"), or 1 for a region not listed.
int TelephoneCountryCode(const char* region);

}  // namespace pal
