/*
 * Turns the packed bytes of a dialog template into a DialogTemplate value. Read takes the fixed
 * head, then the menu, class and title fields, then the optional font, then the items, all through
 * one TemplateReader whose offset carries from field to field. The order of the reads is the
 * format itself, so leaving one out or swapping two shifts all that follows. A failed read gives
 * up the whole template, not just the field.
 */
#include "user/DialogTemplate.h"

#include <cstring>

namespace pal {

namespace {

// Walks the template's bytes; every read checks the end, so a template cut
// short fails instead of reading past it.
class TemplateReader {
public:
    TemplateReader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    bool AtEnd() const { return offset_ >= size_; }

    template <typename T>
    bool Read(T* value) {
        // AlignTo can leave offset_ past the end, and the unsigned subtraction then wraps to a
        // huge number; the second test catches that case.
        if (size_ - offset_ < sizeof(T) || offset_ > size_) return false;
        // Copied bytewise because a field may lie at an address its type is not aligned for.
        std::memcpy(value, bytes_ + offset_, sizeof(T));
        offset_ += sizeof(T);
        return true;
    }

    bool ReadText(std::u16string* text) {
        text->clear();
        for (;;) {
            char16_t c = 0;
            if (!Read(&c)) return false;
            if (c == 0) return true;
            text->push_back(c);
        }
    }

    // A menu or class field: 0x0000 for none, 0xFFFF and an ordinal, or a text.
    bool ReadName(TemplateName* name) {
        WORD first = 0;
        if (!Read(&first)) return false;
        if (first == 0xFFFF) {
            WORD ordinal = 0;
            if (!Read(&ordinal)) return false;
            name->ordinal = ordinal;
            return true;
        }
        if (first == 0) return true;
        // The word was the text's first character, so step back and let ReadText take it again.
        offset_ -= sizeof(WORD);
        return ReadText(&name->text);
    }

    bool ReadBytes(std::size_t count, std::vector<unsigned char>* out) {
        if (size_ - offset_ < count || offset_ > size_) return false;
        out->assign(bytes_ + offset_, bytes_ + offset_ + count);
        offset_ += count;
        return true;
    }

    // Counts from the template's first byte, not from the memory address: for an alignment of 4,
    // offset 22 becomes 24 and 24 stays. The result may pass the end; the next read then fails.
    void AlignTo(std::size_t alignment) { offset_ = (offset_ + alignment - 1) / alignment * alignment; }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

// Position and size become edges: 10, 20, 50, 14 gives {10, 20, 60, 34}.
RECT UnitsRect(short x, short y, short cx, short cy) { return {x, y, x + cx, y + cy}; }

}  // namespace

std::optional<DialogTemplate> DialogTemplate::Read(const void* bytes, std::size_t size) {
    if (!bytes) return std::nullopt;
    TemplateReader reader(static_cast<const unsigned char*>(bytes), size);
    DLGTEMPLATE head{};
    if (!reader.Read(&head)) return std::nullopt;
    // An extended template (DLGTEMPLATEEX) starts with 1, 0xFFFF: the
    // device's programs use the plain form only.
    if ((head.style & 0xFFFFu) == 1 && (head.style >> 16) == 0xFFFF) return std::nullopt;
    DialogTemplate result;
    result.style = head.style;
    result.exStyle = head.dwExtendedStyle;
    result.units = UnitsRect(head.x, head.y, head.cx, head.cy);
    TemplateName title;
    if (!reader.ReadName(&result.menu) || !reader.ReadName(&result.windowClass) || !reader.ReadName(&title))
        return std::nullopt;
    // Only a text is kept: a title given as an ordinal leaves this empty.
    result.title = title.text;
    if ((head.style & DS_SETFONT) && !reader.AtEnd()) {
        WORD points = 0;
        if (!reader.Read(&points) || !reader.ReadText(&result.faceName)) return std::nullopt;
        result.pointSize = points;
    }
    for (WORD i = 0; i < head.cdit; ++i) {
        // The fields before end at any even offset, while an item's head starts on a DWORD
        // boundary.
        reader.AlignTo(sizeof(DWORD));
        DLGITEMTEMPLATE itemHead{};
        if (!reader.Read(&itemHead)) return std::nullopt;
        DialogItemTemplate item;
        item.style = itemHead.style;
        item.exStyle = itemHead.dwExtendedStyle;
        item.units = UnitsRect(itemHead.x, itemHead.y, itemHead.cx, itemHead.cy);
        item.id = itemHead.id;
        WORD extra = 0;
        if (!reader.ReadName(&item.windowClass) || !reader.ReadName(&item.text) || !reader.Read(&extra))
            return std::nullopt;
        // An item has to name its class; one that does not fails the whole template.
        if (item.windowClass.Empty()) return std::nullopt;
        if (extra > 0 && !reader.ReadBytes(extra, &item.creationData)) return std::nullopt;
        result.items.push_back(std::move(item));
    }
    return result;
}

const char16_t* PredefinedControlClass(WORD ordinal) {
    switch (ordinal) {
        case 0x0080: return u"BUTTON";
        case 0x0081: return u"EDIT";
        case 0x0082: return u"STATIC";
        case 0x0083: return u"LISTBOX";
        case 0x0084: return u"SCROLLBAR";
        case 0x0085: return u"COMBOBOX";
        default: return nullptr;
    }
}

}  // namespace pal
