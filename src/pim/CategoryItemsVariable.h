// CCategoryItemsVariable: a category list of at most 512 names, more than a
// categories text of the store can hold: the category list of every item
// wrapper (so an item keeps all its categories), the views' category filters
// and other long lists.
#pragma once

#include "pim/CategoryItemsBase.h"

class CCategoryItemsVariable : public CCategoryItemsBase {
public:
    static constexpr int kCapacity = 512;
    int GetCapacity() const override { return kCapacity; }
    // The names joined with ", " (the same text as GetString).
    CeString GetJoinedText() const { return GetString(); }
};
