#include "gdi/FontEnumeration.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "device/Device.h"
#include "gdi/Font.h"
#include "gdi/FontResolver.h"

namespace pal::gdi {

namespace {

void CopyFace(WCHAR* out, size_t capacity, std::u16string_view name) {
    const size_t n = std::min(name.size(), capacity - 1);
    std::copy_n(name.data(), n, out);
    out[n] = 0;
}

FontReport Measure(std::u16string_view family, LONG weight, bool italic, std::u16string_view style) {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    CopyFace(lf.lfFaceName, LF_FACESIZE, family);
    const Font font(lf);
    const TEXTMETRICW& tm = font.Metrics();

    FontReport report;
    ENUMLOGFONTEXW& elf = report.logFont;
    elf.elfLogFont = lf;
    elf.elfLogFont.lfHeight = tm.tmHeight;
    elf.elfLogFont.lfWidth = tm.tmAveCharWidth;
    elf.elfLogFont.lfQuality = DEFAULT_QUALITY;
    elf.elfLogFont.lfPitchAndFamily = static_cast<BYTE>(
        ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH) | (tm.tmPitchAndFamily & 0xF0));
    // The family name, which CreateFontIndirect takes back as it is.
    CopyFace(elf.elfFullName, LF_FULLFACESIZE, family);
    CopyFace(elf.elfStyle, LF_FACESIZE, style);
    CopyFace(elf.elfScript, LF_FACESIZE, u"Western");

    NEWTEXTMETRICEXW& ntm = report.metrics;
    static_assert(offsetof(NEWTEXTMETRICW, ntmFlags) >= sizeof(TEXTMETRICW), "NEWTEXTMETRIC starts as TEXTMETRIC");
    std::memcpy(&ntm.ntmTm, &tm, sizeof(TEXTMETRICW));
    ntm.ntmTm.ntmSizeEM = 2048;
    ntm.ntmTm.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
    ntm.ntmTm.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
    ntm.ntmFontSig.fsCsb[0] = 1;  // Latin 1
    return report;
}

// dpi, family, weight, italic
using ReportKey = std::tuple<int, std::u16string, LONG, bool>;

struct CachedReport {
    std::once_flag measured;
    FontReport report;  // valid once `measured` has run
};

struct ReportCache {
    std::mutex lock;  // guards `reports`; never held while a font is measured
    std::map<ReportKey, std::shared_ptr<CachedReport>> reports;
};

ReportCache& Cache() {
    static ReportCache* const cache = new ReportCache;  // outlives every thread's last enumeration
    return *cache;
}

}  // namespace

FontReport FontEnumeration::Report(std::u16string_view family, LONG weight, bool italic, std::u16string_view style) {
    ReportKey key{Device::Current().GetProfile().dpi, std::u16string(family), weight, italic};
    ReportCache& cache = Cache();
    std::shared_ptr<CachedReport> cached;
    {
        std::lock_guard<std::mutex> held(cache.lock);
        std::shared_ptr<CachedReport>& slot = cache.reports[std::move(key)];
        if (!slot) slot = std::make_shared<CachedReport>();
        cached = slot;
    }
    // Measured outside the cache's lock, as a font takes the text lock; a
    // second thread asking for the same report meanwhile waits for it.
    std::call_once(cached->measured, [&] { cached->report = Measure(family, weight, italic, style); });
    return cached->report;
}

void FontEnumeration::Prepare() {
    for (const std::u16string& family : FontResolver::Families()) Report(family, FW_NORMAL, false, u"Regular");
}

}  // namespace pal::gdi
