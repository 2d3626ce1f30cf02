// palvero-device import and export: the device's PIM store as a JSON file
// (categories, appointments, tasks, contacts, call log; PimExchange.h).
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
    out << c.categories << " categories, " << c.appointments << " appointments, " << c.tasks << " tasks, "
        << c.contacts << " contacts, " << c.calls << " calls";
    return out.str();
}

}  // namespace

int ImportDocument(ToolContext& context, const std::string& json, const std::string& what) {
    const pim::ImportResult result = pim::PimExchange::Import(json);
    if (!result.ok) return Fail(context, what + ": " + result.error + " (nothing was imported)");
    context.out << "Imported " << Summary(result.counts) << "\n";
    return kExitOk;
}

int RunImport(ToolContext& context) {
    if (context.args.size() != 1) {
        context.err << "usage: palvero-device [--device DIR] import FILE.json\n";
        return kExitUsage;
    }
    std::string error;
    if (!OpenDevice(context, error)) return Fail(context, error);
    const fs::path file = context.args[0];
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return Fail(context, "cannot read " + file.string() + ": " + ec.message());
    if (size > pim::PimExchange::kMaxDocumentBytes) return Fail(context, file.string() + " is too large to import");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return Fail(context, "cannot read " + file.string());
    return ImportDocument(context, text.str(), file.string());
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
    if (output.empty()) {
        context.out << *document << "\n";
        return kExitOk;
    }
    if (!WriteFileAtomically(output, *document + "\n")) return Fail(context, "cannot write " + output);
    return kExitOk;
}

int FillDemoData(ToolContext& context, std::uint32_t seed) {
    return ImportDocument(context, pim::PimExchange::DemoDocument(seed, pim::NowLocal()), "demo data");
}

}  // namespace pal::tool
