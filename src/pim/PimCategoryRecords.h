// Reading the category databases of the PIM volume: the categories with
// their ids ("CategoryMainDB") and which item bears which category
// ("CategoryAssocDB"). The list loaders and the category table use them;
// each call opens and closes the database on the calling thread.
#pragma once

#include <vector>

#include "platform/cedb.h"
#include "utilities/CeString.h"

struct CPimCategoryEntry {
    LONG id = 0;
    CEOID record = 0;
    CeString name;
};

struct CPimCategoryAssociation {
    LONG categoryId = 0;
    CEOID item = 0;
    CEOID record = 0;
};

// Every category record with an id and a name that is not empty. FALSE when
// the database does not open.
BOOL ReadPimCategories(std::vector<CPimCategoryEntry>& out);
// Every association record with both values. FALSE when the database does not open.
BOOL ReadPimCategoryAssociations(std::vector<CPimCategoryAssociation>& out);

// A value of a record read: null when it is missing or flagged not found.
const CEPROPVAL* FindPropValue(const CEPROPVAL* values, WORD count, CEPROPID id);
