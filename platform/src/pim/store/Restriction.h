// Restrictions of the object model's item collections, parsed into a fixed
// grammar and evaluated in the layer, never turned into SQL:
//
//   restriction := or
//   or          := and { "OR" and }
//   and         := unary { "AND" unary }
//   unary       := "NOT" unary | "(" or ")" | comparison
//   comparison  := "[" name "]" op literal
//   op          := "=" | "<>" | "<" | "<=" | ">" | ">="
//   literal     := number | "text" | 'text' | TRUE | FALSE
//
// Names are the object model's property names of the collection's kind
// ("[Start]", "[DueDate]", "[FileAs]"), keywords and names ignore case. A
// date compares as an OLE date ("[End] > 46000.0"), a number or flag as a
// number (TRUE is -1), a text as a text ignoring case ('' inside '...' and ""
// inside "..." stand for the quote). The text is at most 4096 characters,
// nests at most 32 deep and holds at most 256 comparisons.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pim/store/PimTime.h"
#include "pim/store/PropValue.h"
#include "pim/store/PropertyCatalog.h"
#include "pim/store/StoreStatus.h"

namespace pal::pim {

class Restriction {
public:
    static constexpr std::size_t kMaxLength = 4096;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxComparisons = 256;

    // ERROR_INVALID_PARAMETER for a text outside the grammar, a name the
    // kind lacks or a literal that does not fit the property.
    static Result<Restriction> Parse(std::u16string_view text, const TableDef& table);

    // Whether an item matches; `valueOf` gives the item's value of a property.
    bool Matches(const std::function<PropValue(const PropertyDef&)>& valueOf) const;

    // The properties it names.
    std::vector<const PropertyDef*> Properties() const;

    // For a calendar: the window [from, until) that every match overlaps,
    // when the restriction is a conjunction holding a lower bound on End and
    // an upper bound on Start (as "[End] > a AND [Start] < b").
    std::optional<std::pair<LocalTicks, LocalTicks>> TimeWindow() const;

private:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    struct Node {
        enum class Kind { And, Or, Not, Compare } kind;
        int left = -1, right = -1;  // children (Not: left)
        const PropertyDef* property = nullptr;
        Op op = Op::Equal;
        double number = 0;    // number and date literals
        std::u16string text;  // text literals
    };
    class Parser;

    bool Eval(int node, const std::function<PropValue(const PropertyDef&)>& valueOf) const;
    void Conjuncts(int node, std::vector<int>* out) const;

    std::vector<Node> nodes_;
    int root_ = -1;
};

// A sort of an item collection: "[Name]" of a property of the kind.
Result<const PropertyDef*> ParseSortProperty(std::u16string_view text, const TableDef& table);

}  // namespace pal::pim
