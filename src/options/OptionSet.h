// COptionSet: an ordered set of options bound to one Key=Value option file.
// The set does not own its options: they are members of the schema that
// derives from it (or of another owner), which saves before they go.
//
// Saving is safe against a full store, a crash or a power loss: the file is
// written whole under "<file>.new", every write checked and flushed; the old
// file is then moved to "<file>.old" and the new one into its place, and the
// old one removed. A load that finds no file but a "<file>.old" (a save cut
// short between the two moves) reads that one.
//
// A file that is there but could not be read (it could not be opened or read
// whole, or it lacks the byte-order mark) is kept: while every option is at
// its default a save leaves it alone, and a save of changed values first
// keeps it as "<file>.bak".
//
// Threads: loading, saving and registering run on the UI thread; worker
// threads read option values meanwhile (see COption).
#pragma once

#include <vector>

#include "options/KeyValueFile.h"
#include "options/Option.h"
#include "utilities/CeString.h"

class CDeviceInfo;

// Storage states.
constexpr DWORD OPTSTORAGE_NONE = 0;
constexpr DWORD OPTSTORAGE_FILE = 2;
// Flags: Save writes options at their default too.
constexpr DWORD OPTSET_SAVE_DEFAULTS = 0x1;

class COptionSet {
public:
    COptionSet() = default;
    virtual ~COptionSet() = default;
    COptionSet(const COptionSet&) = delete;
    COptionSet& operator=(const COptionSet&) = delete;

    // The module whose strings GetString reads, and the two header texts
    // (copies; null clears).
    void SetSource(HINSTANCE module, const WCHAR* applicationName, const WCHAR* version);
    void SetApplicationName(const WCHAR* text);
    void SetVersion(const WCHAR* text);
    void SetFlags(DWORD value) { flags = value; }
    DWORD GetFlags() const { return flags; }
    // Binds the set to a file (at most MAX_PATH characters).
    void SetFile(const WCHAR* path);
    const WCHAR* GetFile() const { return file; }
    // The device whose description heads the file; without one the set asks
    // a CDeviceInfo of its own.
    void SetDeviceInfo(CDeviceInfo* info) { deviceInfo = info; }

    BOOL Add(COption* option);
    COption* FindById(int id) const;
    COption* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(options.size()); }
    // By key, ignoring case; none for a null or empty key.
    COption* FindByName(const WCHAR* key) const;
    // One option by id, or every option with id 0.
    void ResetToDefaults(int id);

    // Resets every option, then applies the file. TRUE when the file was
    // read, or is there but short or unreadable; FALSE without a file (a first
    // run), without the byte-order mark, or when the set has no file.
    BOOL Load();
    BOOL IsLoaded() const { return loaded; }
    BOOL Save();
    // Writes the option file to `path` safely (see above); FALSE when any step
    // fails, the old file then left as it was.
    BOOL WriteFile(const WCHAR* path);
    // Applies Key=Value text in memory (no reset first); the pairs handed over.
    int LoadFromBuffer(const WCHAR* text, int byteLength);
    // A string of the set's module, in place; "" when there is none.
    const WCHAR* GetString(UINT stringId, int* length = nullptr) const;
    // The reader's callback: TRUE unless `set` is null. A value an option
    // does not offer (out of its range, no choice of it) leaves it at its
    // default.
    static int ApplyPair(const WCHAR* key, const WCHAR* value, void* set);

    // The option file's text, without the byte-order mark.
    std::u16string BuildFileText();

private:
    bool AllAtDefault() const;

    HINSTANCE module = nullptr;
    WCHAR file[MAX_PATH] = {};
    DWORD storage = OPTSTORAGE_NONE;
    DWORD flags = 0;
    std::vector<COption*> options;
    CeString applicationName;
    CeString version;
    BOOL loaded = FALSE;
    // The file is there but was not read: keep it until values change.
    bool keepUnreadFile = false;
    CDeviceInfo* deviceInfo = nullptr;
};
