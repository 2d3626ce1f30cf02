// Categories: the names of "CategoryMainDB", the associations of
// "CategoryAssocDB", and an item's categories text, which are one fact.
//
// An item's text is computed from its associations, in the order the item
// names them, joined with ", ". Putting a text replaces the associations in
// the same transaction as the rest of the item, making the categories that
// do not exist yet. Names match ignoring case (_wcsicmp's folding).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pim/store/PimVolume.h"

namespace pal::pim {

// Splits a categories text as the device's programs do: at each comma, one
// blank after it dropped; a comma right after a separator belongs to the next
// name. Empty names and repeated names (ignoring case) are dropped here, so
// "A, B, " and "A,, A" name the same categories as "A, B" and "A".
std::vector<std::u16string> SplitCategories(std::u16string_view text);
std::u16string JoinCategories(const std::vector<std::u16string>& names);

// A name the store accepts as a category: 1..PIM_CATEGORY_NAME_MAX
// characters, no comma (the separator), no control characters, and no blank
// at either end (which the separator rules would not keep).
bool IsValidCategoryName(std::u16string_view name);
// The name's key: each unit upper-cased as _wcsicmp folds it. Two names are
// the same category when their keys are equal.
std::u16string CategoryNameKey(std::u16string_view name);
// Validates a whole text: ERROR_INVALID_PARAMETER when it is too long or a
// name in it is not valid.
Status ValidateCategoriesText(std::u16string_view text, std::vector<std::u16string>* names);

class CategoryStore {
public:
    // Inside the caller's write transaction: the category's id, made when it
    // does not exist (the existing record's spelling wins).
    static Result<CEOID> FindOrCreate(StoreSession& session, WriteTransaction& transaction, std::u16string_view name);
    // Replaces the item's associations with `names`, in order.
    static Status SetItemCategories(StoreSession& session, WriteTransaction& transaction, CEOID item,
                                    const std::vector<std::u16string>& names);
    static Status RemoveItem(StoreSession& session, CEOID item);
    static Result<std::vector<std::u16string>> ItemCategories(StoreSession& session, CEOID item);
    // The names that items of the table bear, each once, sorted ignoring case.
    static Result<std::vector<std::u16string>> NamesUsedBy(StoreSession& session, TableId table);
    static Result<std::vector<std::u16string>> AllNames(StoreSession& session);
};

// The SQL expression of an item's categories text for the row of alias "t".
extern const char* const kCategoriesTextSql;

}  // namespace pal::pim
