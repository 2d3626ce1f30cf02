// The program's resource ids (utilities/ResourceIds.h, generated from the
// names in resources/lang/en-US.txt and resources/manifest.txt): every name
// is a text of the built US English module or a resource embedded in the
// program, and the program's code asks for its texts, icons and bitmaps by
// name, never by a bare number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "utilities/ResourceIds.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using ResourceIds = pal::testing::DeviceTest;

TEST_F(ResourceIds, EveryNameIsInTheBuiltResources) {
    const std::string module = ReadFile(pal::testing::LanguageModulePath());
    ASSERT_FALSE(module.empty()) << "the build makes the US English module";
    device_.WriteHostFile("Program Files/Palvero/Palvero.exe.0409.mui", module);
    HMODULE texts = LoadLibraryW(u"Palvero.exe.0409.mui");
    ASSERT_NE(texts, nullptr) << GetLastError();
    HMODULE program = GetModuleHandleW(nullptr);

    int counts[static_cast<int>(ResourceKind::accelerator) + 1] = {};
    for (const ResourceIdEntry& entry : kResourceIds) {
        const LPCWSTR name = MAKEINTRESOURCEW(entry.id);
        switch (entry.kind) {
            case ResourceKind::text:
                // The language's text, else the program's own.
                EXPECT_TRUE(LoadStringW(texts, entry.id, nullptr, 0) > 0 ||
                            LoadStringW(program, entry.id, nullptr, 0) > 0)
                    << entry.name << " (" << entry.id << ") is no text of the US English module or the program";
                break;
            case ResourceKind::icon: {
                HICON icon = static_cast<HICON>(LoadImageW(program, name, IMAGE_ICON, 16, 16, 0));
                EXPECT_NE(icon, nullptr) << entry.name << " (" << entry.id << ") is no icon of the program";
                if (icon) DestroyIcon(icon);
                break;
            }
            case ResourceKind::bitmap: {
                HBITMAP bitmap = LoadBitmapW(program, name);
                EXPECT_NE(bitmap, nullptr) << entry.name << " (" << entry.id << ") is no bitmap of the program";
                if (bitmap) DeleteObject(bitmap);
                break;
            }
            case ResourceKind::dialog: EXPECT_NE(FindResourceW(program, name, RT_DIALOG), nullptr) << entry.name; break;
            case ResourceKind::menu: EXPECT_NE(FindResourceW(program, name, RT_MENU), nullptr) << entry.name; break;
            case ResourceKind::data: EXPECT_NE(FindResourceW(program, name, RT_RCDATA), nullptr) << entry.name; break;
            case ResourceKind::accelerator:
                EXPECT_NE(FindResourceW(program, name, RT_ACCELERATOR), nullptr) << entry.name;
                break;
        }
        ++counts[static_cast<int>(entry.kind)];
    }
    // The header holds every kind the program has: texts, icons and bitmaps.
    EXPECT_GT(counts[static_cast<int>(ResourceKind::text)], 300);
    EXPECT_GT(counts[static_cast<int>(ResourceKind::icon)], 50);
    EXPECT_GT(counts[static_cast<int>(ResourceKind::bitmap)], 15);
    FreeLibrary(texts);
}

// The scan of the program's code for a text, icon or bitmap asked for by a
// bare number. It knows the functions that take a resource id and which of
// their arguments it is, the fields that hold one, and the tables whose rows
// name texts.

// Comments, string and character literals blanked out (line breaks kept), so
// that only code is left and offsets still give the line.
std::string CodeOnly(const std::string& source) {
    std::string code = source;
    enum { kCode, kLineComment, kBlockComment, kString, kCharacter } state = kCode;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        switch (state) {
            case kCode:
                if (c == '/' && next == '/') state = kLineComment;
                if (c == '/' && next == '*') state = kBlockComment;
                if (c == '"') state = kString;
                if (c == '\'') state = kCharacter;
                if (state != kCode) code[i] = ' ';
                continue;
            case kLineComment:
                if (c == '\n') state = kCode;
                break;
            case kBlockComment:
                if (c == '*' && next == '/') {
                    code[i] = code[i + 1] = ' ';
                    ++i;
                    state = kCode;
                    continue;
                }
                break;
            case kString:
            case kCharacter:
                if (c == '\\') {
                    code[i] = ' ';
                    if (i + 1 < code.size() && code[i + 1] != '\n') code[++i] = ' ';
                    continue;
                }
                if (c == (state == kString ? '"' : '\'')) state = kCode;
                break;
        }
        if (code[i] != '\n') code[i] = ' ';
    }
    return code;
}

// One comma-separated part of a bracketed list, and where it starts.
struct Part {
    size_t at;
    std::string text;
};

// The parts of the bracketed list whose opening bracket is at `open`,
// nested brackets kept whole.
std::vector<Part> PartsAt(const std::string& code, size_t open) {
    std::vector<Part> parts = {{open + 1, ""}};
    int depth = 0;
    for (size_t i = open + 1; i < code.size(); ++i) {
        const char c = code[i];
        if ((c == ')' || c == '}' || c == ']') && depth == 0) break;
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if (c == ',' && depth == 0)
            parts.push_back({i + 1, ""});
        else
            parts.back().text += c;
    }
    if (parts.size() == 1 && parts[0].text.find_first_not_of(" \t\n") == std::string::npos) parts.clear();
    return parts;
}

// A number literal standing for an id: the whole expression, or a branch of
// a conditional. 0 is "none" wherever an id is taken.
bool IsBareNumber(const std::string& expression) {
    static const std::regex kBare(R"(^\s*[1-9][0-9]*[uU]?\s*$|\?\s*[1-9][0-9]*[uU]?\s*:|:\s*[1-9][0-9]*[uU]?\s*$)");
    return std::regex_search(expression, kBare);
}

// "FILE:LINE: the source line" for every text, icon or bitmap id that
// `source` gives as a bare number.
std::vector<std::string> FindBareResourceNumbers(const std::string& source, const std::string& fileName) {
    const std::string code = CodeOnly(source);
    std::vector<size_t> found;  // offsets of the numbers
    const auto startOf = [&](const Part& part) { return code.find_first_not_of(" \t\n", part.at); };

    // Functions taking a text, icon or bitmap id, and which arguments are ids.
    struct IdFunction {
        const char* name;
        std::vector<size_t> ids;
    };
    static const IdFunction kFunctions[] = {
        {"ViewText", {0}},         {"PimText", {0}},          {"LoadResString", {0}},
        {"GetResString", {0}},     {"OptionString", {0}},     {"L", {0}},
        {"String", {0}},           {"GetString", {0}},        {"Text", {1}},
        {"LoadModuleString", {1}}, {"GetModuleText", {1}},    {"LoadString", {1}},
        {"LoadStringW", {1}},      {"MessageBoxRes", {1, 2}}, {"MessageBoxTwoTexts", {1, 2, 3}},
        {"AppendText", {3}},       {"MAKEINTRESOURCE", {0}},  {"MAKEINTRESOURCEW", {0}},
        {"LoadIcon", {1}},         {"LoadIconW", {1}},        {"LoadBitmap", {1}},
        {"LoadBitmapW", {1}},      {"LoadImage", {1}},        {"LoadImageW", {1}},
        {"FindResource", {1}},     {"FindResourceW", {1}},    {"Init", {4}},  // every option's label
        {"InitRange", {4}},
    };
    static const std::regex kCall(R"(\b([A-Za-z_]\w*)\s*\()");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kCall); it != std::sregex_iterator(); ++it) {
        for (const IdFunction& function : kFunctions) {
            if ((*it)[1] != function.name) continue;
            const std::vector<Part> arguments = PartsAt(code, static_cast<size_t>(it->position(0) + it->length(0) - 1));
            for (size_t index : function.ids)
                if (index < arguments.size() && IsBareNumber(arguments[index].text))
                    found.push_back(startOf(arguments[index]));
        }
    }

    // Fields and variables that hold an id.
    static const std::regex kField(
        R"(\b(\w*(TextId|textId|StringId|stringId|CaptionId|captionId|IconId|iconId|BitmapId|bitmapId|ResourceId|resourceId)|iconGroup)\s*=\s*[1-9][0-9]*\b)");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kField); it != std::sregex_iterator(); ++it)
        found.push_back(static_cast<size_t>(it->position(0)));

    // Tables whose rows name texts, and the fields of a row that are ids.
    struct IdTable {
        const char* rowType;
        std::vector<size_t> ids;
    };
    static const IdTable kTables[] = {
        {"COptionChoice", {1}}, {"COptionTextChoice", {0}}, {"CAppViewChoice", {1}}, {"CViewIdRow", {2, 3}}};
    static const std::regex kTable = [] {
        std::string types;
        for (const IdTable& table : kTables) types += (types.empty() ? "" : "|") + std::string(table.rowType);
        return std::regex("\\b(" + types + ")\\b[^;{}()]*=\\s*\\{");
    }();
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kTable); it != std::sregex_iterator(); ++it) {
        for (const IdTable& table : kTables) {
            if ((*it)[1] != table.rowType) continue;
            for (const Part& row : PartsAt(code, static_cast<size_t>(it->position(0) + it->length(0) - 1))) {
                const size_t rowOpen = code.find_first_not_of(" \t\n", row.at);
                if (rowOpen == std::string::npos || code[rowOpen] != '{') continue;
                const std::vector<Part> fields = PartsAt(code, rowOpen);
                for (size_t index : table.ids)
                    if (index < fields.size() && IsBareNumber(fields[index].text))
                        found.push_back(startOf(fields[index]));
            }
        }
    }

    std::vector<std::string> report;
    for (size_t offset : found) {
        const size_t begin = source.rfind('\n', offset) == std::string::npos ? 0 : source.rfind('\n', offset) + 1;
        const size_t end = std::min(source.find('\n', offset), source.size());
        const std::string line = source.substr(begin, end - begin);
        const auto number = std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(begin), '\n') + 1;
        report.push_back(fileName + ":" + std::to_string(number) + ": " +
                         line.substr(std::min(line.find_first_not_of(" \t"), line.size())));
    }
    return report;
}

TEST(ResourceIdUse, TheProgramAsksForItsResourcesByName) {
    // The scan finds each way a bare number could come back, and passes
    // names, other numbers and what is not code.
    struct Case {
        const char* code;
        bool found;
    };
    const Case cases[] = {
        {"AppendMenu(menu, MF_STRING, CMD_NEW_TASK, ViewText(481));", true},
        {"ViewText(subMenuAlt ? 538 : IDS_MENU_FILTER)", true},
        {"ViewText(subMenuAlt ? IDS_MENU_FILTER_ON : 485)", true},
        {"_snwprintf(out, size, u\"%s\", Text(option, 723));", true},
        {"GetApp().MessageBoxRes(owner, 5008, 0, MB_YESNO);", true},
        {"GetApp().MessageBoxRes(owner, IDS_DELETE_TASK, 1002, MB_YESNO);", true},
        {"LoadImage(module, MAKEINTRESOURCE(211), IMAGE_ICON, 16, 16, 0)", true},
        {"LoadIconW(instance, MAKEINTRESOURCEW(100u))", true},
        {"LoadStringW(module, 391, reinterpret_cast<LPWSTR>(&text), 0)", true},
        {"week.textBold.Init(s, TRUE, id, u\"Week.TextBold\", L(1602), 0, TRUE);", true},
        {"rmd.appt.Init(s, TRUE, id, u\"Rmd.Appt\", 668, 15, L(IDS_NONE), TRUE, L(IDS_OPT_APPOINTMENT_REMINDER));",
         true},
        {"    nameTextId = 1300;", true},
        {"    iconGroup =\n        211;", true},
        {"struct Prompt {\n    UINT captionId = 811;\n};", true},
        {"constexpr COptionChoice kUpdates[] = {{0, IDS_OFF, nullptr}, {1, 2000, nullptr}};", true},
        {"std::vector<CAppViewChoice> views = {{2, 1303, CeString()}};", true},
        {"constexpr CViewIdRow kViewIds[] = {\n    {VIEW_AGENDA, u\"agenda\", 1320, IDS_VIEW_AGENDA},\n};", true},
        {"AppendMenu(menu, MF_STRING, CMD_NEW_TASK, ViewText(IDS_MENU_NEW_TASK));", false},
        {"LoadImage(module, MAKEINTRESOURCE(iconGroup), IMAGE_ICON, 16, 16, 0)", false},
        {"PimText(IDS_RECUR_FIRST + static_cast<UINT>(instance) - 1)", false},
        {"GetApp().MessageBoxRes(owner, IDS_DELETE_TASK, 0, MB_YESNO);", false},
        {"// ViewText(2408) in a comment\n/* LoadIcon(nullptr, MAKEINTRESOURCE(100)) */", false},
        {"const WCHAR* text = u\"ViewText(2408)\"; char c = '(';", false},
        {"swprintf(text, 256, u\"%s: %s\", ViewText(IDS_MENU_PRIORITY), ViewText(level.textId));", false},
        {"app.splashDelay.InitRange(s, TRUE, id, u\"App.SplashDelay\", nullptr, 0, 5000, 1500, TRUE);", false},
        {"constexpr COptionChoice kResolutions[] = {{5, IDS_TIME_SLOT_5_MINUTES, nullptr}, {0, 0, nullptr}};", false},
        {"SetTimer(window, 500, 1000, nullptr); SendMessage(bar, WM_HOTKEY, 113, 0);", false},
        {"UINT textId = IDS_OPEN_OCCURRENCE_OR_SERIES; int count = 1300;", false},
    };
    for (const Case& c : cases) EXPECT_EQ(!FindBareResourceNumbers(c.code, "case.cpp").empty(), c.found) << c.code;

    const std::filesystem::path src = pal::testing::SourceDir() / "src";
    ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
    std::vector<std::string> found;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        ++files;
        const std::string relative = std::filesystem::relative(entry.path(), pal::testing::SourceDir()).string();
        for (std::string& finding : FindBareResourceNumbers(ReadFile(entry.path()), relative))
            found.push_back(std::move(finding));
    }
    EXPECT_GT(files, 100);
    std::string report;
    for (const std::string& finding : found) report += "\n  " + finding;
    EXPECT_TRUE(found.empty()) << "texts, icons or bitmaps asked for by number; use their IDS_, IDI_ and IDB_ names "
                                  "(resources/lang/en-US.txt, resources/manifest.txt):"
                               << report;
}

}  // namespace
