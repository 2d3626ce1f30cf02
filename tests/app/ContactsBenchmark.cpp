// The Contacts view in the running program, on the demo device (some 300
// contacts, 20 with pictures) and on one with 10,000 contacts:
//   FirstPage: from `palvero goto contacts` started headless to the view
//     showing its first page of rows (its automation rows published and the
//     list's first row painted on the screen);
//   Keystroke: with the view settled, from a letter typed (palvero-device
//     key, whose own start is part of the figure) to the narrowed rows; the
//     list is widened again with Backspace outside the timing.
// The splash is switched off. Each run of FirstPage ends with SIGTERM.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ProgramAutomation.h"
#include "TempDevice.h"
#include "Utf8.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pal::testing::ChildProcess;

// Each tool and program started here gets this same setting, so runs on different days can be
// compared.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};
// StartToFirstPage waits for exactly this colour, so a changed default would make it run into its
// time limit.
constexpr std::uint32_t kListBkgd = 0xFFFCEA;  // "List.Bkgd" by default

// Goes from the benchmark's own executable to the sibling bin folder, whatever the working
// directory: out/tests/bench gives out/bin. If the link cannot be read, the result is the relative
// path "bin".
fs::path BinDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "bin";
}

// Runs palvero-device on the given device and tells whether it ended with status 0. The output is
// read and dropped before the wait, so a tool that prints a lot is not held up by unread text.
bool RunTool(const fs::path& root, std::vector<std::string> args) {
    args.insert(args.begin(), {"--device", root.string()});
    ChildProcess tool(BinDir() / "palvero-device", args, kClock);
    while (tool.ReadLine(600s)) {
    }
    const auto status = tool.Wait(600s);
    // The exit code means something only after a normal exit, so a timeout or a death by signal
    // counts as failure.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

void WriteSettings(const fs::path& root) {
    std::ofstream out(root / "Program Files" / "Palvero" / "palvero.dat", std::ios::binary);
    // Byte-order mark of UTF-16LE; each character below then gets a zero high byte, which is right
    // for ASCII text only.
    out.put('\xFF').put('\xFE');
    for (char c : std::string("App.SplashDelay=0\r\n")) out.put(c).put('\0');
}

// 10,000 contacts with names, numbers and mail addresses.
std::string ManyContacts() {
    static const char* const first[] = {"Ann", "Bob", "Cleo", "Dan", "Eve", "Finn", "Gus", "Hana", "Ivo", "Jana"};
    // Smith and Smithers are two of the ten, so 2,000 contacts have a last name that starts with
    // the letter Keystroke types.
    static const char* const last[] = {"Abbott", "Baker",    "Cruz",  "Dietz", "Evans",
                                       "Smith",  "Smithers", "Young", "Novak", "Weber"};
    std::string json = "{\"contacts\": [";
    for (int i = 0; i < 10000; ++i) {
        const std::string f = first[i % 10];
        // The three parts of the index make each name unique: 1234 takes first[4], last[3] and 12,
        // giving "Dietz12, Eve" with the number 0170 101234.
        const std::string l = std::string(last[(i / 10) % 10]) + std::to_string(i / 100);
        if (i > 0) json += ",";
        json += "{\"FileAs\": \"" + l + ", " + f + "\", \"FirstName\": \"" + f + "\", \"LastName\": \"" + l +
                "\", \"MobileTelephoneNumber\": \"0170 " + std::to_string(100000 + i) + "\", \"Email1Address\": \"" +
                f + "." + std::to_string(i) + "@example.com\"}";
    }
    return json + "]}";
}

class BenchDevice {
public:
    explicit BenchDevice(bool many) : root(folder.Path() / "device") {
        if (many) {
            ready = RunTool(root, {"init"});
            const fs::path file = folder.Path() / "contacts.json";
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before the import reads it.
            std::ofstream(file) << ManyContacts();
            ready = ready && RunTool(root, {"import", file.string()});
        } else {
            ready = RunTool(root, {"init", "--demo"});
        }
        // The stream creates no folders, so the settings can be written only once init has laid
        // out the device.
        if (ready) WriteSettings(root);
    }
    const fs::path& Root() const { return root; }
    bool Ready() const { return ready; }

private:
    // Must stay declared before root, whose initialiser calls folder.Path(): members are
    // initialised in order of declaration.
    pal::testing::TempFolder folder;
    fs::path root;
    bool ready = false;
};

// Built on the first call and then shared by the benchmarks that use it, so a filtered run makes
// only the devices it needs. Many works the same way.
BenchDevice& Demo() {
    static BenchDevice device(false);
    return device;
}
BenchDevice& Many() {
    static BenchDevice device(true);
    return device;
}

struct ContactsWindow {
    std::string rows;
    std::string search;
    std::int64_t left = 0, top = 0;
};

// Gives nothing both when the program does not answer and when no Contacts view is visible.
// listTop may be null, and it is written only when a visible list is found, so a caller sets it to
// -1 beforehand to tell the difference.
std::optional<ContactsWindow> FindContacts(pid_t pid, std::int64_t* listTop) {
    const auto windows = pal::testing::ProgramWindows(pid, 1000ms);
    if (!windows) return std::nullopt;
    std::optional<ContactsWindow> found;
    for (const pal::testing::AutomationWindow& w : *windows) {
        if (w.className == u"PV:Contacts" && w.visible) {
            ContactsWindow c;
            if (auto rows = w.properties.find(u"rows"); rows != w.properties.end())
                c.rows = pal::testing::ToUtf8(rows->second);
            if (auto search = w.properties.find(u"search"); search != w.properties.end())
                c.search = pal::testing::ToUtf8(search->second);
            c.left = w.left;
            c.top = w.top;
            found = c;
        }
        if (w.className == u"SysListView32" && w.visible && listTop) *listTop = w.top;
    }
    return found;
}

void Stop(ChildProcess& program) {
    program.Signal(SIGTERM);
    program.Wait(30s);
}

// Seconds from the start to the first page, or nothing.
std::optional<double> StartToFirstPage(const fs::path& root) {
    // Taken before the process is created, so that its loading is part of the figure.
    const auto start = std::chrono::steady_clock::now();
    ChildProcess program(BinDir() / "palvero", {"--headless", "--device", root.string(), "goto", "contacts"}, kClock);
    const auto deadline = start + 120s;
    std::optional<double> seconds;
    while (std::chrono::steady_clock::now() < deadline) {
        std::int64_t listTop = -1;
        const auto contacts = FindContacts(program.Pid(), &listTop);
        // A tab separates the fields of a row, so finding one proves that at least one row is
        // published, not just an empty property.
        if (contacts && contacts->rows.find('\t') != std::string::npos && listTop >= 0) {
            // The first row painted: the list's background at its left edge.
            const auto screen = pal::testing::ProgramScreen(program.Pid(), 1000ms);
            // Samples the pixel at x 0, two lines below the list's top, after checking that this
            // line lies on the screen.
            if (screen && listTop + 2 < screen->height && screen->At(0, static_cast<int>(listTop) + 2) == kListBkgd) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        std::this_thread::sleep_for(2ms);
    }
    // The time is already taken, so closing the program does not count.
    Stop(program);
    return seconds;
}

void FirstPage(benchmark::State& state, BenchDevice& device) {
    if (!device.Ready()) {
        state.SkipWithError("the device could not be made");
        return;
    }
    pal::testing::UseDevice(device.Root());
    for (auto _ : state) {
        const auto seconds = StartToFirstPage(device.Root());
        if (!seconds) {
            state.SkipWithError("no painted Contacts view within 120 s");
            return;
        }
        // With manual time this value is the reported one, which leaves the stop of the program
        // out.
        state.SetIterationTime(*seconds);
    }
}

void Keystroke(benchmark::State& state, BenchDevice& device) {
    if (!device.Ready()) {
        state.SkipWithError("the device could not be made");
        return;
    }
    pal::testing::UseDevice(device.Root());
    ChildProcess program(BinDir() / "palvero", {"--headless", "--device", device.Root().string(), "goto", "contacts"},
                         kClock);
    // Settled: the rows stayed the same for three seconds.
    std::string last;
    auto since = std::chrono::steady_clock::now();
    const auto deadline = since + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto contacts = FindContacts(program.Pid(), nullptr);
        const auto now = std::chrono::steady_clock::now();
        // Each change of the rows restarts the three seconds. An empty list never counts as
        // settled, because the other branch asks for a tab.
        if (contacts && contacts->rows != last) {
            last = contacts->rows;
            since = now;
        } else if (last.find('\t') != std::string::npos && now - since > 3s) {
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    const std::string pid = std::to_string(program.Pid());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The result is not looked at: a key that does not arrive shows up below as a search that
        // never becomes "S".
        RunTool(device.Root(), {"key", "s", "--pid", pid});
        bool narrowed = false;
        // Polls without a pause, so that no sleep is added to the figure.
        while (std::chrono::steady_clock::now() - start < 60s) {
            const auto contacts = FindContacts(program.Pid(), nullptr);
            if (contacts && contacts->search == "S") {
                narrowed = true;
                break;
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!narrowed) {
            state.SkipWithError("the typed letter did not narrow the list within 60 s");
            // Leaves the loop instead of returning, so that Stop below still ends the program.
            break;
        }
        state.SetIterationTime(seconds);
        state.PauseTiming();
        // Takes the letter back, since the next round waits for a search of exactly "S" and a
        // second letter on top of the first would not match.
        RunTool(device.Root(), {"key", "backspace", "--pid", pid});
        const auto back = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - back < 60s) {
            const auto contacts = FindContacts(program.Pid(), nullptr);
            if (contacts && contacts->search.empty()) break;
        }
        state.ResumeTiming();
    }
    Stop(program);
}

// The device is made while the argument is evaluated, before the measured loop begins.
void BM_Contacts_Demo_FirstPage(benchmark::State& state) { FirstPage(state, Demo()); }
void BM_Contacts_TenThousand_FirstPage(benchmark::State& state) { FirstPage(state, Many()); }
void BM_Contacts_Demo_Keystroke(benchmark::State& state) { Keystroke(state, Demo()); }
void BM_Contacts_TenThousand_Keystroke(benchmark::State& state) { Keystroke(state, Many()); }

}  // namespace

// The fixed count keeps the library from repeating these slow runs to fill its minimum time. Each
// of the 5 rounds starts the program anew, while the 10 keystrokes below go to one running
// program.
BENCHMARK(BM_Contacts_Demo_FirstPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contacts_TenThousand_FirstPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contacts_Demo_Keystroke)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contacts_TenThousand_Keystroke)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
