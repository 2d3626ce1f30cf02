// palvero-device import, export and delete: the device's PIM store as a JSON
// file (categories, appointments, tasks, contacts, call log; PimExchange.h),
// and items taken out of it by object id.
#include <fstream>
#include <ostream>
#include <sstream>

#include "DeviceTool.h"
#include "device/AtomicFile.h"
#include "device/Device.h"
#include "pim/exchange/PimExchange.h"
#include "pim/store/PimTime.h"

namespace pal::tool {

namespace {

namespace fs = std::filesystem;

// Looks for profile.ini before Device::Open, so a mistyped folder is reported instead of being
// opened. The error text is set only when the result is false.
bool OpenDevice(ToolContext& context, std::string& error) {
    std::error_code ec;
    if (!fs::exists(context.root / "profile.ini", ec)) {
        error = context.root.string() + " holds no device; make one with \"palvero-device init\"";
        return false;
    }
    Device::Open(context.root);
    return true;
}

std::string Summary(const pim::ImportCounts& c) {
    std::ostringstream out;
    out << c.categories << " categories, " << c.appointments << " appointments, " << c.tasks << " tasks, " << c.contacts
        << " contacts, " << c.calls << " calls";
    return out.str();
}

}  // namespace

// Shared by RunImport and FillDemoData; what names the source at the front of an error message.
// The caller opens the device first.
int ImportDocument(ToolContext& context, const std::string& json, const std::string& what, bool printIds) {
    const pim::ImportResult result = pim::PimExchange::Import(json);
    if (!result.ok) return Fail(context, what + ": " + result.error + " (nothing was imported)");
    context.out << "Imported " << Summary(result.counts) << "\n";
    if (printIds) {
        // The number after each path can be handed to RunDelete as it is printed.
        for (const pim::ImportedItem& item : result.items) context.out << item.path << " " << item.oid << "\n";
    }
    return kExitOk;
}

// Takes --ids before or after the file name, but just one name. In "a.json b.json" the second name
// finds the first already set, so the loop clears it and the usage text follows. An unknown option
// ends the same way.
int RunImport(ToolContext& context) {
    bool printIds = false;
    std::string name;
    for (const std::string& arg : context.args) {
        if (arg == "--ids") {
            printIds = true;
        } else if (name.empty() && (arg.empty() || arg[0] != '-')) {
            name = arg;
        } else {
            name.clear();
            break;
        }
    }
    if (name.empty()) {
        context.err << "usage: palvero-device [--device DIR] import [--ids] FILE.json\n";
        return kExitUsage;
    }
    std::string error;
    if (!OpenDevice(context, error)) return Fail(context, error);
    const fs::path file = name;
    std::error_code ec;
    // The size is asked for before the file is read, so a missing file is reported with the
    // system's reason and one over the limit is not loaded into memory.
    const auto size = fs::file_size(file, ec);
    if (ec) return Fail(context, "cannot read " + file.string() + ": " + ec.message());
    if (size > pim::PimExchange::kMaxDocumentBytes) return Fail(context, file.string() + " is too large to import");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file stream, not the string stream. Copying an empty file sets the fail bit of
    // text alone, so an empty document still goes on to the import, which judges it.
    if (!in) return Fail(context, "cannot read " + file.string());
    return ImportDocument(context, text.str(), file.string(), printIds);
}

// Parses every argument before the device is opened, so a single malformed id ends the command
// with nothing deleted.
int RunDelete(ToolContext& context) {
    std::vector<CEOID> oids;
    for (const std::string& arg : context.args) {
        // Decimal as "import --ids" prints them, or 0x-prefixed hexadecimal.
        const bool hex = arg.size() > 2 && arg[0] == '0' && (arg[1] == 'x' || arg[1] == 'X');
        const std::string digits = hex ? arg.substr(2) : arg;
        // Allowing digits alone keeps out the signs and spaces std::stoull would accept, and the
        // length limits keep it from overflowing. A bare "0x" is too short to count as hexadecimal
        // and fails here on its x.
        const bool wellFormed =
            !digits.empty() && digits.size() <= (hex ? 8u : 10u) &&
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos;
        const unsigned long long value = wellFormed ? std::stoull(digits, nullptr, hex ? 16 : 10) : 0;
        // Eight hexadecimal digits always fit 32 bits, but ten decimal digits may not: 4294967296
        // passes the length test and is stopped here. Zero is refused as well.
        if (!wellFormed || value == 0 || value > 0xFFFFFFFFull) {
            context.err << "palvero-device: \"" << arg << "\" is not an object id\n"
                        << "usage: palvero-device [--device DIR] delete OID...\n";
            return kExitUsage;
        }
        oids.push_back(static_cast<CEOID>(value));
    }
    if (oids.empty()) {
        context.err << "usage: palvero-device [--device DIR] delete OID...\n";
        return kExitUsage;
    }
    std::string error;
    if (!OpenDevice(context, error)) return Fail(context, error);
    // The ids go over in a single call, so there is one result for the whole list.
    const pim::DeleteResult result = pim::PimExchange::Delete(oids);
    if (!result.ok) return Fail(context, result.error + " (nothing was deleted)");
    context.out << "Deleted " << oids.size() << (oids.size() == 1 ? " item" : " items") << "\n";
    return kExitOk;
}

int RunExport(ToolContext& context) {
    std::string output;
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        if (context.args[i] == "--output" && i + 1 < context.args.size()) {
            output = context.args[++i];
        } else {
            context.err << "usage: palvero-device [--device DIR] export [--output FILE.json]\n";
            return kExitUsage;
        }
    }
    std::string error;
    if (!OpenDevice(context, error)) return Fail(context, error);
    auto document = pim::PimExchange::Export();
    if (!document) return Fail(context, "cannot read the PIM store (error " + std::to_string(document.error()) + ")");
    // Without --output, or with an empty name, the document goes to standard output. Both ways end
    // it with a line break.
    if (output.empty()) {
        context.out << *document << "\n";
        return kExitOk;
    }
    if (!WriteFileAtomically(output, *document + "\n")) return Fail(context, "cannot write " + output);
    return kExitOk;
}

// Sends a generated document through the same import as a user's file, so it meets the same
// checks. Unlike RunImport it does not call OpenDevice, so the device has to be open already.
int FillDemoData(ToolContext& context, std::uint32_t seed) {
    return ImportDocument(context, pim::PimExchange::DemoDocument(seed, pim::NowLocal()), "demo data", false);
}

}  // namespace pal::tool
