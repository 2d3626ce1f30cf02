#include "html/HtmlSource.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "runtime/Utf.h"

namespace pal::html {

namespace {

// Deeper than any page the program writes, and far shallower than the
// depth at which litehtml's recursive layout runs out of stack.
constexpr int kMaxNesting = 400;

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

int EstimatedNesting(std::string_view html) {
    int depth = 0;
    int deepest = 0;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        ++at;
        const bool closing = at < html.size() && html[at] == '/';
        if (closing) ++at;
        size_t end = at;
        while (end < html.size() && IsNameChar(html[end])) ++end;
        if (end == at) continue;
        const std::string name = Lower(html.substr(at, end - at));
        const size_t close = html.find('>', end);
        const bool selfClosing = close != std::string_view::npos && close > end && html[close - 1] == '/';
        at = end;
        if (std::find(kNotNesting.begin(), kNotNesting.end(), name) != kNotNesting.end()) continue;
        if (closing)
            depth = std::max(0, depth - 1);
        else if (!selfClosing)
            deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

std::string PreparePage(std::u16string_view page, std::u16string_view style) {
    std::string html = WithoutLoneCarriageReturns(ToUtf8(page));
    if (EstimatedNesting(html) > kMaxNesting) html = "<pre>" + Escaped(html) + "</pre>";
    if (style.empty()) return html;
    // A style sheet never needs '<'; without it the sheet cannot end its
    // own element early.
    std::string sheet = ToUtf8(style);
    std::replace(sheet.begin(), sheet.end(), '<', ' ');
    return "<style>" + sheet + "</style>" + html;
}

}  // namespace pal::html
