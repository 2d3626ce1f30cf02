// A soak of the saves that keep a person's data, under SIGKILL: again and
// again a save is started on a temporary device and the process doing it is
// killed after a random delay; then every file and store the save touches
// must still read whole, and every save that was reported done must be there.
//
// The kinds of save:
//   exit    the program's exit, which writes the option file, the colour
//           file and the category information file;
//   import  `palvero-device import` of a file of many items, one store
//           transaction;
//   editor  the appointment editor's Done in `palvero new appointment`.
//
// The delays are drawn from a seeded generator; the seed is printed, so a
// failing run can be played again (PALVERO_SOAK_SEED).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ProgramDriver.h"

namespace programtest {

enum class SaveKind { Exit, Import, Editor };
constexpr int kSaveKindCount = 3;
const char* SaveKindName(SaveKind kind);
// "exit", "import" or "editor".
const char* KindWord(SaveKind kind);

struct SaveKindCounts {
    // Saves started, each with a kill drawn for it; the kills that found
    // the process still running (the others came after it had ended).
    int rounds = 0;
    int kills = 0;
    // Kills that landed inside the save: for the exit, with some of its
    // files written and not all, or its temporary files changed; for the
    // import and the editor, with the process still at work after the save
    // was asked for (its one transaction opens and commits within that).
    int midSave = 0;
    int checksPassed = 0;
    // How late the kills came, in milliseconds after the save was asked
    // for, or after it showed at work.
    double wholeMs = 0, afterSeenMs = 0;
};

struct SoakReport {
    std::array<SaveKindCounts, kSaveKindCount> counts{};
    std::vector<std::string> failures;
    // One line per kind of save, and the seed.
    std::string Summary(std::uint64_t seed) const;
};

class CrashSoak {
public:
    // `kinds`: the words of the kinds of save to run (all when empty).
    explicit CrashSoak(std::uint64_t seed, std::string kinds = "");
    // `rounds` saves, each with a kill drawn for it.
    SoakReport Run(int rounds);

private:
    struct Outcome {
        bool killed = false;     // still running when the kill came
        bool confirmed = false;  // ended by itself, reporting success
        // From the start of the wait: when the process ended by itself, when
        // the watch first saw the save at work and when it saw it done.
        std::optional<std::chrono::microseconds> ended, sawSave, sawDone;
    };
    // How late the kills come: within the whole run from the moment the save
    // is asked for, or within the save from the moment it shows at work.
    struct KillSpan {
        std::chrono::microseconds whole{0}, afterSeen{0};
    };

    void NewDevice();
    void Calibrate(SoakReport& report);
    void KillDuringExitSave(SoakReport& report);
    void KillDuringImport(SoakReport& report);
    void KillDuringEditorSave(SoakReport& report);

    // Sends SIGKILL after a delay drawn from the kind's span unless the
    // process ends first; what became of it. `watch`, when given, tells how
    // far the save can be seen to be: 0 not begun, 1 at work, 2 done.
    Outcome KillWithin(pal::testing::ChildProcess& process, SaveKind kind, const std::function<int()>& watch = nullptr);
    // While calibrating, the span becomes the one the save was seen to take.
    void Learn(SaveKind kind, const Outcome& outcome);

    // Each returns what is wrong, empty when nothing is.
    std::string CheckStores() const;
    std::string CheckSettingFiles() const;
    std::string CheckImports() const;
    std::string CheckEditorSaves() const;

    std::mt19937_64 random;
    std::string kinds;
    std::unique_ptr<ProgramDevice> device;
    std::filesystem::path work;  // the import files
    // The value the setting files were last given before a start.
    int settingsGeneration = 0;
    int importGeneration = 0;
    int editorGeneration = 0;
    std::set<int> importsTried, importsConfirmed;
    std::set<int> editorsTried, editorsConfirmed;
    // How long each kind of save takes when it is let run to its end; the
    // kills fall within a little more than that.
    std::array<KillSpan, kSaveKindCount> spans{};
    int killsOnDevice = 0;
    // While the saves are timed, they are let run to their end.
    bool calibrating = false;
};

}  // namespace programtest
