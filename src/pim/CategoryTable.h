// CCategoryTable: every category of the PIM store with its colour, icon and
// time-based filter, and the two pseudo-categories "_NoCategories_" (items
// without categories) and "_Event_" (birthdays and anniversaries).
//
// The names come from the volume's "CategoryMainDB" at Load; new categories
// are written there, and one that no item bears can be deleted there. The
// colours and time filters are the program's own, kept in
// "categoryinfo.dat"; the icons are ".ico" files in the icon folder (the
// Assigned folder), one per category, named after it.
//
// Threads: the UI thread changes the table (start-up, change handling, the
// category manager) while the views' loader and painter threads read it. One
// lock guards the records; readers get copies (names as CeString), so
// nothing they hold is freed under them. An icon handle handed out stays
// the table's: one that is replaced is destroyed, and drawing a destroyed
// icon fails harmlessly.
#pragma once

#include <functional>
#include <vector>

#include "pim/CategoryItemsBase.h"
#include "pim/CategoryRecord.h"
#include "platform/kernel.h"

// Reads an icon of about `size` pixels from an .ico file; the icon (the
// caller owns it) and its size in *actualSize, or null when the file is
// missing or holds no icon.
using CategoryIconLoader = std::function<HICON(const WCHAR* path, int size, int* actualSize)>;

// The program's category icon reader: the .ico file's icon at the size class
// of `size` (utilities/IconSize.h), so below 9 pixels the 9-pixel image shrunk
// to 7.
HICON LoadCategoryIconFile(const WCHAR* path, int size, int* actualSize);

class CCategoryTable {
public:
    static constexpr int kSpecialNoCategories = 0;
    static constexpr int kSpecialEvent = 1;

    CCategoryTable();
    ~CCategoryTable();
    CCategoryTable(const CCategoryTable&) = delete;
    CCategoryTable& operator=(const CCategoryTable&) = delete;

    // How icon files are read (the application's icon-file reader).
    void SetIconLoader(CategoryIconLoader loader);

    // Sets the icon folder (`iconFolder`, or the program's folder followed by
    // it with `relativeToProgram`; created when missing), reads the
    // categories from the store, names the specials (IDS_CATEGORY_NONE and IDS_CATEGORY_EVENT) and
    // sorts the records by name.
    void Load(const WCHAR* unused, const WCHAR* iconFolder, BOOL relativeToProgram);
    // Every record and special with its icons goes.
    void FreeRecords();

    int GetCount() const;
    // The name; empty for a removed record and for an index out of range.
    CeString GetName(int index) const;
    // The first record whose name equals `name` ignoring case.
    BOOL Find(const WCHAR* name, int* indexOut) const;
    // Adds a name that is not in the table yet (ignoring case) and, asked
    // to, writes it to the store as a new category. The new index; -1 for a
    // null or empty name, one longer than the store's limit, one the table
    // holds, and when the store refuses it (then the table stays as it was).
    int Add(const WCHAR* name, BOOL writeToStore);
    // Writes a new category record; TRUE when the store took it.
    BOOL AddToStore(const WCHAR* name);
    // Empties the record's name (the record stays); FALSE when not found.
    BOOL Remove(const WCHAR* name);
    // Counts the items that bear the category; when none does and asked to,
    // deletes it from the store (the store refuses to delete a category that
    // an item bears, so one that gains an item meanwhile is kept and its new
    // count reported) and removes it from the table. TRUE when it is in use.
    BOOL DeleteIfUnused(const WCHAR* name, int* useCountOut, BOOL deleteIt, BOOL* deletedOut);

    COLORREF GetColor(int index, COLORREF defaultColor, BOOL* hasOut) const;
    COLORREF GetColorByName(const WCHAR* name, COLORREF defaultColor, BOOL* hasOut) const;
    COLORREF GetSpecialColor(int special, COLORREF defaultColor, BOOL* hasOut) const;
    void SetSpecialColor(int special, COLORREF color);
    // The record found, else a special named "_NoCategories_" or "_Event_".
    void SetColor(const WCHAR* name, COLORREF color);
    // Copies the filter into the record found (null: all zero).
    void SetTimeFilter(const WCHAR* name, const CCategoryTimeFilter* filter);
    BOOL GetTimeFilter(const WCHAR* name, CCategoryTimeFilter* out) const;
    BOOL HasTimeFilters() const;
    // The categories hidden at the device's local time now, into `out`
    // (emptied first); their number.
    int GetTimeFilteredCategories(CCategoryItemsBase& out) const;
    // The same at a given local time.
    int GetTimeFilteredCategoriesAt(const SYSTEMTIME& now, CCategoryItemsBase& out) const;

    // With specials: 0 and 1 are the specials, 2 .. count + 1 the records;
    // without: 0 .. count - 1. FALSE for another index.
    BOOL GetEntry(BOOL withSpecials, int index, CCategoryEntry* out) const;
    HICON GetEntryIcon(BOOL withSpecials, int index, int size, int* sizeOut);
    HICON GetIconAt(int index, int size, int* sizeOut);
    HICON GetSpecialIcon(int special, int size, int* sizeOut);
    HICON GetIconByName(const WCHAR* name, int size, int* sizeOut);

    // The icon file of a category: the icon folder, the name made safe as a
    // file name (SanitizeFileName; a long name shortened and given a hash,
    // so different names never share a file) and ".ico". FALSE for a null or
    // empty name.
    BOOL GetIconPath(const WCHAR* name, CeString& out) const;
    // Copies `source` over the category's icon file (an empty or null
    // source deletes the file); the copy or delete's result. The copy is
    // made writable, so that later changes can replace or delete it.
    BOOL CopyIconFile(const WCHAR* name, const WCHAR* source);
    BOOL SetCategoryIcon(const WCHAR* name, const WCHAR* source);
    BOOL SetSpecialIcon(int special, const WCHAR* source);
    BOOL RemoveCategoryIcon(const WCHAR* name);
    BOOL RemoveSpecialIcon(int special);

    // "categoryinfo.dat": colours and time filters. Loading leaves every
    // category without colour and filter when the file is unreadable;
    // saving writes a new file beside the old one and puts it in its place,
    // so the old file stays whole until the new one is.
    void LoadInfoFile(const WCHAR* path);
    BOOL SaveInfoFile(const WCHAR* path) const;

    const WCHAR* GetIconFolder() const { return iconFolder; }

private:
    friend int ReadCategoryInfoLine(const WCHAR* key, const WCHAR* value, void* table);

    struct Lock {
        explicit Lock(const CCategoryTable& t) : cs(&t.lock) { EnterCriticalSection(cs); }
        ~Lock() { LeaveCriticalSection(cs); }
        LPCRITICAL_SECTION cs;
    };

    int FindLocked(const WCHAR* name) const;
    CCategoryRecord* SpecialRecord(int special);
    const CCategoryRecord* SpecialRecord(int special) const;
    HICON GetRecordIcon(CCategoryRecord& record, const WCHAR* fileName, int size, int* sizeOut);
    static void DestroyIcons(CCategoryRecord& record);

    mutable CRITICAL_SECTION lock;
    std::vector<CCategoryRecord> records;  // sorted by name at Load, new ones appended
    CCategoryRecord specials[2];
    WCHAR iconFolder[MAX_PATH];  // always ends with a backslash once set
    CategoryIconLoader iconLoader;
};

// Makes a name usable as a file name, in place: blanks at its start and the
// characters \ / : * ? " < > | become "_". FALSE, unchanged, for an empty name
// or one longer than 250 characters.
BOOL SanitizeFileName(WCHAR* name);

// Takes one line of "categoryinfo.dat": "Name=TTRRGGBB" (a colour,
// "ffffffff" for none) or "Name.Time=..." (a time filter). 1 to go on; 0
// only without a table.
int ReadCategoryInfoLine(const WCHAR* key, const WCHAR* value, void* table);
