#include "CrashSoak.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <utility>

namespace programtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using json = nlohmann::json;
using pal::testing::ChildProcess;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

// Wednesday 4 March 2026, 08:00; the editor's new appointment goes on
// Tuesday 10 March (a day number), at 10:00 for an hour.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};
constexpr const char* kEditorDay = "46091";
constexpr const char* kEditorStart = "2026-03-10T10:00";
constexpr const char* kEditorEnd = "2026-03-10T11:00";

constexpr int kImportAppointments = 60;
constexpr int kImportTasks = 20;
// A fresh device now and then keeps the store, and so its export, small.
constexpr int kKillsPerDevice = 60;
// A run that goes this wrong says all it has to say.
constexpr std::size_t kEnoughFailures = 20;

std::string Hex6(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "00%06x", static_cast<unsigned>(value) & 0xFFFFFFu);
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file in one step, as a person's own copy would arrive: the
// soak looks at the program's writes, never at its own.
void PutFile(const fs::path& path, const std::string& bytes) {
    const fs::path temporary = path.string() + ".soak";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    fs::rename(temporary, path);
}

// The Key=Value file form: UTF-16LE with its byte-order mark, CR LF lines.
std::string KeyValueBytes(const Pairs& pairs) {
    std::string bytes = "\xFF\xFE";
    for (const auto& [key, value] : pairs)
        for (char c : key + "=" + value + "\r\n") bytes.append({c, '\0'});
    return bytes;
}

// What is wrong with a Key=Value file that should hold `expected`; empty
// when it is whole. A file cut short or mixed from two saves fails here: it
// ends without its line break, misses a later pair or has a line without '='.
std::string CheckKeyValueFile(const fs::path& path, const Pairs& expected) {
    const std::string name = path.filename().string();
    if (!fs::exists(path)) return name + ": missing";
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 4) return name + ": " + std::to_string(bytes.size()) + " bytes";
    if (bytes[0] != '\xFF' || bytes[1] != '\xFE') return name + ": no byte-order mark";
    if (bytes.size() % 2 != 0) return name + ": an odd number of bytes";
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return name + ": ends inside a line";
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return name + ": a line without '=': \"" + line + "\"";
        pairs[line.substr(0, equals)] = line.substr(equals + 1);
    }
    for (const auto& [key, value] : expected) {
        const auto found = pairs.find(key);
        if (found == pairs.end()) return name + ": no " + key;
        if (Lower(found->second) != Lower(value))
            return name + ": " + key + "=" + found->second + " where " + value + " was saved";
    }
    return {};
}

// SQLite's own check of a database; empty when it says ok.
std::string IntegrityOf(const fs::path& path) {
    const std::string name = path.filename().string();
    if (!fs::exists(path)) return name + ": missing";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return name + ": cannot be opened: " + error;
    }
    sqlite3_busy_timeout(db, 5000);
    std::string result;
    auto collect = [](void* out, int columns, char** values, char**) {
        auto* text = static_cast<std::string*>(out);
        for (int i = 0; i < columns; ++i) {
            if (!text->empty()) *text += "; ";
            *text += values[i] ? values[i] : "NULL";
        }
        return 0;
    };
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA integrity_check", collect, &result, &error) != SQLITE_OK) {
        result = error ? error : "the check failed";
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return result == "ok" ? std::string() : name + ": " + result;
}

json Exported(const fs::path& root, std::string& problem) {
    const ToolRun run = Tool(root, {"export"});
    const json document = json::parse(run.out, nullptr, false);
    if (run.status != 0 || document.is_discarded()) {
        problem = "export failed (status " + std::to_string(run.status) + "): " + run.out.substr(0, 200);
        return json::object();
    }
    return document;
}

std::vector<std::string> Subjects(const json& document, const char* kind) {
    std::vector<std::string> subjects;
    if (!document.contains(kind)) return subjects;
    for (const json& item : document[kind]) subjects.push_back(item.value("Subject", ""));
    return subjects;
}

std::function<bool(const Window&)> DialogTitled(const std::string& title) {
    return [title](const Window& w) { return w.className == "DlgBar.2" && w.visible && w.text == title; };
}

std::string SpanText(const SaveKindCounts& counts) {
    char text[120];
    if (counts.afterSeenMs > 0)
        std::snprintf(text, sizeof text, "kills within %.1f ms, or %.1f ms once the save shows", counts.wholeMs,
                      counts.afterSeenMs);
    else
        std::snprintf(text, sizeof text, "kills within %.1f ms", counts.wholeMs);
    return text;
}

}  // namespace

const char* KindWord(SaveKind kind) {
    switch (kind) {
        case SaveKind::Exit: return "exit";
        case SaveKind::Import: return "import";
        case SaveKind::Editor: return "editor";
    }
    return "?";
}

const char* SaveKindName(SaveKind kind) {
    switch (kind) {
        case SaveKind::Exit: return "exit (options, colours, categories)";
        case SaveKind::Import: return "import (one store transaction)";
        case SaveKind::Editor: return "editor Done (appointment)";
    }
    return "?";
}

std::string SoakReport::Summary(std::uint64_t seed) const {
    std::ostringstream out;
    out << "crash soak, seed " << seed << " (PALVERO_SOAK_SEED=" << seed << " plays it again)\n";
    SaveKindCounts all;
    const auto line = [&out](const char* name, const SaveKindCounts& c, const std::string& span) {
        char text[240];
        std::snprintf(text, sizeof text, "  %-38s rounds %5d  kills %5d  mid-save %5d  checks passed %5d%s\n", name,
                      c.rounds, c.kills, c.midSave, c.checksPassed, span.c_str());
        out << text;
    };
    for (int i = 0; i < kSaveKindCount; ++i) {
        const SaveKindCounts& c = counts[static_cast<std::size_t>(i)];
        line(SaveKindName(static_cast<SaveKind>(i)), c, "  (" + SpanText(c) + ")");
        all.rounds += c.rounds;
        all.kills += c.kills;
        all.midSave += c.midSave;
        all.checksPassed += c.checksPassed;
    }
    line("all", all, "");
    for (const std::string& failure : failures) out << "  FAILED: " << failure << "\n";
    return out.str();
}

CrashSoak::CrashSoak(std::uint64_t seed, std::string kinds) : random(seed), kinds(std::move(kinds)) {}

void CrashSoak::NewDevice() {
    device.reset();
    device = std::make_unique<ProgramDevice>();
    work = device->Root().parent_path();
    settingsGeneration = importGeneration = editorGeneration = 0;
    importsTried.clear();
    importsConfirmed.clear();
    editorsTried.clear();
    editorsConfirmed.clear();
    killsOnDevice = 0;
    // The categories whose colours the category information file keeps.
    device->Import(R"({"categories": ["Work", "Home"]})");
}

CrashSoak::Outcome CrashSoak::KillWithin(ChildProcess& process, SaveKind kind, const std::function<int()>& watch) {
    using Clock = std::chrono::steady_clock;
    const auto since = [start = Clock::now()] {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    };
    const auto draw = [this](std::chrono::microseconds longest) {
        std::uniform_int_distribution<std::int64_t> pick(0, std::max<std::int64_t>(longest.count(), 0));
        return std::chrono::microseconds(pick(random));
    };
    // While calibrating the save runs to its end.
    const KillSpan span = calibrating ? KillSpan{std::chrono::seconds(60), 0us} : spans[static_cast<std::size_t>(kind)];
    // Half the kills that can watch the save wait for it to show, then come
    // within the time it took from there to its last write: a save of a few
    // milliseconds in a longer exit whose length varies from run to run.
    const bool followSave = watch && !calibrating && span.afterSeen > 0us && draw(1us).count() == 1;
    std::chrono::microseconds delay = followSave ? span.whole * 4 : draw(span.whole);
    Outcome outcome;
    std::optional<int> status;
    // Looks often, so that a process that ends by itself is seen as done.
    while (since() < delay) {
        if (watch && !outcome.sawDone) {
            const int progress = watch();
            if (progress >= 1 && !outcome.sawSave) {
                outcome.sawSave = since();
                if (followSave) delay = *outcome.sawSave + draw(span.afterSeen * 5 / 4);
            }
            if (progress >= 2) outcome.sawDone = since();
        }
        status = process.Wait(0ms);
        if (status) {
            outcome.ended = since();
            break;
        }
        std::this_thread::sleep_for(std::min<std::chrono::microseconds>(100us, std::max(0us, delay - since())));
    }
    if (!status) {
        process.Signal(SIGKILL);
        status = process.Wait(30s);
    }
    if (!status) return outcome;
    outcome.killed = WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
    outcome.confirmed = WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    return outcome;
}

void CrashSoak::Learn(SaveKind kind, const Outcome& outcome) {
    if (!calibrating || !outcome.confirmed || !outcome.ended) return;
    KillSpan& span = spans[static_cast<std::size_t>(kind)];
    // A little past the end, so that some kills come after it.
    span.whole = std::max(*outcome.ended * 5 / 4, 2000us);
    if (outcome.sawSave && outcome.sawDone) span.afterSeen = std::max(*outcome.sawDone - *outcome.sawSave, 1000us);
}

// One save of each kind let run to its end: how long it takes here sets the
// window the kills are drawn from, a little longer than the save.
void CrashSoak::Calibrate(SoakReport& report) {
    SoakReport ignored;
    calibrating = true;
    KillDuringExitSave(ignored);
    KillDuringImport(ignored);
    KillDuringEditorSave(ignored);
    calibrating = false;
    for (const std::string& failure : ignored.failures) report.failures.push_back("unkilled " + failure);
    // A fresh device for the counted kills.
    NewDevice();
}

namespace {

// The setting files as the soak puts them before a start, with values of
// generation `g`.
Pairs OptionPairs(int g) {
    return {
        {"App.SplashDelay", "0"}, {"Rmd.ApptOn", "0"}, {"Tasks.GroupExp", std::to_string(g)}, {"Search.Items", "3"}};
}
Pairs ColourPairs(int g) { return {{"Appt", Hex6(g)}, {"Task.Overdue", Hex6(g + 1)}}; }
Pairs CategoryPairs(int g) {
    return {{"_NoCategories_", "ffffffff"}, {"_Event_", "ffffffff"}, {"Work", Hex6(g)}, {"Home", Hex6(g + 2)}};
}

constexpr const char* kSettingFiles[] = {"palvero.dat", "palverocolors.dat", "categoryinfo.dat"};

// The file that the program's reader takes: the file itself, else what a
// save cut short between its two renames left beside it.
fs::path FileTheReaderTakes(const fs::path& folder, const std::string& name) {
    const fs::path file = folder / name;
    if (fs::exists(file)) return file;
    // The category information file's reader takes the new file first.
    if (name == "categoryinfo.dat" && fs::exists(folder / (name + ".new"))) return folder / (name + ".new");
    return folder / (name + ".old");
}

// The identity, size and time of a file; empty when it is not there.
std::string Stamp(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// What a save of the setting files changes: each file, and the temporary and
// kept-aside files beside them.
struct SettingFilesState {
    std::vector<std::string> files;
    std::set<std::string> beside;

    static SettingFilesState Of(const fs::path& folder) {
        SettingFilesState state;
        for (const char* file : kSettingFiles) {
            state.files.push_back(Stamp(folder / file));
            for (const char* suffix : {".new", ".old", ".bak"}) {
                const std::string name = std::string(file) + suffix;
                if (std::string stamp = Stamp(folder / name); !stamp.empty()) state.beside.insert(name + " " + stamp);
            }
        }
        return state;
    }
    // How many of the files differ from `before`.
    int Rewritten(const SettingFilesState& before) const {
        int count = 0;
        for (std::size_t i = 0; i < files.size(); ++i) count += files[i] != before.files[i] ? 1 : 0;
        return count;
    }
};

}  // namespace

void CrashSoak::KillDuringExitSave(SoakReport& report) {
    auto& counts = report.counts[static_cast<std::size_t>(SaveKind::Exit)];
    const fs::path folder = device->ProgramFolder();
    // Half the rounds start from the soak's own copies with new values; the
    // others from whatever the last round left, kill or no kill, so that a
    // save cut short meets the next start and the next save.
    std::uniform_int_distribution<int> coin(0, 1);
    if (settingsGeneration == 0 || coin(random) == 1) {
        const int generation = ++settingsGeneration;
        PutFile(folder / "palvero.dat", KeyValueBytes(OptionPairs(generation)));
        PutFile(folder / "palverocolors.dat", KeyValueBytes(ColourPairs(generation)));
        PutFile(folder / "categoryinfo.dat", KeyValueBytes(CategoryPairs(generation)));
    }
    const std::string name = "exit " + std::to_string(counts.rounds + 1);
    // A kill between a save's two renames is a moment of microseconds: some
    // rounds start from the files as it leaves them, each file moved aside
    // as the old one and a whole new one beside it.
    if (coin(random) == 1) {
        for (const char* file : kSettingFiles) {
            const fs::path path = folder / file;
            if (!fs::exists(path)) continue;
            fs::remove(folder / (std::string(file) + ".old"));
            fs::remove(folder / (std::string(file) + ".new"));
            fs::copy_file(path, folder / (std::string(file) + ".new"));
            fs::rename(path, folder / (std::string(file) + ".old"));
        }
    }

    Program program(device->Root(), {});
    if (!WaitForMainWindow(device->Root(), "Palvero", 60s)) {
        report.failures.push_back(name + ": the program did not start");
        return;
    }
    const SettingFilesState before = SettingFilesState::Of(folder);
    program.Process().Signal(SIGTERM);
    const Outcome outcome = KillWithin(program.Process(), SaveKind::Exit, [&] {
        const SettingFilesState now = SettingFilesState::Of(folder);
        const int rewritten = now.Rewritten(before);
        if (rewritten == std::ssize(kSettingFiles)) return 2;
        return rewritten > 0 || now.beside != before.beside ? 1 : 0;
    });
    Learn(SaveKind::Exit, outcome);
    ++counts.rounds;
    if (outcome.killed) ++counts.kills;
    const SettingFilesState after = SettingFilesState::Of(folder);
    const int rewritten = after.Rewritten(before);
    // Caught with some of its files written and not all, or with files
    // beside them that were not there before.
    const bool begun = rewritten > 0 || after.beside != before.beside;
    const bool finished =
        rewritten == std::ssize(kSettingFiles) &&
        std::includes(before.beside.begin(), before.beside.end(), after.beside.begin(), after.beside.end());
    if (outcome.killed && begun && !finished) ++counts.midSave;
    std::string problem = CheckStores();
    if (problem.empty()) problem = CheckSettingFiles();
    if (problem.empty() && outcome.confirmed && rewritten != std::ssize(kSettingFiles))
        problem = "the exit was reported, but only " + std::to_string(rewritten) + " setting files were written";
    if (problem.empty()) {
        ++counts.checksPassed;
    } else {
        report.failures.push_back(name + " (values " + std::to_string(settingsGeneration) + ")" +
                                  (outcome.killed ? " (killed)" : "") + ": " + problem);
    }
}

std::string CrashSoak::CheckSettingFiles() const {
    const fs::path folder = device->ProgramFolder();
    const int g = settingsGeneration;
    if (g == 0) return {};
    std::string problem = CheckKeyValueFile(FileTheReaderTakes(folder, "palvero.dat"), OptionPairs(g));
    if (problem.empty()) problem = CheckKeyValueFile(FileTheReaderTakes(folder, "palverocolors.dat"), ColourPairs(g));
    if (problem.empty()) problem = CheckKeyValueFile(FileTheReaderTakes(folder, "categoryinfo.dat"), CategoryPairs(g));
    return problem;
}

void CrashSoak::KillDuringImport(SoakReport& report) {
    auto& counts = report.counts[static_cast<std::size_t>(SaveKind::Import)];
    const int generation = ++importGeneration;
    json document;
    document["appointments"] = json::array();
    document["tasks"] = json::array();
    for (int i = 0; i < kImportAppointments; ++i) {
        char start[32], end[32];
        std::snprintf(start, sizeof start, "2026-03-%02dT%02d:00", 1 + i % 28, 8 + i % 10);
        std::snprintf(end, sizeof end, "2026-03-%02dT%02d:30", 1 + i % 28, 8 + i % 10);
        document["appointments"].push_back(
            {{"Subject", "Soak import " + std::to_string(generation) + " #" + std::to_string(i)},
             {"Start", start},
             {"End", end},
             {"Location", "Room " + std::to_string(i)}});
    }
    for (int i = 0; i < kImportTasks; ++i) {
        document["tasks"].push_back(
            {{"Subject", "Soak import " + std::to_string(generation) + " task #" + std::to_string(i)},
             {"DueDate", "2026-03-2" + std::to_string(i % 10)}});
    }
    const fs::path file = work / ("soak-import-" + std::to_string(generation) + ".json");
    std::ofstream(file, std::ios::binary) << document.dump();

    importsTried.insert(generation);
    ChildProcess tool(BinDir() / "palvero-device", {"--device", device->Root().string(), "import", file.string()});
    const Outcome outcome = KillWithin(tool, SaveKind::Import);
    Learn(SaveKind::Import, outcome);
    if (outcome.confirmed) importsConfirmed.insert(generation);
    fs::remove(file);
    ++counts.rounds;
    if (outcome.killed) ++counts.kills;
    if (outcome.killed) ++counts.midSave;

    std::string problem = CheckStores();
    if (problem.empty()) problem = CheckImports();
    if (problem.empty()) {
        ++counts.checksPassed;
    } else {
        report.failures.push_back("import " + std::to_string(generation) + (outcome.killed ? " (killed)" : "") + ": " +
                                  problem);
    }
}

std::string CrashSoak::CheckImports() const {
    std::string problem;
    const json document = Exported(device->Root(), problem);
    if (!problem.empty()) return problem;
    std::map<int, std::pair<int, int>> found;  // appointments, tasks by import
    for (const std::string& subject : Subjects(document, "appointments")) {
        int generation = 0, index = 0;
        if (std::sscanf(subject.c_str(), "Soak import %d #%d", &generation, &index) == 2) ++found[generation].first;
    }
    for (const std::string& subject : Subjects(document, "tasks")) {
        int generation = 0, index = 0;
        if (std::sscanf(subject.c_str(), "Soak import %d task #%d", &generation, &index) == 2)
            ++found[generation].second;
    }
    for (int generation : importsTried) {
        const auto [appointments, tasks] = found[generation];
        const bool whole = appointments == kImportAppointments && tasks == kImportTasks;
        const bool none = appointments == 0 && tasks == 0;
        const std::string counts = std::to_string(appointments) + " of " + std::to_string(kImportAppointments) +
                                   " appointments, " + std::to_string(tasks) + " of " + std::to_string(kImportTasks) +
                                   " tasks";
        if (!whole && !none) return "import " + std::to_string(generation) + " is there in part: " + counts;
        if (importsConfirmed.count(generation) && !whole)
            return "import " + std::to_string(generation) + " was reported done but is gone: " + counts;
    }
    return {};
}

void CrashSoak::KillDuringEditorSave(SoakReport& report) {
    auto& counts = report.counts[static_cast<std::size_t>(SaveKind::Editor)];
    const int generation = ++editorGeneration;
    const std::string subject = "Soak editor " + std::to_string(generation);
    const fs::path root = device->Root();
    const std::string name = "editor " + std::to_string(generation);

    Program program(root, {"new", "appointment", kEditorDay}, kClock);
    if (!WaitFor(root, DialogTitled("New Appointment"), 60s)) {
        report.failures.push_back(name + ": the editor did not show");
        return;
    }
    // The subject row opens its own editor; the left soft key takes the text.
    bool typed = Tool(root, {"key", "action"}).status == 0 && WaitFor(root, DialogTitled("Subject"), 30s) &&
                 Tool(root, {"text", subject}).status == 0 && Tool(root, {"softkey", "left"}).status == 0 &&
                 NoWindow(root, DialogTitled("Subject"), 30s);
    if (!typed) {
        report.failures.push_back(name + ": the subject could not be typed");
        return;
    }
    editorsTried.insert(generation);
    // Done, and the kill counted from the moment it is asked for.
    ChildProcess done(BinDir() / "palvero-device", {"--device", root.string(), "softkey", "left"});
    const Outcome outcome = KillWithin(program.Process(), SaveKind::Editor);
    Learn(SaveKind::Editor, outcome);
    done.Wait(30s);
    if (outcome.confirmed) editorsConfirmed.insert(generation);
    ++counts.rounds;
    if (outcome.killed) ++counts.kills;
    if (outcome.killed) ++counts.midSave;

    std::string problem = CheckStores();
    if (problem.empty()) problem = CheckEditorSaves();
    if (problem.empty()) {
        ++counts.checksPassed;
    } else {
        report.failures.push_back(name + (outcome.killed ? " (killed)" : "") + ": " + problem);
    }
}

std::string CrashSoak::CheckEditorSaves() const {
    std::string problem;
    const json document = Exported(device->Root(), problem);
    if (!problem.empty()) return problem;
    std::map<int, int> found;
    // The subjects of the appointments that are not an import's, to tell
    // what became of a save that is missing.
    std::string others;
    if (document.contains("appointments")) {
        for (const json& item : document["appointments"]) {
            int generation = 0;
            const std::string subject = item.value("Subject", "");
            if (subject.rfind("Soak import ", 0) != 0) others += " \"" + subject + "\"";
            if (std::sscanf(subject.c_str(), "Soak editor %d", &generation) != 1) continue;
            ++found[generation];
            if (item.value("Start", "") != kEditorStart || item.value("End", "") != kEditorEnd)
                return "editor " + std::to_string(generation) + " saved " + item.dump();
        }
    }
    for (int generation : editorsTried) {
        const int count = found[generation];
        if (count > 1) return "editor " + std::to_string(generation) + " saved " + std::to_string(count) + " times";
        if (editorsConfirmed.count(generation) && count == 0)
            return "editor " + std::to_string(generation) +
                   " ended as saved, but its appointment is gone (editor subjects:" +
                   (others.empty() ? std::string(" none") : others) + ")";
    }
    return {};
}

std::string CrashSoak::CheckStores() const {
    std::string problem = IntegrityOf(device->Root() / "pim.vol");
    if (problem.empty() && fs::exists(device->Root() / "registry.db"))
        problem = IntegrityOf(device->Root() / "registry.db");
    return problem;
}

SoakReport CrashSoak::Run(int rounds) {
    SoakReport report;
    NewDevice();
    Calibrate(report);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        report.counts[i].wholeMs = static_cast<double>(spans[i].whole.count()) / 1000.0;
        report.counts[i].afterSeenMs = static_cast<double>(spans[i].afterSeen.count()) / 1000.0;
    }
    // The kinds in a shuffled round, so that every kind gets its share of a
    // short run too.
    std::vector<SaveKind> round;
    for (SaveKind kind : {SaveKind::Exit, SaveKind::Import, SaveKind::Editor})
        if (kinds.empty() || kinds.find(KindWord(kind)) != std::string::npos) round.push_back(kind);
    std::vector<SaveKind> order;
    for (int i = 0; i < rounds && report.failures.size() < kEnoughFailures; ++i) {
        if (order.empty()) {
            order = round;
            std::shuffle(order.begin(), order.end(), random);
        }
        const SaveKind kind = order.back();
        order.pop_back();
        if (killsOnDevice >= kKillsPerDevice) NewDevice();
        ++killsOnDevice;
        switch (kind) {
            case SaveKind::Exit: KillDuringExitSave(report); break;
            case SaveKind::Import: KillDuringImport(report); break;
            case SaveKind::Editor: KillDuringEditorSave(report); break;
        }
    }
    return report;
}

}  // namespace programtest
