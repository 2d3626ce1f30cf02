#include "html/HtmlSource.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <vector>

#include "runtime/Utf.h"

namespace pal::html {

namespace {

// Elements that never hold others, or that the next of their kind (or
// their row or table) closes: counting them would only inflate the estimate.
constexpr std::array<std::string_view, 22> kNotNesting{
    "area",   "base",  "br",  "col", "embed", "hr", "img", "input", "link",   "meta", "param",
    "source", "track", "wbr", "td",  "th",    "tr", "p",   "li",    "option", "dt",   "dd"};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string WithoutLoneCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) continue;
        out += text[i];
    }
    return out;
}

}  // namespace

namespace {

struct Nesting {
    int depth = 0;
    int tables = 0;
};

Nesting Estimate(std::string_view html) {
    // The names of the elements open, innermost last. An end tag that
    // matches none of them closes nothing (the parser drops it), so it must
    // not lower the estimate.
    std::vector<std::string> open;
    Nesting deepest;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        ++at;
        const bool closing = at < html.size() && html[at] == '/';
        if (closing) ++at;
        size_t end = at;
        while (end < html.size() && IsNameChar(html[end])) ++end;
        if (end == at) continue;
        const std::string name = Lower(html.substr(at, end - at));
        at = end;
        if (std::find(kNotNesting.begin(), kNotNesting.end(), name) != kNotNesting.end()) continue;
        if (closing) {
            const auto match = std::find(open.rbegin(), open.rend(), name);
            if (match != open.rend()) open.erase(std::prev(match.base()), open.end());
        } else {
            // "<div/>" opens a div all the same: the parser honours the
            // slash only on void elements, which are not counted.
            open.push_back(name);
            deepest.depth = std::max(deepest.depth, static_cast<int>(open.size()));
            if (name == "table")
                deepest.tables =
                    std::max(deepest.tables, static_cast<int>(std::count(open.begin(), open.end(), "table")));
        }
    }
    return deepest;
}

}  // namespace

int EstimatedNesting(std::string_view html) { return Estimate(html).depth; }

int EstimatedTableNesting(std::string_view html) { return Estimate(html).tables; }

namespace {

std::string WithStyle(std::string html, std::u16string_view style) {
    if (style.empty()) return html;
    // A style sheet never needs '<'; without it the sheet cannot end its
    // own element early.
    std::string sheet = ToUtf8(style);
    std::replace(sheet.begin(), sheet.end(), '<', ' ');
    return "<style>" + sheet + "</style>" + html;
}

}  // namespace

std::string PreparePage(std::u16string_view page, std::u16string_view style) {
    std::string html = WithoutLoneCarriageReturns(ToUtf8(page));
    const Nesting nesting = Estimate(html);
    if (nesting.depth > kMaxNesting || nesting.tables > kMaxTableNesting) return PlainTextPage(page, style);
    return WithStyle(std::move(html), style);
}

std::string PlainTextPage(std::u16string_view page, std::u16string_view style) {
    return WithStyle("<pre>" + Escaped(WithoutLoneCarriageReturns(ToUtf8(page))) + "</pre>", style);
}

}  // namespace pal::html
