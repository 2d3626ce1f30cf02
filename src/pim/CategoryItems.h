// CCategoryItems: a category list of at most 6 names.
#pragma once

#include "pim/CategoryItemsBase.h"

class CCategoryItems : public CCategoryItemsBase {
public:
    static constexpr int kCapacity = 6;
    int GetCapacity() const override { return kCapacity; }
};
