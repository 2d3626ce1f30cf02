// CPhraseList: the saved phrases of the subject and location editor, held as
// one option text ("Meeting,Lunch,Call"). The text is split at each ",", one
// blank after a comma being skipped, as a category list is; it is written
// back joined with "," and no blanks.
//
// A phrase must read back as it was stored, so a phrase never holds a ","
// (written ";") or an "=" (written "-"), nor a line break or another
// control character (written as a blank: the option file and the one-line
// list have no room for them), and has no blanks or tabs at either end (the
// split and the option file drop them). The list never holds an empty
// phrase: joined, it would merge with the next one.
#pragma once

#include <vector>

#include "utilities/CeString.h"

class CPhraseList {
public:
    // Phrases are added while the list holds fewer than this.
    static constexpr int kMaxAdded = 20;
    // Characters of one phrase (a UTF-16 surrogate pair is never split).
    static constexpr int kMaxChars = 255;

    // The phrases of an option text (null: none), each cut to kMaxChars.
    // Empty phrases are skipped.
    void Parse(const WCHAR* text);
    // The phrases joined with ","; empty without phrases.
    CeString Join() const;

    int GetCount() const { return static_cast<int>(phrases.size()); }
    // Null outside 0 .. count - 1.
    const WCHAR* GetAt(int index) const;
    BOOL CanAdd() const { return GetCount() < kMaxAdded; }
    // `text` as a phrase (see Normalize) in front of the others; FALSE, and
    // nothing added, when nothing of it is left or the list is full.
    BOOL AddFirst(const WCHAR* text);
    // FALSE outside 0 .. count - 1.
    BOOL Remove(int index);
    // Swaps phrases `index` and `index` + `by` (-1 up, +1 down); FALSE, and
    // nothing moved, when either is outside the list.
    BOOL Move(int index, int by);

    // What AddFirst stores of `text`: "," as ";", "=" as "-", control
    // characters as blanks, blanks and tabs at both ends removed, cut to
    // kMaxChars.
    static CeString Normalize(const WCHAR* text);
    // At most `maxChars` characters of `text`, one fewer where the cut would
    // split a surrogate pair.
    static CeString Cut(const WCHAR* text, int maxChars);

private:
    std::vector<CeString> phrases;
};
