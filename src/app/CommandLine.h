// CCommandLine: the program's optional command, a first word and its
// arguments ("goto month", "new task 39083.5", "open 1073741825"), split and
// interpreted. The words open, edit and new run in the starting process; the
// others are handed to the running instance (CApplication::ForwardCommandLine).
//
// The text comes from outside (shell entries, shortcuts, other programs): it
// is copied bounded, and day numbers outside the years 1900 to 2999 are taken
// as no date.
#pragma once

#include "platform/types.h"
#include "utilities/CeString.h"

// Command ids.
constexpr int CMDLINE_NONE = 0;
constexpr int CMDLINE_GOTO = 1;
constexpr int CMDLINE_NEXT = 2;
constexpr int CMDLINE_PREV = 3;
constexpr int CMDLINE_VIEWSEL = 4;
constexpr int CMDLINE_ABOUT = 5;
constexpr int CMDLINE_VER = 6;
constexpr int CMDLINE_OPEN = 7;
constexpr int CMDLINE_EDIT = 8;
constexpr int CMDLINE_NEW = 9;
constexpr int CMDLINE_CONFIG = 10;
constexpr int CMDLINE_EXIT = 11;
constexpr int CMDLINE_FIND = 12;
constexpr int CMDLINE_REFRESH = 16;
constexpr int CMDLINE_SAVE = 17;
constexpr int CMDLINE_LOAD = 18;

class CCommandLine {
public:
    static constexpr int kMaxChars = 260;  // the copy, with its terminator
    static constexpr int kMaxWords = 31;

    CCommandLine() = default;
    CCommandLine(const CCommandLine&) = delete;
    CCommandLine& operator=(const CCommandLine&) = delete;

    // FALSE for a null text or one without words. Copies at most 259
    // characters and splits the copy in place: white space separates words; a
    // word that begins with a double quote runs to the next one (or to the
    // end) without its quotes. At most 31 words are kept. Then Interpret.
    BOOL Parse(const WCHAR* text);
    // Finds the command and reads its arguments; an unknown first word, or one
    // with too few words after it, is command 0.
    void Interpret();

    int GetCommand() const { return command; }
    int GetViewId() const { return viewId; }
    DWORD GetItemId() const { return itemId; }
    // A day number (goto, open, edit) or a date with a time of day (new);
    // 0.0 when none was given.
    DATE GetDate() const { return date; }
    int GetItemKind() const { return itemKind; }
    const WCHAR* GetFindText() const { return findText.c_str(); }
    int GetWordCount() const { return wordCount; }
    // Null past the last word.
    const WCHAR* GetWord(int index) const;

private:
    void Clear();

    WCHAR copy[kMaxChars] = {};
    const WCHAR* words[kMaxWords + 1] = {};  // the last used one followed by null
    int wordCount = 0;
    int viewId = 0;
    int command = CMDLINE_NONE;
    DWORD itemId = 0;
    DATE date = 0.0;
    int itemKind = 0;
    CeString findText;
};
