// CCategoryItemsBase: a PIM item's categories text ("Business, Personal")
// split into names, asked whether a name is among them (ignoring case), and
// joined again with ", ". The derived classes fix how many names a list
// keeps: CCategoryItems 6, CCategoryItems2 128, CCategoryItemsVariable 512.
//
// Splitting keeps the store's form exactly: names are separated by commas,
// one blank after a comma is dropped (others, and blanks before a comma,
// stay part of the names), the character right after a separator always
// starts the next name (so "a,,b" gives "a" and ",b"), and a text ending in
// "," or ", " gives a last name that is empty.
//
// A list belongs to one owner and is not shared between threads while it
// changes; the readers get owned copies of joined texts (CeString), never a
// buffer that the next call replaces.
#pragma once

#include <memory>
#include <vector>

#include "utilities/CeString.h"

class CCategoryItemsBase {
public:
    CCategoryItemsBase() = default;
    virtual ~CCategoryItemsBase();
    CCategoryItemsBase(const CCategoryItemsBase&) = delete;
    CCategoryItemsBase& operator=(const CCategoryItemsBase&) = delete;

    // Every name joined with ", ", never cut (empty without names).
    virtual CeString GetString() const;
    virtual int GetCapacity() const = 0;

    void Clear();
    // Splits `text` (null or empty: no names) into at most GetCapacity()
    // names; the rest of a longer text is dropped.
    void Parse(const WCHAR* text);
    BOOL IsParsed() const { return parsed; }
    int GetCount() const { return static_cast<int>(names.size()); }
    // Null for an index outside 0 .. count - 1.
    const WCHAR* GetItem(int index) const;
    // Joins into `out` (room for `maxChars` characters with the terminator):
    // names in order while each fits with room to spare (its length plus
    // out's plus 3 below maxChars - 1); a name that does not fit ends the
    // text, which then ends with the last name that fitted, never with a
    // separator. The length written; 0, and `out` untouched, without names.
    int Join(WCHAR* out, int maxChars) const;
    // 0 without names, else the sum of (name length + 3) plus 16: room that
    // always holds the whole joined text.
    int GetJoinedLength() const;
    // Some name equals `name` ignoring case; FALSE for null.
    BOOL Contains(const WCHAR* name) const;
    // Sorts the names as the user's locale orders them, ignoring case.
    void Sort();
    // Adds a name that is not there yet (ignoring case) while the list has
    // room; the joined text with it appended is split again.
    void Add(const WCHAR* name);
    // The other list's names in order (null: unchanged).
    void Assign(const CCategoryItemsBase* other);

private:
    BOOL parsed = FALSE;
    int length = 0;                   // characters of the last parsed text
    std::unique_ptr<WCHAR[]> text;    // that text, each separator a terminator
    std::vector<const WCHAR*> names;  // into `text`
};

// Whether an item with the categories `item` passes a category filter:
// CATFILTER_NONE every item; CATFILTER_UNCATEGORIZED those without
// categories; CATFILTER_ANY those with a category the filter lists (every
// item when the filter is empty or null); CATFILTER_EXCLUDE those without
// one (every item with an empty filter); any other mode none.
BOOL PassesCategoryFilter(const CCategoryItemsBase& item, const CCategoryItemsBase* filter, int mode);
