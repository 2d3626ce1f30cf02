// The Key=Value text form of the option files, the colour and palette files,
// the category information file and the update information: UTF-16LE with
// the byte-order mark FF FE, one "Key=Value" per line, lines ended by CR LF
// or LF.
//
// In a value "||" stands for a line break. A bar of the text itself is
// written "|!" wherever a plain bar could be read as part of "||" (before
// another bar, a line break or "!"), so that every text reads back as it was
// written; a single bar elsewhere stays as it is, as in files written before.
#pragma once

#include <string>

#include "platform/types.h"

// Gets each pair; returns non-zero to go on, 0 to stop.
typedef int (*KeyValueCallback)(const WCHAR* key, const WCHAR* value, void* user);

// Parses UTF-16 text (no byte-order mark) of `byteLength` bytes in place:
// line ends and the '=' are overwritten. Keys and values lose leading and
// trailing blanks and tabs. The number of lines with an '=' handed over; -1
// for a null text or a length of 0; 0 for 1 to 3 bytes.
int ParseKeyValueText(WCHAR* text, int byteLength, KeyValueCallback callback, void* user);

enum class KeyValueFileStatus {
    Read,             // parsed (`count` pairs)
    Missing,          // no such file
    Unreadable,       // there, but it could not be opened or read whole
    NoByteOrderMark,  // there, but not UTF-16LE with its mark
    TooShort,         // fewer than 4 bytes: nothing in it
};

// Reads and parses a file, telling apart why nothing was read.
KeyValueFileStatus ReadKeyValueFileStatus(const WCHAR* path, KeyValueCallback callback, void* user, int& count);

// The pairs handed over; -1 for a null or empty path or callback, a file that
// cannot be opened or one without the byte-order mark; 0 for a file shorter
// than 4 bytes or one that cannot be read whole.
int ReadKeyValueFile(const WCHAR* path, KeyValueCallback callback, void* user);

// A text value as the file form writes it: line breaks (CR, LF, CR LF, LF CR,
// counted as one break when two are adjacent) as "||", bars escaped as the
// header says. A text without a line feed keeps a lone CR as it is.
std::u16string EncodeKeyValueText(const WCHAR* text);
