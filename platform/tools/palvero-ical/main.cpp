// palvero-ical: a `palvero-device export` document as iCalendar, for other
// calendar programs; or what an agenda of some days lists of it, as the
// store expands its series, to compare with their lists.
//   palvero-ical [--output FILE.ics] EXPORT.json
//   palvero-ical --list YYYY-MM-DD DAYS EXPORT.json
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "AgendaList.h"
#include "IcalCalendar.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Usage() {
    std::cerr << "usage: palvero-ical [--output FILE.ics] EXPORT.json\n"
                 "       palvero-ical --list YYYY-MM-DD DAYS EXPORT.json\n";
    return kExitUsage;
}

int Fail(const std::string& what) {
    std::cerr << "palvero-ical: " << what << "\n";
    return kExitFailed;
}

// DTSTAMP has to be in UTC, hence gmtime_r; the text takes 16 characters and its terminator, which
// fit the buffer.
pal::ical::CalendarStamp Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return {text};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string output, listFrom, input;
    int listDays = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The index checks make sure the values exist before they are taken. An option without its
        // values falls through to the last branch and ends in the usage text, because an input
        // name may not start with "--".
        if (args[i] == "--output" && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i] == "--list" && i + 2 < args.size()) {
            listFrom = args[++i];
            try {
                // std::stoi throws when there is no number or it does not fit an int; both count
                // as wrong usage.
                listDays = std::stoi(args[++i]);
            } catch (const std::exception&) {
                return Usage();
            }
            if (listDays < 1) return Usage();
        } else if (input.empty() && !args[i].starts_with("--")) {
            input = args[i];
        } else {
            return Usage();
        }
    }
    // A list goes to standard output only, so it cannot be combined with an output file.
    if (input.empty() || (!listFrom.empty() && !output.empty())) return Usage();

    std::ifstream in(input, std::ios::binary);
    if (!in) return Fail("cannot read " + input);
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return Fail(input + ": not a JSON document: " + e.what());
    }
    std::string error;
    // Nothing is written until the whole export has been read, so a bad field leaves an existing
    // output file as it was.
    const auto items = pal::ical::ReadAppointments(document, error);
    if (!items) return Fail(input + ": " + error);

    if (!listFrom.empty()) {
        const auto from = pal::pim::ParseIsoLocal(listFrom);
        // The length of ten holds the argument to a plain YYYY-MM-DD, even where the parser would
        // take a longer text.
        if (!from || listFrom.size() != 10) return Usage();
        for (const std::string& line : pal::ical::ListDays(*items, pal::pim::DayOf(*from), listDays))
            std::cout << line << "\n";
        return kExitOk;
    }
    // The time is taken once, so all events of a calendar carry the same stamp.
    const std::string calendar = pal::ical::WriteCalendar(*items, Now());
    if (output.empty()) {
        std::cout << calendar;
        return std::cout ? kExitOk : kExitFailed;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << calendar;
    // Closing writes out what is still buffered, so a failure such as a full disk shows in the
    // state tested next.
    out.close();
    return out ? kExitOk : Fail("cannot write " + output);
}
