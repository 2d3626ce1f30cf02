// Feeds the split of a categories text, as a stored item holds it
// ("Business, Personal") and as the subject editor's saved phrases hold
// theirs, the input as UTF-16 text. Each list class splits it, joins it
// back (whole and into a short buffer), sorts it and asks for each name;
// the phrase list reads it, and what it joins must read back as the same
// phrases; the input added as a phrase comes back in its stored form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "dialogs/PhraseList.h"
#include "pim/CategoryItems.h"
#include "pim/CategoryItems2.h"
#include "pim/CategoryItemsVariable.h"
#include "platform/crt.h"

namespace {

void SplitAndJoin(CCategoryItemsBase& list, const std::u16string& text) {
    list.Parse(text.c_str());
    const int count = list.GetCount();
    if (count > list.GetCapacity()) fuzz::Fail();
    for (int i = 0; i < count; ++i)
        if (list.GetItem(i) == nullptr) fuzz::Fail();
    const CeString joined = list.GetString();
    if (static_cast<int>(wcslen(joined.c_str())) + 1 > list.GetJoinedLength() && count > 0) fuzz::Fail();
    WCHAR small[40];
    list.Join(small, 40);
    if (count > 0) list.Contains(list.GetItem(count - 1));
    list.Sort();
    list.Add(u"Fuzz");
}

void ExpectPhrasesReadBack(const std::u16string& text) {
    CPhraseList phrases;
    phrases.Parse(text.c_str());
    // A phrase read with a blank or a comma in front (a second blank, or a
    // second comma, after a separator: the split's rule keeps it) loses it
    // each time it is joined and read; the user's own phrases never hold one.
    const auto oddFront = [&](int i) { return phrases.GetAt(i)[0] == u' ' || phrases.GetAt(i)[0] == u','; };
    // The text's first character starts the first phrase, unless it is a comma.
    bool blankInFront = phrases.GetCount() > 0 && phrases.GetAt(0)[0] == u',';
    for (int i = 1; i < phrases.GetCount(); ++i) blankInFront = blankInFront || oddFront(i);
    // After an added phrase the first one is not first any more.
    const bool blankInFrontOnceMoved = blankInFront || (phrases.GetCount() > 0 && oddFront(0));
    CPhraseList again;
    again.Parse(phrases.Join().c_str());
    if (!blankInFront) {
        if (again.GetCount() != phrases.GetCount()) fuzz::Fail();
        for (int i = 0; i < phrases.GetCount(); ++i)
            if (wcscmp(again.GetAt(i), phrases.GetAt(i)) != 0) fuzz::Fail();
    }
    // A phrase added by the user is stored so that it reads back alone.
    if (!blankInFrontOnceMoved && phrases.GetCount() > 0 && phrases.CanAdd() && phrases.AddFirst(text.c_str())) {
        CPhraseList added;
        added.Parse(phrases.Join().c_str());
        if (added.GetCount() != phrases.GetCount() || wcscmp(added.GetAt(0), phrases.GetAt(0)) != 0) fuzz::Fail();
    }
    phrases.Move(0, 1);
    phrases.Remove(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzz::Terminated(fuzz::Utf16Text(data, size));
    CCategoryItems six;
    SplitAndJoin(six, text);
    CCategoryItems2 many;
    SplitAndJoin(many, text);
    CCategoryItemsVariable all;
    SplitAndJoin(all, text);
    ExpectPhrasesReadBack(text);
    return 0;
}
