/*
 * Parses a filter over a table's properties into a tree and evaluates it against values the caller
 * supplies. The parser appends nodes to one flat vector, children before parents and linked by
 * index, and sets the root only when the whole text has been used up. Eval walks down from the
 * root and asks for a property's value when it reaches a comparison. Properties and TimeWindow
 * read the same tree without values, to tell which properties a filter needs and which span of
 * time can hold its matches. Sort texts are parsed apart from the tree.
 */
#include "pim/store/Restriction.h"

#include <algorithm>
#include <cmath>

#include "platform/crt.h"

namespace pal::pim {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Compares upper-cased code units one by one, not by the rules of a language. When one text begins
// the other, the shorter comes first, so "ab" is less than "ABC".
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const WCHAR x = towupper(a[i]), y = towupper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

bool KeywordIs(std::u16string_view word, std::u16string_view keyword) { return CompareNoCase(word, keyword) == 0; }

}  // namespace

// A recursive-descent parser over the text; every step checks that the
// characters it reads are there.
class Restriction::Parser {
public:
    Parser(std::u16string_view text, const TableDef& table, Restriction& out) : text_(text), table_(table), out_(out) {}

    bool Run() {
        int root;
        if (!ParseOr(0, &root)) return false;
        SkipBlanks();
        // Text left over after a complete expression makes the whole filter fail, as in a
        // comparison followed by a stray bracket.
        if (pos_ != text_.size()) return false;
        out_.root_ = root;
        return true;
    }

private:
    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }

    // A keyword ends where a letter or digit would go on.
    bool TakeKeyword(std::u16string_view keyword) {
        SkipBlanks();
        // The position never passes the end of the text, so this subtraction cannot wrap. On
        // failure only blanks have been skipped, and the caller can try another keyword.
        if (text_.size() - pos_ < keyword.size()) return false;
        if (!KeywordIs(text_.substr(pos_, keyword.size()), keyword)) return false;
        const std::size_t end = pos_ + keyword.size();
        // Without this, a word such as "ORDER" would be taken as OR followed by "DER".
        if (end < text_.size() && (iswalnum(text_[end]) || text_[end] == u'_')) return false;
        pos_ = end;
        return true;
    }

    // Nodes are named by index because a growing vector moves them, which would leave pointers
    // dangling.
    int Add(Node node) {
        out_.nodes_.push_back(std::move(node));
        return static_cast<int>(out_.nodes_.size() - 1);
    }

    // OR binds loosest: "a OR b AND c" becomes a OR (b AND c), and chains group to the left. Each
    // parser level adds one to the depth, so a pair of brackets costs three levels (or, and,
    // unary) of kMaxDepth.
    bool ParseOr(int depth, int* node) {
        if (depth > kMaxDepth || !ParseAnd(depth + 1, node)) return false;
        while (TakeKeyword(u"OR")) {
            int right;
            if (!ParseAnd(depth + 1, &right)) return false;
            Node n{Node::Kind::Or};
            n.left = *node;
            n.right = right;
            *node = Add(std::move(n));
        }
        return true;
    }

    bool ParseAnd(int depth, int* node) {
        if (depth > kMaxDepth || !ParseUnary(depth + 1, node)) return false;
        while (TakeKeyword(u"AND")) {
            int right;
            if (!ParseUnary(depth + 1, &right)) return false;
            Node n{Node::Kind::And};
            n.left = *node;
            n.right = right;
            *node = Add(std::move(n));
        }
        return true;
    }

    bool ParseUnary(int depth, int* node) {
        if (depth > kMaxDepth) return false;
        if (TakeKeyword(u"NOT")) {
            int inner;
            // NOT takes just the next unary term, so "NOT a AND b" means (NOT a) AND b.
            if (!ParseUnary(depth + 1, &inner)) return false;
            Node n{Node::Kind::Not};
            n.left = inner;
            *node = Add(std::move(n));
            return true;
        }
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == u'(') {
            ++pos_;
            // Brackets add no node of their own; the inner expression's node is passed up as it
            // is.
            if (!ParseOr(depth + 1, node)) return false;
            SkipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != u')') return false;
            ++pos_;
            return true;
        }
        return ParseComparison(node);
    }

    bool ParseComparison(int* node) {
        // A long chain of AND or OR deepens the tree to the left without raising the parser's
        // depth, so this count is what limits Eval's recursion over it.
        if (++comparisons_ > kMaxComparisons) return false;
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != u'[') return false;
        const std::size_t close = text_.find(u']', pos_ + 1);
        if (close == std::u16string_view::npos) return false;
        Node n{Node::Kind::Compare};
        // The name is everything between the brackets, blanks included.
        n.property = FindPropertyByName(table_, text_.substr(pos_ + 1, close - pos_ - 1));
        if (!n.property || n.property->kind == ValueKind::Blob) return false;
        pos_ = close + 1;
        if (!ParseOp(&n.op)) return false;
        if (!ParseLiteral(&n)) return false;
        *node = Add(std::move(n));
        return true;
    }

    // The two-character operators are tried before the single ones. Their characters must touch:
    // "< =" is read as Less, and the literal then fails on the "=".
    bool ParseOp(Op* op) {
        SkipBlanks();
        auto next = [&](char16_t c) { return pos_ < text_.size() && text_[pos_] == c; };
        if (next(u'=')) {
            ++pos_;
            *op = Op::Equal;
        } else if (next(u'<')) {
            ++pos_;
            if (next(u'>')) {
                ++pos_;
                *op = Op::NotEqual;
            } else if (next(u'=')) {
                ++pos_;
                *op = Op::LessEqual;
            } else {
                *op = Op::Less;
            }
        } else if (next(u'>')) {
            ++pos_;
            if (next(u'=')) {
                ++pos_;
                *op = Op::GreaterEqual;
            } else {
                *op = Op::Greater;
            }
        } else {
            return false;
        }
        return true;
    }

    bool ParseLiteral(Node* n) {
        SkipBlanks();
        if (pos_ >= text_.size()) return false;
        const char16_t c = text_[pos_];
        if (c == u'"' || c == u'\'') {
            // The literal's form must fit the property: quoted for Text, and unquoted for the
            // other kinds.
            if (n->property->kind != ValueKind::Text) return false;
            ++pos_;
            std::u16string value;
            for (;;) {
                if (pos_ >= text_.size()) return false;
                if (text_[pos_] == c) {
                    // A doubled quote stands for one: 'it''s' gives it's. The other kind of quote
                    // needs no doubling.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
                        value += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                value += text_[pos_++];
            }
            n->text = std::move(value);
            return true;
        }
        if (n->property->kind == ValueKind::Text) return false;
        if (TakeKeyword(u"TRUE")) {
            // Against a Bool property any number but 0 means true; against an Int property TRUE
            // equals just -1.
            n->number = -1;
            return true;
        }
        if (TakeKeyword(u"FALSE")) {
            n->number = 0;
            return true;
        }
        // A number: optional sign, digits, optional fraction.
        const std::size_t start = pos_;
        // The blanks were skipped before the keywords were tried, so the position has not moved
        // and still names a character.
        if (text_[pos_] == u'-' || text_[pos_] == u'+') ++pos_;
        const std::size_t digits = pos_;
        while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9') ++pos_;
        bool any = pos_ > digits;
        if (pos_ < text_.size() && text_[pos_] == u'.') {
            ++pos_;
            const std::size_t fraction = pos_;
            while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9') ++pos_;
            any = any || pos_ > fraction;
        }
        // One digit on either side of the point is enough: "5." and ".5" pass, a lone "." or sign
        // does not.
        if (!any || pos_ - start > 32) return false;
        // Refuses "12abc" and also exponents such as "1e5".
        if (pos_ < text_.size() && (iswalnum(text_[pos_]) || text_[pos_] == u'_')) return false;
        // The copy gives wcstod the terminating null that a view into the text lacks.
        std::u16string number(text_.substr(start, pos_ - start));
        n->number = wcstod(number.c_str(), nullptr);
        return std::isfinite(n->number);
    }

    std::u16string_view text_;
    const TableDef& table_;
    Restriction& out_;
    std::size_t pos_ = 0;
    int comparisons_ = 0;
};

// Every failure gives the same error, and the nodes built so far go with the local object. An
// empty text fails too, since at least one comparison is needed.
Result<Restriction> Restriction::Parse(std::u16string_view text, const TableDef& table) {
    if (text.size() > kMaxLength) return Status::Error(ERROR_INVALID_PARAMETER);
    Restriction r;
    Parser parser(text, table, r);
    if (!parser.Run()) return Status::Error(ERROR_INVALID_PARAMETER);
    return r;
}

// And and Or stop as soon as the left side decides, so valueOf may not be called for each property
// of the filter.
bool Restriction::Eval(int index, const std::function<PropValue(const PropertyDef&)>& valueOf) const {
    const Node& n = nodes_[static_cast<std::size_t>(index)];
    switch (n.kind) {
        case Node::Kind::And: return Eval(n.left, valueOf) && Eval(n.right, valueOf);
        case Node::Kind::Or: return Eval(n.left, valueOf) || Eval(n.right, valueOf);
        case Node::Kind::Not: return !Eval(n.left, valueOf);
        case Node::Kind::Compare: break;
    }
    const PropValue v = valueOf(*n.property);
    int c;
    switch (n.property->kind) {
        case ValueKind::Text:
            // A missing text compares as an empty one, so a test for equality with "" finds
            // records without it.
            c = CompareNoCase(v.present ? std::u16string_view(v.text) : std::u16string_view(), n.text);
            break;
        case ValueKind::Date: {
            // A missing date takes the store's far-off "no date" value, so it counts as later than
            // ordinary dates instead of failing the comparison.
            const double d = OleDateOf(v.present ? v.number : NoDateTicks());
            c = d < n.number ? -1 : (d > n.number ? 1 : 0);
            break;
        }
        case ValueKind::Bool: {
            // Any value that is not 0 is true, as a VARIANT_BOOL.
            const bool b = v.present && v.number != 0, lit = n.number != 0;
            // True ranks above false for the ordering operators.
            c = b == lit ? 0 : (b ? 1 : -1);
            break;
        }
        default: {
            // A missing number compares as 0.
            const double d = v.present ? static_cast<double>(v.number) : 0.0;
            c = d < n.number ? -1 : (d > n.number ? 1 : 0);
            break;
        }
    }
    switch (n.op) {
        case Op::Equal: return c == 0;
        case Op::NotEqual: return c != 0;
        case Op::Less: return c < 0;
        case Op::LessEqual: return c <= 0;
        case Op::Greater: return c > 0;
        case Op::GreaterEqual: return c >= 0;
    }
    return false;
}

bool Restriction::Matches(const std::function<PropValue(const PropertyDef&)>& valueOf) const {
    // Without a root nothing matches.
    return root_ >= 0 && Eval(root_, valueOf);
}

std::vector<const PropertyDef*> Restriction::Properties() const {
    std::vector<const PropertyDef*> out;
    for (const Node& n : nodes_) {
        if (n.kind != Node::Kind::Compare) continue;
        // A property compared several times is listed once, at its first appearance.
        if (std::find(out.begin(), out.end(), n.property) == out.end()) out.push_back(n.property);
    }
    return out;
}

// Splits the tree at its top ANDs only. Terms under an Or or a Not stay whole, because a bound
// inside them need not hold for every match.
void Restriction::Conjuncts(int index, std::vector<int>* out) const {
    const Node& n = nodes_[static_cast<std::size_t>(index)];
    if (n.kind == Node::Kind::And) {
        Conjuncts(n.left, out);
        Conjuncts(n.right, out);
    } else {
        out->push_back(index);
    }
}

// The window is a condition each match must meet, not the whole filter, so Matches still has to
// decide on each record. Both bounds must be found, or there is no window.
std::optional<std::pair<LocalTicks, LocalTicks>> Restriction::TimeWindow() const {
    if (root_ < 0) return std::nullopt;
    std::vector<int> terms;
    Conjuncts(root_, &terms);
    std::optional<LocalTicks> from, until;
    for (int t : terms) {
        const Node& n = nodes_[static_cast<std::size_t>(t)];
        if (n.kind != Node::Kind::Compare) continue;
        auto ticks = TicksOfOleDate(n.number);
        // Leaving a term out can only make the window wider, so no match is lost.
        if (!ticks) continue;
        if (n.property->id == PIMPR_END && (n.op == Op::Greater || n.op == Op::GreaterEqual)) {
            // end > a, or end >= a (end > a less a tick): the window starts at a.
            const LocalTicks a = n.op == Op::Greater ? *ticks : *ticks - 1;
            // Of several lower bounds the latest holds, and of several upper bounds the earliest,
            // as the terms are joined by AND.
            if (!from || a > *from) from = a;
        } else if (n.property->id == PIMPR_START && (n.op == Op::Less || n.op == Op::LessEqual)) {
            // The upper bound is exclusive: start <= tick 1000 becomes start < 1001, which still
            // lets 1000 in.
            const LocalTicks b = n.op == Op::Less ? *ticks : *ticks + 1;
            if (!until || b < *until) until = b;
        }
    }
    if (!from || !until) return std::nullopt;
    return std::make_pair(*from, *until);
}

Result<const PropertyDef*> ParseSortProperty(std::u16string_view text, const TableDef& table) {
    std::size_t a = 0, b = text.size();
    while (a < b && IsBlank(text[a])) ++a;
    while (b > a && IsBlank(text[b - 1])) --b;
    // The shortest form is "[x]", 3 characters. Testing the length first also keeps the two index
    // reads within the text when it is empty or blank.
    if (b - a < 3 || text[a] != u'[' || text[b - 1] != u']') return Status::Error(ERROR_INVALID_PARAMETER);
    const PropertyDef* def = FindPropertyByName(table, text.substr(a + 1, b - a - 2));
    if (!def || def->kind == ValueKind::Blob) return Status::Error(ERROR_INVALID_PARAMETER);
    return def;
}

}  // namespace pal::pim
