// CHtmlPreviewDialog: the preview pages' shared part, on the viewer that
// shows them (CHtmlViewer). It holds the page style (colours, face, size,
// weights, background pictures), builds one page as a style sheet and a body
// text, which it hands to the viewer's control whole (ShowPage), and the
// text linker, which turns
// plain item text into page HTML: "&", "<" and ">" escaped, line ends as
// breaks, and web addresses, e-mail addresses and phone numbers as links
// whose targets are only http(s), mailto or tel.
//
// Item texts are appended whole, never cut at a fragment limit: a cut could
// fall inside a link's tag or an entity and swallow the rest of the page.
//
// Every operation works on its own text and its own list of linked spans, so
// the views' loader and painter threads may ask TextHasLinks while the UI
// thread builds a page: nothing is shared and nothing is locked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "html/HtmlViewer.h"
#include "platform/types.h"

// Whether phone numbers are linked: only a device that can place calls does.
enum class PhoneLinks { No, Yes };

class CHtmlPreviewDialog : public CHtmlViewer {
public:
    // A colour given as kDefaultColor takes the style's default.
    static constexpr COLORREF kDefaultColor = 0xFFFFFFFFu;
    static constexpr COLORREF kBlue = 0xFF0000u;  // 0x00BBGGRR
    static constexpr size_t kFaceChars = 128;
    static constexpr size_t kPathChars = 260;
    static constexpr size_t kStyleSheetChars = 1024;

    explicit CHtmlPreviewDialog(PhoneLinks phones);
    virtual ~CHtmlPreviewDialog();
    CHtmlPreviewDialog(const CHtmlPreviewDialog&) = delete;
    CHtmlPreviewDialog& operator=(const CHtmlPreviewDialog&) = delete;

    // `size` in points (below 1: 8); a null face is "Tahoma". Returns whether
    // the background picture exists.
    BOOL SetStyle(int size, const WCHAR* face, BOOL headerBold, BOOL textBold, BOOL subjectNormal,
                  const WCHAR* backgroundPath, BOOL tile, COLORREF background, COLORREF header, COLORREF text,
                  COLORREF link);
    // Keeps the path only when the file exists; a refused path leaves the
    // tile flag as it was.
    BOOL SetBackgroundImage(const WCHAR* path, BOOL tile);
    // Kept unchecked; an absent path empties it and gives FALSE.
    BOOL SetNotesBackground(const WCHAR* path);

    // The page built last: the sheet handed to the control apart, then the
    // document. Building a page needs no control; showing it does.
    const std::u16string& StyleSheet() const { return styleSheet; }
    const std::u16string& PageText() const { return page; }

    // The kinds of links found, as bits.
    static constexpr int kWebLinks = 1;
    static constexpr int kEmailLinks = 2;
    static constexpr int kPhoneLinks = 4;

    // Each line end, CR LF or LF, becomes "<br />"; a lone CR stays.
    static BOOL NewlinesToBreaks(std::u16string& text);

    // The recognisers run over escaped text. With `rewrite` TRUE each match is
    // wrapped in a link; with FALSE the text stays as it is and `found` is set
    // at the first match. FALSE only when a failure was caught.
    class LinkedSpans;
    static BOOL LinkUrls(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans);
    static BOOL LinkEmailAddresses(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans);
    static BOOL LinkPhoneNumbers(std::u16string& text, BOOL rewrite, bool* found, LinkedSpans& spans);

    // The whole conversion in place; `kinds` (optional) gets the link kinds
    // made. FALSE for an empty text.
    static BOOL TextToHtml(std::u16string& text, int* kinds, PhoneLinks phones);
    // Which kinds of links the text would get, without changing it.
    static BOOL TextHasLinks(const WCHAR* text, int* kinds, PhoneLinks phones);

    // "&", "<" and ">" as entities, for texts that do not go through the
    // linker; the attribute form also writes the double quote.
    static std::u16string EscapeHtml(std::u16string_view text);
    static std::u16string EscapeAttribute(std::u16string_view text);

protected:
    enum class BodyRule { WithBackground, Plain };

    void ClearPage();
    void BuildStyleSheet(BodyRule rule);
    void AppendPage(std::u16string_view fragment) { page.append(fragment); }
    // Hands the page built last to the control: Clear, the sheet, the page
    // as one fragment of its own length (never cut), Flush. FALSE without a
    // control.
    BOOL ShowPage();
    void AddPageHead();
    // "<tr valign="top"><td class="header">label:</td><td>text</td></tr>",
    // with the text already made page HTML.
    void AddLabelRow(const WCHAR* label, std::u16string_view html);
    // The item pages' common parts: the top table with the subject, the
    // location and time lines and up to five icons, the start of the label
    // table, and its end with the notes.
    void AddItemTop(const WCHAR* subject, const WCHAR* location, const WCHAR* time, const WCHAR* const* icons,
                    int iconCount);
    void AddLabelTableEnd(const WCHAR* notes);
    // The recurrence row: its text with line ends as breaks.
    void AddRecurrenceRow(const WCHAR* label, const WCHAR* recurrence);
    // Item text through the linker; empty when it is absent.
    std::u16string LinkedText(const WCHAR* text) const;
    static bool Present(const WCHAR* text) { return text && *text; }
    static std::u16string Color(COLORREF color);

    PhoneLinks phones;
    COLORREF backgroundColor;
    COLORREF headerColor;
    COLORREF textColor;
    COLORREF linkColor;
    std::u16string backgroundPath;  // empty: none; only a file that exists
    BOOL tile = FALSE;              // the background repeats instead of stretching
    std::u16string face;
    BOOL subjectNormal = FALSE;
    BOOL headerBold = FALSE;
    BOOL textBold = FALSE;
    int pointSize = 8;
    std::u16string notesBackgroundPath;  // empty: none; not checked

private:
    std::u16string styleSheet;
    std::u16string page;
};

// The characters of one run's text that already belong to a web or e-mail
// link, markup included, as inclusive position pairs. A phone number inside
// one of them is not linked again.
class CHtmlPreviewDialog::LinkedSpans {
public:
    struct Span {
        size_t first;
        size_t last;  // inclusive
    };

    void Add(size_t first, size_t last) { spans.push_back({first, last}); }
    // After `growth` characters were inserted for the token at `tokenFirst`,
    // the spans at or after it move with the text.
    void Shift(size_t tokenFirst, size_t growth);
    bool Covers(size_t first, size_t last) const;
    size_t Count() const { return spans.size(); }

private:
    std::vector<Span> spans;
};
