/*
 * Implements what all option kinds share: resolving and storing texts, registering with a set,
 * measuring choices and stepping through them. Texts come from the owner set or, without one, from
 * the program-wide language module. Measuring and stepping use only the virtual interface, so they
 * work for any kind.
 */
#include "options/Option.h"

#include <atomic>

#include "options/OptionSet.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "utilities/SelectGuard.h"

namespace {

std::atomic<HINSTANCE> g_languageModule{nullptr};

}  // namespace

void SetOptionLanguageModule(HINSTANCE module) { g_languageModule = module; }

HINSTANCE GetOptionLanguageModule() { return g_languageModule; }

const WCHAR* LoadModuleString(HINSTANCE module, UINT stringId, int* length) {
    const WCHAR* text = nullptr;
    int n = 0;
    // With a buffer size of 0 LoadStringW copies nothing but stores a pointer to the resource
    // itself in text, hence the cast. That memory belongs to the module: it is not freed and lasts
    // only while the module is loaded.
    if (module && stringId) n = LoadStringW(module, stringId, reinterpret_cast<LPWSTR>(&text), 0);
    if (n <= 0 || !text) {
        text = u"";
        n = 0;
    }
    if (length) *length = n;
    return text;
}

const WCHAR* COption::String(UINT stringId) const {
    if (owner) return owner->GetString(stringId);
    return LoadModuleString(g_languageModule, stringId);
}

CeString COption::ResolveText(const WCHAR* textOrId) const {
    if (!textOrId) return CeString();
    if (IS_INTRESOURCE(textOrId)) {
        const UINT stringId = LOWORD(reinterpret_cast<ULONG_PTR>(textOrId));
        return stringId ? CeString(String(stringId)) : CeString();
    }
    return CeString(textOrId);
}

void COption::InitCommon(COptionSet* set, DWORD optionKind, VARTYPE type, int optionId, const WCHAR* key,
                         const WCHAR* labelText, const WCHAR* descriptionText) {
    // Set before the texts are resolved, because ResolveText looks up string ids through the
    // owner.
    owner = set;
    kind = optionKind;
    valueType = type;
    id = optionId;
    name[0] = 0;
    if (key) {
        // wcsncpy adds no terminator when the key has 31 characters or more, so the last place is
        // closed by hand.
        wcsncpy(name, key, 31);
        name[31] = 0;
    }
    label = ResolveText(labelText);
    description = ResolveText(descriptionText);
}

void COption::Register(COptionSet* set, BOOL add) {
    if (set && add) set->Add(this);
}

void COption::SetTexts(const WCHAR* newLabel, const WCHAR* newDescription) {
    if (newLabel) label = ResolveText(newLabel);
    if (newDescription) description = ResolveText(newDescription);
}

void COption::SetLabel(const WCHAR* text, const WCHAR* prefix) {
    // Copied before label changes, so text may point into this option's own label. A null text
    // empties the label here, whereas SetTexts would keep it.
    const CeString body = ResolveText(text);
    if (prefix) {
        const CeString head = ResolveText(prefix);
        label.Format(u"%s: %s", head.c_str(), body.c_str());
        description = body;
    } else {
        label = body;
    }
}

int COption::CopyOut(const WCHAR* text, WCHAR* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const size_t length = text ? wcslen(text) : 0;
    // One place is kept for the terminator: "Monday" into a buffer of 5 gives "Mond" and returns
    // 4.
    const size_t count = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    for (size_t i = 0; i < count; ++i) buffer[i] = text[i];
    buffer[count] = 0;
    return static_cast<int>(count);
}

BOOL COption::MeasureChoices(HDC dc, HFONT labelFont, HFONT choiceFont, int out[3]) const {
    const int count = GetChoiceCount();
    if (count < 2) return FALSE;
    out[0] = 0;
    out[1] = 0;
    out[2] = 0;
    {
        CSelectGuard font(dc, choiceFont);
        for (int index = 0; index < count; ++index) {
            WCHAR text[128];
            // The buffer cuts longer choices to 127 characters, which also caps out[1].
            const int length = GetChoiceText(index, text, 128);
            SIZE extent{};
            if (length > 0 && GetTextExtentPoint32W(dc, text, length, &extent) && extent.cx > out[0])
                out[0] = extent.cx;
            if (length > out[1]) out[1] = length;
        }
    }
    CSelectGuard font(dc, labelFont);
    const WCHAR* text = GetLabel();
    SIZE extent{};
    if (text[0] != 0 && GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent)) out[2] = extent.cx;
    return TRUE;
}

int COption::Step(int delta) {
    const int count = GetChoiceCount();
    if (count <= 0) return 0;
    int index = GetCurrentIndex() + delta;
    // Overshooting lands on the opposite end, not on a remainder: with 3 choices, 2 + 1 gives 0, 0
    // - 1 gives 2, and 1 + 5 also gives 0.
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;
    SelectIndex(index);
    return index;
}
