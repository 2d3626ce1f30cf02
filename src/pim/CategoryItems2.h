// CCategoryItems2: a category list of at most 128 names, for the editors and
// a few views.
#pragma once

#include "pim/CategoryItemsBase.h"

class CCategoryItems2 : public CCategoryItemsBase {
public:
    static constexpr int kCapacity = 128;
    int GetCapacity() const override { return kCapacity; }
};
