// Feeds the key-by-key matching of the contact search a contact's name or
// number, as the store holds it, and what the user typed: the input is both
// as UTF-16 text, split at the first NUL (without one, the whole input is
// the name and its first characters are typed). The name is prepared both
// ways (names, numbers) and searched for the typed text literally, as key
// digits and key by key, and the match is highlighted at a few cuts; every
// match found lies inside the prepared text, and every highlight inside the
// name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzDevice.h"
#include "FuzzInput.h"
#include "platform/crt.h"
#include "utilities/CeKeyboardMap.h"

namespace {

constexpr int kPrepared = 256;

void ExpectInside(const WCHAR* found, const WCHAR* text) {
    if (found && (found < text || found > text + wcslen(text))) fuzz::Fail();
}

void Search(const std::u16string& name, const std::u16string& typed, BOOL bracketsOnly) {
    WCHAR prepared[kPrepared];
    CeKeyboardMap::PrepareText(name.c_str(), prepared, kPrepared, bracketsOnly);
    if (wcslen(prepared) >= kPrepared) fuzz::Fail();
    ExpectInside(CeKeyboardMap::FindMatch(prepared, typed.c_str()), prepared);

    WCHAR digits[kPrepared];
    CeKeyboardMap::MapText(typed.c_str(), -1, digits, kPrepared, TRUE);
    ExpectInside(CeKeyboardMap::FindMatch(prepared, digits), prepared);

    // The key-by-key form: both texts begin with the word separator.
    const std::u16string markedTyped = std::u16string(1, CeKeyboardMap::kWordSeparator) + digits;
    const std::u16string markedPrepared = std::u16string(1, CeKeyboardMap::kWordSeparator) + prepared;
    ExpectInside(CeKeyboardMap::MatchKeySequence(markedTyped.c_str(), markedPrepared.c_str()), markedPrepared.c_str());

    for (int cut : {0, 3, 40, kPrepared}) {
        WCHAR shown[64];
        int position = -1;
        if (CeKeyboardMap::GetMatchHighlight(name.c_str(), prepared, shown, 64, &position, typed.c_str(), cut)) {
            if (position < 0 || static_cast<size_t>(position) > name.size()) fuzz::Fail();
            if (wcslen(shown) >= 64) fuzz::Fail();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::OpenDeviceWithLanguageModule() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string input = fuzz::Utf16Text(data, size);
    const size_t split = input.find(u'\0');
    const std::u16string name = fuzz::Terminated(input);
    const std::u16string typed =
        split == std::u16string::npos ? name.substr(0, 3) : fuzz::Terminated(input.substr(split + 1));
    Search(name, typed, TRUE);
    Search(name, typed, FALSE);
    for (char16_t c : typed) {
        WCHAR letters[CeKeyboardMap::kKeyChars];
        WCHAR keyChar = 0;
        int keyCode = 0;
        CeKeyboardMap::GetKeyLetters(c, letters, CeKeyboardMap::kKeyChars, &keyChar, &keyCode);
        CeKeyboardMap::IsDigitKey(c, &keyChar);
        CeKeyboardMap::LetterToDigit(c);
    }
    return 0;
}
