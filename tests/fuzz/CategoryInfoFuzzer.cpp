// Feeds the category table "categoryinfo.dat" as a device file: the input
// is the text after the byte-order mark. The table holds a few categories
// (names the file's keys can meet, one ending in ".Time" among them); each
// input reads the file over them, asks what the views ask (every entry, the
// categories a time filter shows at a few times of the week), then saves
// the table and reads the saved file into a second table: its own save
// must be the same file, a colour or a filter once read keeps its meaning.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzDevice.h"
#include "FuzzInput.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/CategoryTable.h"

namespace {

constexpr const WCHAR* kInput = u"\\categoryinfo.dat";
constexpr const WCHAR* kSaved = u"\\saved.dat";
constexpr const WCHAR* kSavedAgain = u"\\saved-again.dat";
constexpr const WCHAR* kNames[] = {u"Business", u"Personal", u"Holiday", u"Gifts.Time", u"a"};

void Fill(CCategoryTable& table) {
    table.FreeRecords();
    for (const WCHAR* name : kNames) table.Add(name, FALSE);
}

void AskLikeTheViews(const CCategoryTable& table) {
    CCategoryEntry entry;
    for (int index = 0; table.GetEntry(TRUE, index, &entry); ++index) {
    }
    // A Monday and a Saturday, at midnight, at noon and just before midnight.
    for (WORD day : {WORD{1}, WORD{6}}) {
        for (WORD hour : {WORD{0}, WORD{12}, WORD{23}}) {
            SYSTEMTIME at{2026, 12, day, static_cast<WORD>(13 + day), hour, 59, 0, 0};
            CCategoryItemsVariable shown;
            table.GetTimeFilteredCategoriesAt(at, shown);
        }
    }
}

std::string HostFile(const char* name) {
    std::ifstream in(fuzz::Device().HostPath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::OpenDeviceWithLanguageModule() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Device().WriteHostFile("categoryinfo.dat",
                                 "\xFF\xFE" + std::string(reinterpret_cast<const char*>(data), size));
    static CCategoryTable table;
    Fill(table);
    table.LoadInfoFile(kInput);
    AskLikeTheViews(table);
    if (!table.SaveInfoFile(kSaved)) fuzz::Fail();

    static CCategoryTable again;
    Fill(again);
    again.LoadInfoFile(kSaved);
    if (!again.SaveInfoFile(kSavedAgain)) fuzz::Fail();
    if (HostFile("saved.dat") != HostFile("saved-again.dat")) fuzz::Fail();
    return 0;
}
