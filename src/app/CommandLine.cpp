/*
 * Turns one line of text into a command id with its arguments. Parse clears the old result, cuts a
 * private copy of the text into words and calls Interpret, which looks the first word up in a
 * table and reads the rest as that command needs. The words are pointers into the copy, so they
 * hold only until the next Parse.
 */
#include "app/CommandLine.h"

#include <cmath>

#include "pim/PimDefs.h"
#include "platform/crt.h"
#include "utilities/DateTime.h"
#include "views/ViewIdTable.h"

namespace {

struct CCommandWord {
    const WCHAR* word;
    int id;
    int minimum;  // words that must follow
};

// The first word is compared without regard to case. A lone "goto" has no word after it, less than
// its minimum of 1, so the command stays CMDLINE_NONE.
constexpr CCommandWord kCommands[] = {
    {u"goto", CMDLINE_GOTO, 1},       {u"next", CMDLINE_NEXT, 0},   {u"prev", CMDLINE_PREV, 0},
    {u"viewsel", CMDLINE_VIEWSEL, 0}, {u"about", CMDLINE_ABOUT, 0}, {u"ver", CMDLINE_VER, 0},
    {u"open", CMDLINE_OPEN, 1},       {u"edit", CMDLINE_EDIT, 1},   {u"new", CMDLINE_NEW, 1},
    {u"config", CMDLINE_CONFIG, 0},   {u"exit", CMDLINE_EXIT, 0},   {u"find", CMDLINE_FIND, 1},
    {u"refresh", CMDLINE_REFRESH, 0}, {u"save", CMDLINE_SAVE, 0},   {u"load", CMDLINE_LOAD, 0},
};

struct CItemWord {
    const WCHAR* word;
    int kind;
};

// CMDLINE_ITEM_WORDS
constexpr CItemWord kItemWords[] = {
    {u"appointment", ITEMKIND_APPOINTMENT},
    {u"contact", ITEMKIND_CONTACT},
    {u"task", ITEMKIND_TASK},
    {u"note", ITEMKIND_NOTE},
    {u"voice", ITEMKIND_VOICE},
};

// 1 January 1900 as a day number (whole days since 30 December 1899).
constexpr DWORD kFirstValidDay = 2;

// A day number given in the command: an unsigned decimal number. One outside
// the years 1900 to 2999 is no date: the date code cannot take it.
DATE ReadDayNumber(const WCHAR* word) {
    // Reading stops at the first character that is no digit: "39083.5" gives 39083, and "abc"
    // gives 0, which the range check turns into no date.
    const DWORD day = wcstoul(word, nullptr, 10);
    if (day < kFirstValidDay || day > DATE_LAST_DAY) return 0.0;
    return static_cast<DATE>(day);
}

}  // namespace

void CCommandLine::Clear() {
    for (WCHAR& c : copy) c = 0;
    for (const WCHAR*& w : words) w = nullptr;
    wordCount = 0;
    viewId = 0;
    command = CMDLINE_NONE;
    itemId = 0;
    date = 0.0;
    itemKind = 0;
    findText.Release();
}

BOOL CCommandLine::Parse(const WCHAR* text) {
    Clear();
    if (!text) return FALSE;
    wcsncpy(copy, text, kMaxChars - 1);
    // wcsncpy writes no terminator when the text fills the whole count, and the splitting loop
    // relies on one.
    copy[kMaxChars - 1] = 0;

    WCHAR* p = copy;
    while (*p && wordCount < kMaxWords) {
        while (*p && iswspace(*p)) ++p;
        if (!*p) break;
        if (*p == u'"') {
            ++p;
            // The word starts after the quote, so a pair of quotes with nothing between them still
            // counts as an empty word.
            words[wordCount++] = p;
            while (*p && *p != u'"') ++p;
        } else {
            words[wordCount++] = p;
            while (*p && !iswspace(*p)) ++p;
        }
        // The character that ends the word becomes its terminator.
        if (*p) *p++ = 0;
    }
    // The array has one entry more than kMaxWords, so this null fits even after 31 words.
    words[wordCount] = nullptr;
    if (wordCount == 0) return FALSE;
    Interpret();
    return TRUE;
}

const WCHAR* CCommandLine::GetWord(int index) const {
    if (index < 0 || index >= wordCount) return nullptr;
    return words[index];
}

void CCommandLine::Interpret() {
    command = CMDLINE_NONE;
    viewId = 0;
    itemId = 0;
    date = 0.0;
    itemKind = 0;
    findText.Release();
    if (wordCount == 0) return;

    for (const CCommandWord& row : kCommands) {
        if (_wcsicmp(words[0], row.word) == 0) {
            if (wordCount - 1 >= row.minimum) command = row.id;
            break;
        }
    }

    switch (command) {
        case CMDLINE_GOTO:
            viewId = ViewIdFromKeyword(words[1]);
            if (viewId == 0) {
                command = CMDLINE_NONE;
                break;
            }
            if (wordCount > 2) date = ReadDayNumber(words[2]);
            break;
        case CMDLINE_OPEN:
        case CMDLINE_EDIT:
            // Text that is no number gives item id 0; the command itself stays.
            itemId = static_cast<DWORD>(wcstoul(words[1], nullptr, 10));
            if (wordCount > 2) date = ReadDayNumber(words[2]);
            break;
        case CMDLINE_NEW:
            for (const CItemWord& row : kItemWords) {
                if (_wcsicmp(words[1], row.word) == 0) {
                    itemKind = row.kind;
                    break;
                }
            }
            if (itemKind != 0 && wordCount > 2) {
                // The fraction is the time of day: 39083.5 is noon on day 39083.
                const double value = wcstod(words[2], nullptr);
                // Start-up takes today for anything outside the valid days;
                // what is not a number at all is no date.
                date = std::isfinite(value) ? value : 0.0;
            }
            break;
        // Only one word is taken, so a search text with spaces must be quoted.
        case CMDLINE_FIND: findText = words[1]; break;
        default: break;
    }
}
